#pragma once
// What the HUD room asks of the screen it serves: the game and the panels, the states of the
// screen the refresh reads, the network pictures and clock the header lays out, and the
// threat marks the refresh clears. A link object of the in-game screen answers it.
#include <cstdint>

class XGameData;
class XHudPanels;
class XTextCtrl;
class XWin;

class XHudScreen {
public:
    virtual ~XHudScreen() = default;

    // The screen's window: the header's texts are its children, and the panels attach to it.
    virtual XWin& Window() = 0;
    virtual XGameData* GetGame() const = 0;
    virtual XHudPanels& Panels() const = 0;
    // The chess clock's label and the turn and watch pictures stand in the header's middle column;
    // each is null while it is not made or not shown.
    virtual XTextCtrl* ChessClockLabel() const = 0;
    virtual XWin* ShownTurnIndicator() const = 0;
    virtual XWin* ShownWatchIndicator() const = 0;

    // ---- The screen's states ------------------------------------------------------------------
    virtual bool IsExiting() const = 0;
    virtual bool IsGameOver() const = 0;
    virtual bool ShowsBothSides() const = 0;
    virtual bool InWatchMode() const = 0;
    // A network turn ended here still waits to be sent.
    virtual bool HoldsUnsentTurn() const = 0;
    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t GetPlayersOnlineState() = 0;
    // The scenario events of the last command still wait to be shown.
    virtual bool HasPendingNotices() const = 0;
    // The playback's camera state word (above 0 while a close camera or a flight runs).
    virtual int32_t CameraState() const = 0;
    // A way of taking back runs.
    virtual bool IsUndoBusy() const = 0;
    virtual int32_t SelectedUnit() const = 0;
    // A turn is being ended or sent.
    virtual bool IsEndingTurn() const = 0;

    // ---- The screen's steps -------------------------------------------------------------------
    // The threat marks go (the grid of the quick menu is off).
    virtual void ClearThreatMarks() = 0;
    // The hint panel's width and place: its left edge at x, its bottom bottomGap above the
    // screen's.
    virtual void PlaceHelpMessage(int32_t maxWidth, int32_t x, int32_t bottomGap) = 0;
};
