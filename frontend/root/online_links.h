#pragma once
// What the front end asks of the lobby, the chat and the background server connection, which
// live in libraries above it: they register their side here when they start. Until they do, the
// offline links (XOfflineLinks) answer as a program without network.
#include <cstdint>

class XWin;

class XOnlineLinks {
public:
    virtual ~XOnlineLinks() = default;
    // The lobby window exists (gLobbyWin).
    virtual bool LobbyExists() = 0;
    // The lobby's current tab index.
    virtual int32_t LobbyTab() = 0;
    // Queues the lobby refresh requests when connected and idle.
    virtual void RequestLobbyRefresh() = 0;
    // network "autorefresh" in seconds, clamped as the lobby keeps it.
    virtual int32_t GetAutoRefreshInterval() = 0;
    // The lobby's auto-refresh interval in milliseconds.
    void SetAutoRefreshMs(int32_t milliseconds) { autoRefreshMs = milliseconds; }
    // A new lobby window (one reference for the caller), or null when there is no lobby.
    virtual XWin* CreateLobbyWindow() = 0;
    // The connection information panel, made when missing; null when there is none.
    virtual XWin* GetConnInfo() = 0;
    // F9: the connection panel, modally, marked as opened by the player.
    virtual void ShowConnectionPanel() = 0;
    // Reconnects the chat with network "chat" and "chat_port".
    virtual void ReconnectChat() = 0;
    // Delivers finished replies of the background connection on the UI thread.
    virtual void PumpConnection() = 0;
    // Leaves the lobby after its own confirmation (the options menu's exit to the main menu).
    virtual void LeaveLobby() = 0;

    int32_t autoRefreshMs = 0;
};

// A program without network: no lobby, nothing to refresh, no chat, no connection to pump; the
// refresh interval is the stored one, clamped as the lobby keeps it.
class XOfflineLinks : public XOnlineLinks {
public:
    bool LobbyExists() override { return false; }
    int32_t LobbyTab() override { return 0; }
    void RequestLobbyRefresh() override {}
    int32_t GetAutoRefreshInterval() override;
    XWin* CreateLobbyWindow() override { return nullptr; }
    XWin* GetConnInfo() override { return nullptr; }
    void ShowConnectionPanel() override {}
    void ReconnectChat() override {}
    void PumpConnection() override {}
    void LeaveLobby() override {}
};

// The registered links; the offline ones when none are registered. Set null to go back.
XOnlineLinks* GetOnlineLinks();
void SetOnlineLinks(XOnlineLinks* links);
