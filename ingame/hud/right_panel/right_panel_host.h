#pragma once
// What the right panel asks of the in-game screen: the running game, and the actions of its five
// buttons. The screen implements it; tests use a recording fake.
#include <cstdint>

class XGameData;

class XRightPanelHost {
public:
    virtual ~XRightPanelHost() = default;

    // The running game; null while none is loaded.
    virtual XGameData* PanelGame() = 0;

    // The statistics, menu, rewind and undo buttons.
    virtual int ShowStatistics() = 0;
    virtual int OpenQuickMenu() = 0;
    virtual void OnRewindButton() = 0;
    virtual void OnUndoButton() = 0;

    // The end-phase button, by phase. Each phase handler answers 0 when the phase did not end
    // (a confirmation was refused, something is left to do), else non-zero.
    virtual int EndGuerillaPhase() = 0;
    virtual int OnEndCombat() = 0;
    virtual int EndDisclosePhase() = 0;
    virtual int EndDeploymentPhase() = 0;
    // Phase 6: a network turn that could not be stored is ended again (non-zero once it left).
    virtual int EndTurnAgain() = 0;
    // Phase 7: the opponent's moves are skipped.
    virtual void OnSkipMovement() = 0;
};
