#pragma once
// The tests of a unit's action in the combat phase, part of the clicks room: whether it has fired,
// may still move or fire, how hard it hits, and whether any own unit can still act. They keep no
// state and read the game through the pieces of XClickScreen it calls (the screen's seam answers the fire test, so that a
// test's override sees the room's own calls).
#include <cstdint>

class XClickStage;
class XClickHandlers;
class XClickScreen;
class XUnit;
template <class T>
class XValueGrid;
using XByteGrid = XValueGrid<uint8_t>;

class XUnitActionTests {
public:
    // The pieces of the screen this part calls.
    struct XScreenPieces {
        XClickStage& stage;
        XClickHandlers& handlers;
    };

    explicit XUnitActionTests(XClickScreen& screen);
    XUnitActionTests(const XUnitActionTests&) = delete;
    XUnitActionTests& operator=(const XUnitActionTests&) = delete;

    bool HasFired(int32_t unitId);
    // The unit's own fire, or its cargo's, keeps it where it stands (the implicit undo aside).
    bool IsFireBlocked(const XUnit& unit);
    bool CanMoveThisPhase(const XUnit& unit, bool allowImplicit);
    bool CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier);
    int32_t GetFirePower(const XUnit& unit, int32_t targetId);
    bool CanUnitStillAct(XUnit& unit, const XByteGrid* mask);
    bool AllUnitsActed();

private:
    XScreenPieces screen_;
};
