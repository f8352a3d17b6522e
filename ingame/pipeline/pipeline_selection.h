#pragma once
// The selection the applied commands keep or end, and the pointer's views (threat view, move
// range) that go with it.
#include <cstdint>

class XPipelineSelection {
public:
    virtual ~XPipelineSelection() = default;

    virtual int32_t SelectedUnit() const = 0;
    virtual void SelectUnit(int32_t unitId, int32_t flag) = 0;
    // The last unit that acted, and its carrier, are forgotten when it is this unit.
    virtual void ForgetLastActor(int32_t unitId) = 0;
    virtual void ClearSelection() = 0;
    // The threat view goes off; without it on, the move range goes.
    virtual bool IsThreatViewOn() const = 0;
    virtual void SwitchThreatViewOff() = 0;
    virtual void ClearMoveRange() = 0;
};
