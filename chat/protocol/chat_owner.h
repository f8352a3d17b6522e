#pragma once
// What the chat client asks of the chat window that owns it (the window is a lobby page, so the
// lobby's answers to instant challenges come through here too) and of the running game screen.
// The window implements it; without one (XNoChatOwner), the client keeps its stores and tells
// nobody. Called on the UI thread, from inside the client's poll.
#include <cstdint>
#include <string>

#include "chat/protocol/chat_records.h"
#include "core/base/streams/memory_stream.h"
#include "net/records/challenge_record.h"

// The chat window's log-in states.
inline constexpr int32_t kChatLoginWaiting = 1;
inline constexpr int32_t kChatLoginReady = 2;

class XChatOwner {
public:
    virtual ~XChatOwner() = default;

    // --- Connection ---
    virtual void SetLoginState(int32_t) = 0;
    virtual void OnAuthorised() = 0;
    virtual void ShowInfo(const std::wstring&) = 0;
    // Clears the text view when the connection ends.
    virtual void ShowConnectionStatus() = 0;
    // The game of the running in-game screen when it is a network game.
    virtual bool RunningNetworkGame(int32_t* gameId) = 0;

    // --- Channels and lines ---
    virtual void UpdateJoinButton() = 0;
    virtual bool HasParent() = 0;
    virtual void RejoinChannels() = 0;
    virtual void OnJoined(const std::string&) = 0;
    virtual void OnChannelLeft(const std::string&) = 0;
    // A line in the text view; an empty sender makes a system line.
    virtual void AddChatLine(const std::string& sender, const std::string& text, const std::string& time,
                             uint32_t colour) = 0;
    virtual void ShowMemberList(const std::string& channel, int32_t flag) = 0;
    virtual void RefreshMemberList() = 0;
    virtual void OnPrivateMessage(const std::string& partner, const XChatLineRecord& line, bool own) = 0;
    virtual void OnBinaryNotice(const std::string& sender, const std::string& gameId,
                                const std::string& joinNumber, XMemoryStream& notice) = 0;

    // --- Users ---
    // The user's chat colour, given one when it has none yet.
    virtual uint32_t GetUserColour(const std::string&) = 0;
    virtual void RefreshButtons() = 0;
    virtual void RefreshOwnColour() = 0;
    virtual void ReportPresence(const std::string&) = 0;
    virtual void OnUserDisconnected(const std::string&) = 0;
    virtual void SendChatColour(const std::string& alias, const std::string& colour) = 0;
    virtual void SetInputColour(uint32_t) = 0;
    virtual void OnUserJoinedGame(const std::string& user, const std::string& gameId,
                                  const std::string& join) = 0;
    virtual void OnUserJoinedGameObserve(const std::string& user, const std::string& gameId,
                                         const std::string& join) = 0;
    virtual void OnUserLeftGame(const std::string& user, const std::string& gameId, const std::string& text) = 0;
    virtual void OnUserLeftGameObserve(const std::string& user, const std::string& gameId,
                                       const std::string& text) = 0;

    // --- Instant challenges (the window as a lobby page) ---
    virtual void OnUserCreatedInstantChallenge(const std::string& user, const std::string& scenario) = 0;
    virtual void OnUserCanceledInstantChallenge(const std::string& user) = 0;
    virtual void OnChallengeAccepted(const XChallengeRecord&) = 0;
    virtual void OnChallengeNotAccepted(const std::string& alias, const std::string& text) = 0;
    virtual void OnRequestFailed(const std::string& alias, const std::string& text) = 0;
    virtual void ShowRequestResult(bool ok, const std::string& text) = 0;
};

// A client without a window (tests, a chat peer that only talks): it keeps its stores and tells
// nobody; a user's colour is the system lines' own.
class XNoChatOwner : public XChatOwner {
public:
    void SetLoginState(int32_t) override {}
    void OnAuthorised() override {}
    void ShowInfo(const std::wstring&) override {}
    void ShowConnectionStatus() override {}
    bool RunningNetworkGame(int32_t*) override { return false; }
    void UpdateJoinButton() override {}
    bool HasParent() override { return false; }
    void RejoinChannels() override {}
    void OnJoined(const std::string&) override {}
    void OnChannelLeft(const std::string&) override {}
    void AddChatLine(const std::string&, const std::string&, const std::string&, uint32_t) override {}
    void ShowMemberList(const std::string&, int32_t) override {}
    void RefreshMemberList() override {}
    void OnPrivateMessage(const std::string&, const XChatLineRecord&, bool) override {}
    void OnBinaryNotice(const std::string&, const std::string&, const std::string&, XMemoryStream&) override {}
    uint32_t GetUserColour(const std::string&) override { return kSystemLineColour; }
    void RefreshButtons() override {}
    void RefreshOwnColour() override {}
    void ReportPresence(const std::string&) override {}
    void OnUserDisconnected(const std::string&) override {}
    void SendChatColour(const std::string&, const std::string&) override {}
    void SetInputColour(uint32_t) override {}
    void OnUserJoinedGame(const std::string&, const std::string&, const std::string&) override {}
    void OnUserJoinedGameObserve(const std::string&, const std::string&, const std::string&) override {}
    void OnUserLeftGame(const std::string&, const std::string&, const std::string&) override {}
    void OnUserLeftGameObserve(const std::string&, const std::string&, const std::string&) override {}
    void OnUserCreatedInstantChallenge(const std::string&, const std::string&) override {}
    void OnUserCanceledInstantChallenge(const std::string&) override {}
    void OnChallengeAccepted(const XChallengeRecord&) override {}
    void OnChallengeNotAccepted(const std::string&, const std::string&) override {}
    void OnRequestFailed(const std::string&, const std::string&) override {}
    void ShowRequestResult(bool, const std::string&) override {}
};
