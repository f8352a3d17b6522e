#pragma once
// The undo and the end of the placement phases, as a click on the map calls them.
#include <cstdint>

class XClickTurnControls {
public:
    virtual ~XClickTurnControls() = default;

    virtual int UndoUnit(int32_t unitId) = 0;
    // The unit's shot with the weapon (-1 every shot) taken back, interactively.
    virtual int UndoFire(int32_t unitId, int32_t weapon) = 0;
    virtual void OnRewindButton() = 0;
    virtual int EndGuerillaPhase() = 0;
    virtual int EndDisclosePhase() = 0;
    virtual int EndDeploymentPhase() = 0;
};
