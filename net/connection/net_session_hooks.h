#pragma once
// What the game-server client asks of the lobby, its connection panel, the chat and the game
// screen, which live in libraries above it or are not built yet: they register their answers at
// start-up. Without them the client writes its lines for the user to the program log and sees no
// lobby, no panel, no chat and no game on screen. The panel's AddMessage may be called from any
// thread; everything else is called on the UI thread.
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
    virtual void AddMessage(const std::wstring& text, int32_t kind);
    virtual bool HasConnInfo() { return false; }
    virtual bool IsConnInfoShown() { return false; }
    // Opened by the user with F9.
    virtual bool IsConnInfoOpenedByUser() { return false; }
    // Pushes the panel as a modal window that stays alive, unless a modal window is open already.
    virtual void PopUpConnInfo() {}
    virtual void SetConnInfoWaiting(bool) {}
    virtual void SetConnInfoServerSession(bool) {}
    virtual void CloseConnInfo() {}

    // --- The lobby ---
    virtual void SetServerOnline(bool) {}
    virtual void NotifyDataChanged(int32_t) {}
    // Enables the tabs 0, 1, 2, 4 and 5, notifies the pages and shows the active games (tab 1) when
    // asked, else tab 0.
    virtual void RefreshLobbyPages(bool showActiveGames) {}
    // The chat's player display after a new player list.
    virtual void RefreshChatPlayers() {}
    // Starts watching a game from the data written to the user folder's "tmp.tmp".
    virtual void StartObserving(int32_t) {}
    // A non-blocking message box with an OK button.
    virtual void ShowMessage(const std::wstring&) {}
    // The reconnect question: 0 reconnect, 1 off line.
    virtual int32_t AskReconnect(const std::wstring&) { return 0; }
    // [network] "ReconnectTimeLimit" as the lobby keeps it, in milliseconds.
    virtual int32_t ReconnectTimeLimit() { return 0; }

    // --- The chat ---
    virtual bool HasChatWindow() { return false; }
    virtual bool IsChatConnected() { return false; }
    virtual void ConnectChat() {}
    virtual void DisconnectChat() {}
    virtual void ShowChatInfo(const std::wstring&) {}
    virtual void SendCanReceiveTurn(const std::string&, const std::string&) {}
    virtual void SendNewGame(const std::string&, const XNetGameRecord&) {}
    virtual void SendNewChallenge(const std::string&, const XChallengeRecord&) {}
    virtual void SendOpenGame(const std::string&, const std::string&) {}
    virtual void OnPlayerPresence(const std::string&, int32_t) {}
    // Posts to the open conversation; false when none is open.
    virtual bool PostToConversation(const std::string&) { return false; }

    // --- The game screen ---
    // The id of the network game on screen, 0 for none.
    virtual int32_t ShownGameId() { return 0; }
    // 2 when both players are online in the game on screen.
    virtual int32_t PlayersOnlineState() { return 0; }
    // A chess-clock game on screen reads its clocks again from the game's clock file.
    virtual void ReloadGameClocks(int32_t) {}
    // The server ended the game on screen: 1 the own side won, 2 it lost.
    virtual void SetServerEndState(int32_t, int32_t) {}
    virtual void StartNetworkGame(int32_t) {}
};

// Null goes back to the defaults above.
void SetNetSessionHooks(XNetSessionHooks* hooks);
XNetSessionHooks& GetNetSessionHooks();
