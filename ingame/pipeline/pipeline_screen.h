#pragma once
// What the pipeline room needs of the in-game screen, and nothing more: its game and window,
// whether it shows dialogs, the selection the applied commands keep, the phase flow's handlers the
// playback runs (begin and end, the victory check, the skip), the panels and header it pauses and
// lays out, replays and leaving, and who online sees the commands. The screen answers it through a
// link object; tests of the pipeline go through the screen's own link.
#include <cstdint>
#include <string>

class XGameData;
class XHudPanels;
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
    virtual bool IsLeaving() const = 0;
    // The persona's copy of the game, whose commands the display takes; null when none.
    virtual XGameData* PersonaCopy() const = 0;
    // A way of taking back runs: the display waits.
    virtual bool IsUndoBusy() const = 0;
    virtual XHudPanels& Panels() = 0;
    virtual void LayoutHeader() = 0;

    // ---- Selection ------------------------------------------------------------------------------
    virtual int32_t SelectedUnit() const = 0;
    virtual void SelectUnit(int32_t unitId, int32_t flag) = 0;
    // The last unit that acted, and its carrier, are forgotten when it is this unit.
    virtual void ForgetLastActor(int32_t unitId) = 0;
    virtual void ClearSelection() = 0;
    // The threat view goes off; without it on, the move range goes.
    virtual bool IsThreatViewOn() const = 0;
    virtual void SwitchThreatViewOff() = 0;
    virtual void ClearMoveRange() = 0;

    // ---- Phase flow -------------------------------------------------------------------------------
    // A command of the phase was applied: the automatic end of combat may follow.
    virtual void MarkPhaseBegun() = 0;
    virtual bool PhaseBegun() const = 0;
    virtual void ForgetPhaseBegun() = 0;
    virtual void TakePhaseSnapshot() = 0;
    // The local side's begin handler of the phase entered (guerillas, combat, disclosure,
    // deployment, end of turn); nothing for another phase.
    virtual void BeginPhase(int32_t phase) = 0;
    virtual void EndCombat() = 0;
    virtual bool AllUnitsActed() = 0;
    // Every pending command applied at once.
    virtual void SkipMovement() = 0;
    // With onlyCompute the result is computed; otherwise acted on: true when the screen was left
    // or restarted.
    virtual bool CheckForVictory(bool onlyCompute) = 0;
    // The game has a result.
    virtual bool IsGameDecided() const = 0;

    // ---- Replays and leaving ---------------------------------------------------------------------
    // The replay file shown; empty once the whole game is replayed.
    virtual std::string ReplayPath() const = 0;
    // The replay file again, watched.
    virtual void LoadReplay(const std::string& path) = 0;
    virtual void ReplayWholeGame() = 0;
    virtual void ShowReplayEnd() = 0;
    // The screen leaves without a menu question.
    virtual void Leave() = 0;

    // ---- Online -----------------------------------------------------------------------------------
    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t PlayersOnline() = 0;
    virtual bool IsWatchedByObserver() = 0;
    // The local side's chess clock is set from the stored record of the network game.
    virtual void SetChessClockFromRecord() = 0;
    // The problem report of a broken network game.
    virtual void ReportProblem(int32_t reason) = 0;
};
