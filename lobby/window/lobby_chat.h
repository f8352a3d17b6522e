#pragma once
// What the lobby asks of the chat window, which lives in the library above it: the chat registers
// its window here when it is made and takes it away when it goes. While none is registered the
// lobby has no chat page, the chat counts as not connected, and every request below is a no-op.
#include <cstdint>
#include <string>
#include <vector>

#include "net/records/challenge_record.h"

class XMultiplayerBgWin;

// The chat's connection state when it is logged in.
inline constexpr int32_t kChatConnected = 2;

class XLobbyChat {
public:
    virtual ~XLobbyChat() = default;
    // The chat window (gChat); it belongs to the chat.
    virtual XMultiplayerBgWin* Window() = 0;
    virtual int32_t GetConnectState() = 0;
    virtual bool IsFullLayout() = 0;
    // The full layout of the lobby's chat tab, at the page's size.
    virtual void MakeFull(int32_t width, int32_t height) = 0;
    // The chat shows itself as lobby tab 3 in place of the current page.
    virtual void ShowAsLobbyTab() = 0;
    // The member list shows the players' session icons again.
    virtual void RefreshMemberList() = 0;
    // Reads the presence of the users of its member list again (full layout only).
    virtual void RereadPresence() = 0;
    // The flag the game screen reads when the open game's opponent left or joined another game.
    virtual void ClearOpponentChanged() = 0;
    virtual void AnnounceWantToPlay() = 0;
    virtual void CancelInstantChallenge() = 0;
    // The open instant challenges of the chat's users, one per user, in byte order of their aliases.
    virtual std::vector<XChallengeRecord> OpenInstantChallenges() = 0;
    // Takes the challenger's instant challenge: the record goes to him through the chat server.
    virtual bool AcceptInstantChallenge(const std::string& challenger, const XChallengeRecord& record) = 0;
    virtual void AnnounceLeaveWaitingGame() = 0;
    // Polls the chat's sockets once for 1 ms.
    virtual void PollOnce() = 0;
    virtual void Disconnect(bool quiet) = 0;
    // The lobby closes: the chat window is destroyed and unregisters itself.
    virtual void DestroyWindow() = 0;
};

// The registered chat, or null.
XLobbyChat* GetLobbyChat();
void SetLobbyChat(XLobbyChat* chat);
