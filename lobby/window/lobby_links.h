#pragma once
// The lobby's answers to the front end (the lobby window, its refresh, the connection panel,
// leaving) and to the game-server client (the connection panel, the lobby's pages and switches).
// The chat's part of the client's hooks is the chat's to give (chat_install.cpp); until it
// registers, the lobby's hooks find no chat window.
#include "lobby/links/net_online_links.h"
#include "net/connection/net_session_hooks.h"

class XLobbyOnlineLinks : public XNetOnlineLinks {
public:
    bool LobbyExists() override;
    int32_t LobbyTab() override;
    void RequestLobbyRefresh() override;
    int32_t GetAutoRefreshInterval() override;
    XWin* CreateLobbyWindow() override;
    XWin* GetConnInfo() override;
    void ShowConnectionPanel() override;
    void LeaveLobby() override;
};

class XLobbySessionHooks : public XNetSessionHooks {
public:
    void AddMessage(const std::wstring& text, int32_t kind) override;
    bool HasConnInfo() override;
    bool IsConnInfoShown() override;
    bool IsConnInfoOpenedByUser() override;
    void PopUpConnInfo() override;
    void SetConnInfoWaiting(bool waiting) override;
    void SetConnInfoServerSession(bool failed) override;
    void CloseConnInfo() override;
    void SetServerOnline(bool on) override;
    void NotifyDataChanged(int32_t kind) override;
    void RefreshLobbyPages(bool showActiveGames) override;
    void ShowMessage(const std::wstring& text) override;
    // The lost server connection: "reconnect_btn" (0) or "offline_btn" (1), modally.
    int32_t AskReconnect(const std::wstring& text) override;
    int32_t ReconnectTimeLimit() override;
    // Opens the stored game (network_game_start.h).
    void StartNetworkGame(int32_t gameId) override;
    // The network game on screen and whether both its players sit at its table: a turn the
    // server took is then announced to the opponent, whose screen fetches it.
    int32_t ShownGameId() override;
    int32_t PlayersOnlineState() override;
    // The chess-clock games' answer about the game on screen: its clocks are read again from the
    // game's clock file, or the game has ended on the server (1 the local side won, 2 it lost).
    void ReloadGameClocks(int32_t gameId) override;
    void SetServerEndState(int32_t gameId, int32_t state) override;
};

// The lobby's hooks while no chat has registered its own over them (runs and tests without the
// chat): the chat's part finds no chat window, so nothing is sent, shown or posted there.
class XLobbyWithoutChatSessionHooks final : public XLobbySessionHooks {
public:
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
    void RefreshChatPlayers() override {}
    void StartObserving(int32_t) override {}
};

struct XStartUpHooks;

// Registers the lobby with the front end and the game-server client (after the network services).
void InstallLobby();
// A lobby still open when the program ends is closed before the desktop goes (while the drawing
// device its pages' pictures and texts live on is still there).
void InstallLobbyShutdown(XStartUpHooks& hooks);
void UninstallLobby();
