#pragma once
// What the undo's procedures step through on the screen: its game and window, the camera's flight,
// the scenario events waiting to be shown, the selection and the last actor, and whether anyone
// online sees an undo.
#include <cstdint>

class XGameData;
class XWin;

class XUndoSteps {
public:
    virtual ~XUndoSteps() = default;

    // The running game; null when none (a modal wait may have left it meanwhile).
    virtual XGameData* Game() = 0;
    // The screen's window, held while modal waits run frames.
    virtual XWin& Window() = 0;
    // The camera's flight stops and the playback's camera state goes idle.
    virtual void StopCameraFlight() = 0;
    // The scenario events waiting to be shown go (the commands applied after a restore make them
    // again).
    virtual void ClearPendingScriptEvents() = 0;
    // A single-weapon shot's shooter loses its remaining movement points, as the click took them.
    virtual void TakeShootersMoves() = 0;

    virtual int32_t SelectedUnit() const = 0;
    virtual void SelectUnit(int32_t unitId) = 0;
    // The last unit that acted, and its carrier, are forgotten.
    virtual void ForgetLastActor() = 0;

    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t PlayersOnline() = 0;
    virtual bool IsWatchedByObserver() = 0;
};
