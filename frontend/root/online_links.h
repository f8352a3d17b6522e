#pragma once
// What the front end asks of the lobby, the chat and the background server connection, which
// live in libraries above it: they register their side here when they start. Until they do, the
// offline links answer as a program without network: no lobby, nothing to refresh, no chat, no
// connection to pump.
#include <cstdint>

class XWin;

class XOnlineLinks {
public:
    virtual ~XOnlineLinks() = default;
    // The lobby window exists (gLobbyWin).
    virtual bool LobbyExists() { return false; }
    // The lobby's current tab index.
    virtual int32_t LobbyTab() { return 0; }
    // Queues the lobby refresh requests when connected and idle.
    virtual void RequestLobbyRefresh() {}
    // network "autorefresh" in seconds, clamped as the lobby keeps it.
    virtual int32_t GetAutoRefreshInterval();
    // The lobby's auto-refresh interval in milliseconds.
    virtual void SetAutoRefreshMs(int32_t milliseconds) { autoRefreshMs = milliseconds; }
    // A new lobby window (one reference for the caller), or null when there is no lobby.
    virtual XWin* CreateLobbyWindow() { return nullptr; }
    // The connection information panel, made when missing; null when there is none.
    virtual XWin* GetConnInfo() { return nullptr; }
    // F9: the connection panel, modally, marked as opened by the player.
    virtual void ShowConnectionPanel() {}
    // Reconnects the chat with network "chat" and "chat_port".
    virtual void ReconnectChat() {}
    // Delivers finished replies of the background connection on the UI thread.
    virtual void PumpConnection() {}
    // Leaves the lobby after its own confirmation (the options menu's exit to the main menu).
    virtual void LeaveLobby() {}

    int32_t autoRefreshMs = 0;
};

// The registered links; the offline ones when none are registered. Set null to go back.
XOnlineLinks* GetOnlineLinks();
void SetOnlineLinks(XOnlineLinks* links);
