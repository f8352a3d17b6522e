#pragma once
// What the game-server client asks of the lobby, its connection panel, the chat and the game
// screen, which live in libraries above it or are not built yet: they register their answers at
// start-up. Without them the client writes its lines for the user to the program log and sees no
// lobby, no panel, no chat and no game on screen (XNullNetSessionHooks). The panel's AddMessage may
// be called from any thread; everything else is called on the UI thread.
#include <cstdint>
#include <string>

#include "net/records/challenge_record.h"
#include "net/records/game_record.h"

inline constexpr int32_t kMessageNormal = 0;
inline constexpr int32_t kMessageError = 1;

class XNetSessionHooks {
public:
    virtual ~XNetSessionHooks() = default;

    // --- The connection panel (the lobby's XConnInfo) ---
    // A time-stamped line of the connection log; any thread.
    virtual void AddMessage(const std::wstring& text, int32_t kind) = 0;
    virtual bool HasConnInfo() = 0;
    virtual bool IsConnInfoShown() = 0;
    // Opened by the user with F9.
    virtual bool IsConnInfoOpenedByUser() = 0;
    // Pushes the panel as a modal window that stays alive, unless a modal window is open already.
    virtual void PopUpConnInfo() = 0;
    virtual void SetConnInfoWaiting(bool) = 0;
    virtual void SetConnInfoServerSession(bool) = 0;
    virtual void CloseConnInfo() = 0;

    // --- The lobby ---
    virtual void SetServerOnline(bool) = 0;
    virtual void NotifyDataChanged(int32_t) = 0;
    // Enables the tabs 0, 1, 2, 4 and 5, notifies the pages and shows the active games (tab 1) when
    // asked, else tab 0.
    virtual void RefreshLobbyPages(bool showActiveGames) = 0;
    // The chat's player display after a new player list.
    virtual void RefreshChatPlayers() = 0;
    // Starts watching a game from the data written to the user folder's "tmp.tmp".
    virtual void StartObserving(int32_t) = 0;
    // A non-blocking message box with an OK button.
    virtual void ShowMessage(const std::wstring&) = 0;
    // The reconnect question: 0 reconnect, 1 off line.
    virtual int32_t AskReconnect(const std::wstring&) = 0;
    // [network] "ReconnectTimeLimit" as the lobby keeps it, in milliseconds.
    virtual int32_t ReconnectTimeLimit() = 0;

    // --- The chat ---
    virtual bool HasChatWindow() = 0;
    virtual bool IsChatConnected() = 0;
    virtual void ConnectChat() = 0;
    virtual void DisconnectChat() = 0;
    virtual void ShowChatInfo(const std::wstring&) = 0;
    virtual void SendCanReceiveTurn(const std::string&, const std::string&) = 0;
    virtual void SendNewGame(const std::string&, const XNetGameRecord&) = 0;
    virtual void SendNewChallenge(const std::string&, const XChallengeRecord&) = 0;
    virtual void SendOpenGame(const std::string&, const std::string&) = 0;
    virtual void OnPlayerPresence(const std::string&, int32_t) = 0;
    // Posts to the open conversation; false when none is open.
    virtual bool PostToConversation(const std::string&) = 0;

    // --- The game screen ---
    // The id of the network game on screen, 0 for none.
    virtual int32_t ShownGameId() = 0;
    // 2 when both players are online in the game on screen.
    virtual int32_t PlayersOnlineState() = 0;
    // A chess-clock game on screen reads its clocks again from the game's clock file.
    virtual void ReloadGameClocks(int32_t) = 0;
    // The server ended the game on screen: 1 the own side won, 2 it lost.
    virtual void SetServerEndState(int32_t, int32_t) = 0;
    virtual void StartNetworkGame(int32_t) = 0;
};

// A client with nobody above it (tests, and the start-up before the lobby registers): the lines
// for the user go to the program log; there is no lobby, panel, chat or game to tell or ask.
class XNullNetSessionHooks : public XNetSessionHooks {
public:
    void AddMessage(const std::wstring& text, int32_t kind) override;
    bool HasConnInfo() override { return false; }
    bool IsConnInfoShown() override { return false; }
    bool IsConnInfoOpenedByUser() override { return false; }
    void PopUpConnInfo() override {}
    void SetConnInfoWaiting(bool) override {}
    void SetConnInfoServerSession(bool) override {}
    void CloseConnInfo() override {}
    void SetServerOnline(bool) override {}
    void NotifyDataChanged(int32_t) override {}
    void RefreshLobbyPages(bool) override {}
    void RefreshChatPlayers() override {}
    void StartObserving(int32_t) override {}
    void ShowMessage(const std::wstring&) override {}
    // Nobody to ask: the client tries again.
    int32_t AskReconnect(const std::wstring&) override { return 0; }
    int32_t ReconnectTimeLimit() override { return 0; }
    bool HasChatWindow() override { return false; }
    bool IsChatConnected() override { return false; }
    void ConnectChat() override {}
    void DisconnectChat() override {}
    void ShowChatInfo(const std::wstring&) override {}
    void SendCanReceiveTurn(const std::string&, const std::string&) override {}
    void SendNewGame(const std::string&, const XNetGameRecord&) override {}
    void SendNewChallenge(const std::string&, const XChallengeRecord&) override {}
    void SendOpenGame(const std::string&, const std::string&) override {}
    void OnPlayerPresence(const std::string&, int32_t) override {}
    bool PostToConversation(const std::string&) override { return false; }
    int32_t ShownGameId() override { return 0; }
    int32_t PlayersOnlineState() override { return 0; }
    void ReloadGameClocks(int32_t) override {}
    void SetServerEndState(int32_t, int32_t) override {}
    void StartNetworkGame(int32_t) override {}
};

// Null goes back to the null hooks.
void SetNetSessionHooks(XNetSessionHooks* hooks);
XNetSessionHooks& GetNetSessionHooks();
