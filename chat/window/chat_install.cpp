/*
 * Connects the chat window to the lobby, the game screen, the net code and the options, which
 * reach it through interfaces instead of using it directly. The adapter classes hold no state of
 * their own: they forward to the global gChat and test it before following the pointer, so they
 * can be called while no chat window exists. InstallChat registers one static object of each
 * class, and UninstallChat destroys the window before it takes links back. Notices to other
 * players come together in XChatLinkImpl, which builds the payload and passes it to the window.
 */
#include "chat/window/chat_install.h"

#include <vector>

#include "chat/notices/country_packet.h"
#include "chat/notices/game_notice.h"
#include "chat/notices/notice_sender.h"
#include "chat/window/chat_window.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/settings.h"
#include "core/engine/start_up.h"
#include "frontend/options/net_settings_link.h"
#include "frontend/root/online_links.h"
#include "ingame/game_screen.h"
#include "lobby/links/net_store_services.h"
#include "lobby/window/lobby_chat.h"
#include "lobby/window/lobby_links.h"
#include "model/game_data.h"
#include "net/files/game_files.h"
#include "net/links/chat_link.h"
#include "net/records/challenge_record.h"
#include "net/store/net_data_store.h"
#include "ui/chat_service.h"
#include "ui/drop_child.h"

namespace {

// Null when no game screen is up, so callers have to test the result.
XGameData* RunningGame() {
    XGameScreen* screen = CurrentGameScreen();
    return screen ? screen->GetGame() : nullptr;
}

// A challenge record fits one block of the stream it travels in.
constexpr int32_t kInstantRecordBlock = 1024;

// The lobby's chat tab.
class XLobbyChatImpl : public XLobbyChat {
public:
    XMultiplayerBgWin* Window() override { return gChat; }
    // Without a window the state is 0, the value XChatSessionHooks::IsChatConnected reads as not
    // connected.
    int32_t GetConnectState() override { return gChat ? gChat->GetConnectState() : 0; }
    bool IsFullLayout() override { return gChat && gChat->LayoutMode() == kChatLayoutFull; }
    // ShowChat is a free function and is called whether or not gChat exists.
    void MakeFull(int32_t width, int32_t height) override { ShowChat(true, width, height); }
    void ShowAsLobbyTab() override {
        if (gChat) gChat->ShowInLobby(3);
    }
    void RefreshMemberList() override {
        if (gChat) gChat->RefreshMemberList();
    }
    void RereadPresence() override {
        if (gChat) gChat->RefreshPresence();
    }
    void ClearOpponentChanged() override {
        if (gChat) gChat->ClearOpponentChanged();
    }
    void AnnounceWantToPlay() override {
        // Pairs with AnnounceLeaveWaitingGame, which makes the same call with false.
        if (gChat) gChat->Client().AnnounceWaiting(true);
    }
    void CancelInstantChallenge() override {
        if (gChat) gChat->Client().SendCancelInstantChallenge();
    }
    std::vector<XChallengeRecord> OpenInstantChallenges() override {
        // Without a chat the list is empty, so callers can loop over it without a test of their
        // own.
        return gChat ? gChat->Client().OpenInstantChallenges() : std::vector<XChallengeRecord>{};
    }
    bool AcceptInstantChallenge(const std::string& challenger, const XChallengeRecord& record) override {
        if (!gChat) return false;
        const auto bytes = SerializeChallengeRecord(record);
        // The stream lives on this stack frame and is passed by pointer, so the client has to be
        // done with it when the call returns.
        XMemoryStream stream(kInstantRecordBlock);
        stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        return gChat->Client().SendAcceptInstantChallenge(challenger, &stream);
    }
    void AnnounceLeaveWaitingGame() override {
        if (gChat) gChat->Client().AnnounceWaiting(false);
    }
    void PollOnce() override {
        if (gChat) gChat->Poll(1);
    }
    // The flag makes no difference here: both values lead to the same Disconnect.
    void Disconnect(bool) override {
        if (gChat) gChat->Disconnect();
    }
    // Shared by the desktop hook set in InstallChat and by UninstallChat.
    void DestroyWindow() override {
        RemoveAndDestroy(gChat);
    }
};

// The close boxes of the chat's tabs.
class XChatServiceImpl : public XChatService {
public:
    void ClosePrivateChat(const std::string& caption) override {
        if (gChat) gChat->ClosePrivate(caption);
    }
    void LeaveChannel(const std::string& channel) override {
        if (gChat) gChat->LeaveChannel(channel);
    }
};

// The Send methods build a payload with a Make...Notice function and pass it to the private Send.
// Notices about turns, clocks and sync counters go out under the game's id text. Those for open,
// new or joined games, challenges and bad turns go out under "-1", and where a game is concerned
// the payload is built from its id or record.
class XChatLinkImpl : public XChatLink {
public:
    bool HasChat() override { return gChat != nullptr; }
    int32_t GetConnectState() override { return gChat ? gChat->GetConnectState() : 0; }
    void SetLoginState(int32_t state) override {
        if (gChat) gChat->SetLoginState(state);
    }
    int32_t GetPlayerPresence(const std::string& alias, int32_t gameId) override {
        return gChat ? gChat->GetPlayerPresence(alias, gameId) : kPresenceUnknown;
    }
    bool GetUserPlace(const std::string& alias, XChatUserPlace* place) override {
        // Without a chat the answer is false and place is left untouched.
        return gChat && FindUserPlace(gChat->PresenceView(), alias, place);
    }
    // The leading :: is needed: a plain IsGameWatched would find this member, which takes one
    // argument, and the call would not compile.
    bool IsGameWatched(int32_t gameId) override { return gChat && ::IsGameWatched(gChat->PresenceView(), gameId); }
    void JoinGame(const std::string& gameIdText, const XNetGameRecord& record) override {
        if (gChat) gChat->JoinGame(gameIdText, record);
    }
    void LeaveGame(const std::string& gameIdText) override {
        if (gChat) gChat->LeaveGame(gameIdText);
    }
    void StopObserving(const std::string& gameIdText) override {
        if (gChat) gChat->StopObserving(gameIdText);
    }
    void StartObserving(int32_t result, int32_t gameId) override {
        if (gChat) gChat->StartObserving(result, gameId);
    }
    bool OpponentChanged() override { return gChat && gChat->OpponentChanged(); }
    void ClearOpponentChanged() override {
        if (gChat) gChat->ClearOpponentChanged();
    }
    bool SendHistoryChunk(const std::string& gameIdText, std::span<const uint8_t> commands,
                          const std::string& recipient) override {
        // Here a missing chat counts as failure, unlike in the notice methods, where Send answers
        // true.
        if (!gChat) return false;
        // An empty recipient becomes nullopt, so the client is told that there is none instead of
        // getting an empty name.
        return ::SendHistoryChunk(gChat->Client(), gameIdText, commands,
                                  recipient.empty() ? std::nullopt : std::optional<std::string>(recipient));
    }
    bool SendGameValue(const std::string& recipient, const std::string& gameIdText, int32_t seconds) override {
        return Send(recipient, gameIdText, MakeChessClockNotice(seconds));
    }
    bool SendCanReceiveTurn(const std::string& recipient, const std::string& gameIdText) override {
        return Send(recipient, gameIdText, MakeCanReceiveTurnNotice());
    }
    bool SendOpenGame(const std::string& recipient, const std::string& gameIdText) override {
        // The id travels in the payload as a number: "12" becomes 12, and text that does not start
        // with a number becomes 0.
        return Send(recipient, "-1", MakeOpenGameNotice(std::atoi(gameIdText.c_str())));
    }
    bool SendSyncCounters(const std::string& recipient, const std::string& gameIdText, int32_t a, int32_t b,
                          std::span<const uint8_t> older, std::span<const uint8_t> newer) override {
        return Send(recipient, gameIdText, MakeSyncCountersNotice(a, b, older, newer));
    }
    bool SendBadTurn(const std::string& recipient) override { return Send(recipient, "-1", MakeBadTurnNotice()); }
    bool SendNewGame(const std::string& recipient, const XNetGameRecord& game) override {
        return Send(recipient, "-1", MakeNewGameNotice(game));
    }
    bool SendNewChallenge(const std::string& recipient, const XChallengeRecord& challenge) override {
        return Send(recipient, "-1", MakeNewChallengeNotice(challenge));
    }
    bool SendOpponentJoined(const std::string& recipient, const XNetGameRecord& game) override {
        std::vector<uint8_t> countries;
        // When no country packet can be read for the game, nothing is sent and the answer is still
        // true, as it is when there is no chat.
        if (!ReadGameCountryPacket(game.id, countries)) return true;
        return Send(recipient, "-1", MakeOpponentJoinedNotice(game, countries));
    }
    void ShowIngameChat() override {
        XGameScreen* screen = CurrentGameScreen();
        // Needs a window, a game screen and the player's setting, which counts as on when it has
        // never been stored.
        if (!gChat || !screen || GetSettingInt("network", "ShowIngameChat", 1) == 0) return;
        // A full-layout window is made small before it can go onto the game screen as the strip.
        // One that already has a parent is not attached again, but Layout runs in both cases.
        if (gChat->LayoutMode() == kChatLayoutFull) gChat->MakeSmall();
        if (!gChat->parent) screen->ShowChatStrip(*gChat);
        gChat->Layout();
    }

private:
    // True also when there is no chat, so callers must not take it as proof that a notice went
    // out.
    static bool Send(const std::string& recipient, const std::string& gameIdText, const std::vector<uint8_t>& payload) {
        return !gChat || gChat->SendNotice(recipient, gameIdText, payload);
    }
};

// The game-server client's chat hooks, over the lobby's answers.
class XChatSessionHooks : public XLobbySessionHooks {
public:
    bool HasChatWindow() override { return gChat != nullptr; }
    // Any state other than 0 counts as connected.
    bool IsChatConnected() override { return gChat && gChat->GetConnectState() != 0; }
    void ConnectChat() override {
        if (gChat) gChat->Connect();
    }
    void DisconnectChat() override {
        if (gChat) gChat->Disconnect();
    }
    void ShowChatInfo(const std::wstring& text) override {
        if (gChat) gChat->ShowInfo(text);
    }
    void SendCanReceiveTurn(const std::string& recipient, const std::string& gameIdText) override {
        // This and the next three senders go through the link registered with SetChatLink, so the
        // notices are built in one place. The link's boolean answer is dropped, because these
        // hooks return nothing.
        GetChatLink().SendCanReceiveTurn(recipient, gameIdText);
    }
    void SendNewGame(const std::string& recipient, const XNetGameRecord& game) override {
        GetChatLink().SendNewGame(recipient, game);
    }
    void SendNewChallenge(const std::string& recipient, const XChallengeRecord& challenge) override {
        GetChatLink().SendNewChallenge(recipient, challenge);
    }
    void SendOpenGame(const std::string& recipient, const std::string& gameIdText) override {
        GetChatLink().SendOpenGame(recipient, gameIdText);
    }
    // Only the alias is passed on; the second argument is not used.
    void OnPlayerPresence(const std::string& alias, int32_t) override {
        if (gChat) gChat->ReportPresence(alias);
    }
    void RefreshChatPlayers() override {
        if (gChat) gChat->RefreshMemberList();
    }
    bool PostToConversation(const std::string& text) override { return gChat && gChat->PostToConversation(text); }
    // The observe reply was stored: the request succeeded for this game.
    void StartObserving(int32_t gameId) override {
        if (gChat) gChat->StartObserving(0, gameId);
    }
};

// Gives the net store the same two answers as XChatLinkImpl, with kPresenceUnknown when there is
// no chat.
class XChatStoreHooks : public XServiceStoreHooks {
public:
    bool HasChat() override { return gChat != nullptr; }
    int32_t GetPlayerPresence(const std::string& alias, int32_t gameId) override {
        return gChat ? gChat->GetPlayerPresence(alias, gameId) : kPresenceUnknown;
    }
};

class XChatOnlineLinks : public XLobbyOnlineLinks {
public:
    void ReconnectChat() override {
        if (gChat) gChat->Reconnect();
    }
};

class XChatSettingsLink : public XNetSettingsLink {
public:
    bool ChatExists() override { return gChat != nullptr; }
    // Without the leading :: this method would call itself without end.
    int32_t ChatReconnectTimeLimit() override { return ::ChatReconnectTimeLimit(); }
    bool GameRunning() override { return RunningGame() != nullptr; }
    // The result 0 can mean no game or a game without flags; GameRunning tells the two apart.
    uint32_t GameModeFlags() override {
        XGameData* game = RunningGame();
        return game ? static_cast<uint32_t>(game->GetModeFlags()) : 0;
    }
    // Shown means attached to a parent. A window that exists but is detached counts as hidden.
    bool IsChatWindowShown() override { return gChat && gChat->parent; }
    void RemoveChatWindow() override {
        // Only detaches the window: gChat stays set, and ShowChatWindowInGame can attach the same
        // window again.
        if (gChat && gChat->parent) gChat->RemoveFromParent();
    }
    // Unlike XChatLinkImpl::ShowIngameChat, this neither reads the setting nor changes the layout;
    // it only attaches a detached window.
    void ShowChatWindowInGame() override {
        XGameScreen* screen = CurrentGameScreen();
        if (gChat && screen && !gChat->parent) screen->ShowChatStrip(*gChat);
    }
    int32_t ChatLayout() override { return gChat ? gChat->LayoutMode() : 0; }
    void MakeChatSmall() override {
        if (gChat) gChat->MakeSmall();
    }
    void MakeChatSimple() override {
        if (gChat) gChat->MakeSimple();
    }
};

// InstallChat hands out the addresses of these objects. With static storage they stay valid after
// it returns, so nobody has to own or delete them.
XLobbyChatImpl gLobbyChatImpl;
XChatServiceImpl gChatServiceImpl;
XChatLinkImpl gChatLinkImpl;
XChatSessionHooks gChatSessionHooks;
XChatStoreHooks gChatStoreHooks;
XChatOnlineLinks gChatOnlineLinks;
XChatSettingsLink gChatSettingsLink;

}  // namespace

void InstallChat(XStartUpHooks& hooks) {
    // The earlier hook is copied before it is replaced, and the new one calls the copy; reading
    // hooks.destroyDesktop from inside the new hook would make it call itself. The chat window is
    // destroyed first, while the desktop still exists, and an empty earlier hook is skipped.
    auto destroyDesktop = hooks.destroyDesktop;
    hooks.destroyDesktop = [destroyDesktop] {
        gLobbyChatImpl.DestroyWindow();
        if (destroyDesktop) destroyDesktop();
    };
    // The setters receive plain pointers to the static objects, and none of these calls creates a
    // chat window.
    SetLobbyChat(&gLobbyChatImpl);
    gChatService = &gChatServiceImpl;
    SetChatLink(&gChatLinkImpl);
    SetNetSessionHooks(&gChatSessionHooks);
    SetNetStoreHooks(&gChatStoreHooks);
    SetOnlineLinks(&gChatOnlineLinks);
    SetNetSettingsLink(&gChatSettingsLink);
}

void UninstallChat() {
    // The window goes while the links are still registered, so code that runs during its
    // destruction can still reach the chat through them.
    if (gChat) gLobbyChatImpl.DestroyWindow();
    SetNetSettingsLink(nullptr);
    SetChatLink(nullptr);
    gChatService = nullptr;
    SetLobbyChat(nullptr);
}
