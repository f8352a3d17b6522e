#pragma once
// What the pipeline room needs of the in-game screen, and nothing more: its game and window,
// whether it shows dialogs, the selection the applied commands keep, the phase flow's begun flag
// and snapshot, and who online sees the commands. The screen answers it through a link object;
// tests of the pipeline go through the screen's own link.
#include <cstdint>

class XGameData;
class XWin;

class XPipelineScreen {
public:
    virtual ~XPipelineScreen() = default;

    // ---- The game and the screen ----------------------------------------------------------------
    // The running game; null when none (a modal wait may have left it meanwhile).
    virtual XGameData* Game() const = 0;
    // The screen's window, held while applying runs nested loops.
    virtual XWin& Window() = 0;
    // Tips and notices are shown: the screen is on the window tree and outside watch mode.
    virtual bool ShowsDialogs() const = 0;
    virtual bool InWatchMode() const = 0;

    // ---- Selection ------------------------------------------------------------------------------
    virtual int32_t SelectedUnit() const = 0;
    virtual void SelectUnit(int32_t unitId, int32_t flag) = 0;
    // The last unit that acted, and its carrier, are forgotten when it is this unit.
    virtual void ForgetLastActor(int32_t unitId) = 0;

    // ---- Phase flow -------------------------------------------------------------------------------
    // A command of the phase was applied: the automatic end of combat may follow.
    virtual void MarkPhaseBegun() = 0;
    virtual void TakePhaseSnapshot() = 0;

    // ---- Online -----------------------------------------------------------------------------------
    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t PlayersOnline() = 0;
    virtual bool IsWatchedByObserver() = 0;
};
