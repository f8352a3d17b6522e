#pragma once
// The queue of the 3D view's unit models that bringing the view in line after an undo fills and
// flushes.
#include <cstdint>

#include "model/grid/xpos.h"

class XUnit;

class XUndoViewQueue {
public:
    virtual ~XUndoViewQueue() = default;

    // The unit's model and what depends on it are queued to be placed anew (null is passed over).
    virtual void RefreshUnitView(XUnit* unit) = 0;
    virtual void QueueModelRemoval(int32_t unitId) = 0;
    virtual void QueueArrowPlacement(int32_t arrowKey) = 0;
    virtual void ClearViewRefreshQueue() = 0;
    virtual void FlushViewRefreshes() = 0;
    // The unit against the place recorded for it (its hex, its base and that base's type, -1
    // without one): 1 into a carrier, -1 out of one, else 0.
    virtual int32_t CompareBasePosition(XPOS hex, int32_t baseId, int32_t baseType, const XUnit& unit) = 0;
};
