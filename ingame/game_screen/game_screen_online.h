#pragma once
// What the lobby and the chat tell the in-game screen of the network, and ask of it.
#include <cstdint>

class XWin;

class XGameScreenOnline {
public:
    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t GetPlayersOnlineState() = 0;
    // The opponent is at the table: a disclose phase that only waited for him ends, and the
    // screen waits no more.
    virtual void StopWaitingForOpponent() = 0;
    // The server ended the game (1 the local side won, else lost); the victory check shows it.
    virtual void SetServerEndState(int32_t state) = 0;
    // The chat strip becomes a child of the screen, on top.
    virtual void ShowChatStrip(XWin& chat) = 0;

protected:
    ~XGameScreenOnline() = default;
};
