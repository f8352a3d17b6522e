#pragma once
// What the chat client asks of the chat window that owns it (the window is a lobby page, so the
// lobby's answers to instant challenges come through here too) and of the running game screen.
// The window implements it; without one, the client keeps its stores and tells nobody. Called on
// the UI thread, from inside the client's poll.
#include <cstdint>
#include <string>

#include "chat/protocol/chat_records.h"
#include "core/base/memory_stream.h"
#include "net/records/challenge_record.h"

// The chat window's log-in states.
inline constexpr int32_t kChatLoginWaiting = 1;
inline constexpr int32_t kChatLoginReady = 2;

class XChatOwner {
public:
    virtual ~XChatOwner() = default;

    // --- Connection ---
    virtual void SetLoginState(int32_t) {}
    virtual void OnAuthorised() {}
    virtual void ShowInfo(const std::wstring&) {}
    // Clears the text view when the connection ends.
    virtual void ShowConnectionStatus() {}
    // The game of the running in-game screen when it is a network game.
    virtual bool RunningNetworkGame(int32_t* gameId) { return false; }

    // --- Channels and lines ---
    virtual void UpdateJoinButton() {}
    virtual bool HasParent() { return false; }
    virtual void RejoinChannels() {}
    virtual void OnJoined(const std::string&) {}
    virtual void OnChannelLeft(const std::string&) {}
    // A line in the text view; an empty sender makes a system line.
    virtual void AddChatLine(const std::string& sender, const std::string& text, const std::string& time,
                             uint32_t colour) {}
    virtual void ShowMemberList(const std::string& channel, int32_t flag) {}
    virtual void RefreshMemberList() {}
    virtual void OnPrivateMessage(const std::string& partner, const XChatLineRecord& line, bool own) {}
    virtual void OnBinaryNotice(const std::string& sender, const std::string& gameId,
                                const std::string& joinNumber, XMemoryStream& notice) {}

    // --- Users ---
    // The user's chat colour, given one when it has none yet.
    virtual uint32_t GetUserColour(const std::string&) { return kSystemLineColour; }
    virtual void RefreshButtons() {}
    virtual void RefreshOwnColour() {}
    virtual void ReportPresence(const std::string&) {}
    virtual void OnUserDisconnected(const std::string&) {}
    virtual void SendChatColour(const std::string& alias, const std::string& colour) {}
    virtual void SetInputColour(uint32_t) {}
    virtual void OnUserJoinedGame(const std::string& user, const std::string& gameId,
                                  const std::string& join) {}
    virtual void OnUserJoinedGameObserve(const std::string& user, const std::string& gameId,
                                         const std::string& join) {}
    virtual void OnUserLeftGame(const std::string& user, const std::string& gameId, const std::string& text) {
    }
    virtual void OnUserLeftGameObserve(const std::string& user, const std::string& gameId,
                                       const std::string& text) {}

    // --- Instant challenges (the window as a lobby page) ---
    virtual void OnUserCreatedInstantChallenge(const std::string& user, const std::string& scenario) {}
    virtual void OnUserCanceledInstantChallenge(const std::string& user) {}
    virtual void OnChallengeAccepted(const XChallengeRecord&) {}
    virtual void OnChallengeNotAccepted(const std::string& alias, const std::string& text) {}
    virtual void OnRequestFailed(const std::string& alias, const std::string& text) {}
    virtual void ShowRequestResult(bool ok, const std::string& text) {}
};
