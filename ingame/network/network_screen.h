#pragma once
// What the network room asks of the screen it serves: the games, the few states of the screen a
// network frame reads, and the screen's own steps that a network event sets off (a turn timed out,
// the persona's turn shown). A link object of the in-game screen answers it; the room never sees
// the screen's records.

class XComputerPlayerRoom;
class XGameData;
class XWin;

class XNetworkScreen {
public:
    virtual ~XNetworkScreen() = default;

    // The screen's window: the chess clock's label and the header's pictures are its children.
    virtual XWin& Window() = 0;
    // The running game; the persona's copy of a game against a built-in persona. Null when none.
    virtual XGameData* GetGame() const = 0;
    virtual XGameData* PersonaCopy() const = 0;
    // The computer player that plays the persona's copy, and the locks its worker shares with the
    // screen.
    virtual XComputerPlayerRoom& ComputerPlayer() = 0;

    // ---- The screen's states ------------------------------------------------------------------
    virtual bool IsExiting() const = 0;
    // The game has a result.
    virtual bool IsGameOver() const = 0;
    // Both sides play on this machine, or the screen only watches: no clock label.
    virtual bool ShowsBothSides() const = 0;
    virtual bool InWatchMode() const = 0;
    // The display of received commands is paused (a persona game's clock stops with it).
    virtual bool IsPlaybackPaused() const = 0;
    // A network turn ended here still waits to be sent: the turn is the player's.
    virtual bool HoldsUnsentTurn() const = 0;

    // ---- The screen's steps -------------------------------------------------------------------
    // The header is laid out again (a picture came or went).
    virtual void RelayoutHeader() = 0;
    // The screen waits no more for the opponent.
    virtual void ForgetWaitForOpponent() = 0;
    // A time-out's roll-back: the last command of the phase is taken back, quietly, without the
    // player's answer.
    virtual void TakeBackForTimeOut() = 0;
    // A time-out's end of the local side's turn.
    virtual void EndTurnForTimeOut() = 0;
    // The persona's turn is sent: the camera comes back from where the computer's turn parked it.
    virtual void ReturnCameraAfterPersona() = 0;
    // The persona's finished turn is shown: the selection goes and the movement display begins.
    virtual void ShowPersonaMovement() = 0;
};
