// Whether a unit may still move, fire or act in the combat phase, and the damage a click would
// deal: the tests the clicks, the hover, the hints and the end-of-phase warnings share.
#include <algorithm>

#include "ingame/clicks/click_screen.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/selection_rules.h"
#include "model/grid/value_grid.h"
#include "model/history/history.h"
#include "model/units/unit_store.h"

// Both references bind to the same screen, once as its stage and once as its handlers, so the
// screen has to outlive this object.
XUnitActionTests::XUnitActionTests(XClickScreen& screen) : screen_{screen, screen} {}

// An id of 0 counts as not fired, so callers can pass an empty cargo slot's 0 without testing it
// first.
bool XUnitActionTests::HasFired(int32_t unitId) {
    XGameData* g = screen_.stage.Game();
    return g && unitId != 0 && g->GetMainHistory().FindFire(unitId, -1) != 0;
}

bool XUnitActionTests::IsFireBlocked(const XUnit& unit) {
    // Only cargo slot 0 matters here, since that is the unit that fires from aboard; its shot pins
    // the transport too.
    if (SelIsFiringTransport(unit.GetType()) && unit.GetCargoCount() > 0 && HasFired(unit.GetCargo(0))) return true;
    if (unit.IsSpecialCarrier()) {
        for (int slot = 0; slot < 4; ++slot)
            if (HasFired(unit.GetCargo(slot))) return true;
    }
    return HasFired(unit.id);
}

bool XUnitActionTests::CanMoveThisPhase(const XUnit& unit, bool allowImplicit) {
    XGameData* g = screen_.stage.Game();
    if (!g) return false;
    if (SelGodMode(*g)) return true;
    // With implicit undo a new order replaces the earlier one, so a past shot does not hold the
    // unit.
    if (allowImplicit && SelImplicitUndoOn()) return true;
    return !IsFireBlocked(unit);
}

bool XUnitActionTests::CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier) {
    XGameData* g = screen_.stage.Game();
    if (!g || unit.damage < 1) return false;
    if (SelGodMode(*g)) return true;
    const bool aircraft = unit.GetMoveClass() == kSelAircraftClass;
    if (aircraft && unit.movesLeft <= 0) return false;
    // An aircraft always stands in a base; aboard means a unit carried by a carrier.
    if (!aircraft && unit.carried) {
        // For a carried unit baseId is looked up as the id of its carrier.
        const XUnit* carrier = g->GetUnit(unit.baseId);
        if (!ignoreCarrier && !(carrier && SelIsFiringTransport(carrier->GetType()))) return false;
    }
    if (allowImplicit && SelImplicitUndoOn()) return true;
    XHistory& history = g->GetMainHistory();
    // For an aircraft any command of the phase uses up its shot, not just a fire order.
    if (aircraft) return !history.HasCommand(unit.id);
    // Two weapons are spent separately: with weapon 0 fired and weapon 1 not, the unit may still
    // fire.
    if (unit.damage2 > 0) return history.FindFire(unit.id, 0) == 0 || history.FindFire(unit.id, 1) == 0;
    return history.FindFire(unit.id, -1) == 0;
}

// The damage of the unit's next shot at targetId. With damage 3 and damage2 2 and no implicit
// undo, it is 3 before any shot, 2 once weapon 0 has fired, and 3 if only weapon 1 has.
int32_t XUnitActionTests::GetFirePower(const XUnit& unit, int32_t targetId) {
    XGameData* g = screen_.stage.Game();
    if (!g) return 0;
    XHistory& history = g->GetMainHistory();
    const bool implicit = SelImplicitUndoOn();
    if (unit.damage2 <= 0) {
        const int32_t target = history.FindFire(unit.id, -1);
        // FindFire yields the target's id. Under implicit undo a shot at another target can be
        // replaced and counts in full, while one already aimed at targetId adds nothing.
        return target == 0 || (implicit && target != targetId) ? unit.damage : 0;
    }
    const int32_t first = history.FindFire(unit.id, 0);
    const int32_t second = history.FindFire(unit.id, 1);
    if (implicit) {
        // This target already takes weapon 0's shot, so only the other weapon can add damage.
        if (first != 0 && first == targetId) return unit.damage2;
        if (second != 0 && second == targetId) return unit.damage;
        return std::max(unit.damage, unit.damage2);
    }
    if (first != 0) return unit.damage2;
    if (second != 0) return unit.damage;
    return std::max(unit.damage, unit.damage2);
}

namespace {

// Whether the reach of the unit under the mask holds a hex other than its own.
bool ActReachesOtherHex(XGameData& game, XUnit& unit, const XByteGrid* mask) {
    XPosList reach;
    game.CollectReachHexes(reach, unit, mask, 0, false);
    return std::any_of(reach.begin(), reach.end(), [&](const XPOS& p) { return !(p == unit.pos); });
}

}  // namespace

bool XUnitActionTests::CanUnitStillAct(XUnit& unit, const XByteGrid* mask) {
    XGameData* g = screen_.stage.Game();
    if (!g || unit.GetType() == kSelBaseType) return false;
    if (unit.GetMoveClass() == kSelAircraftClass) {
        if (screen_.handlers.CanFireThisPhase(unit, false, false) && g->IsHexThreatened(unit.pos)) return true;
        if (HasFired(unit.id)) return false;
        // Nothing blocks an aircraft's flight; the mask is sized to the grid of this game.
        static XByteGrid open;
        open.Resize(g->GetGrid().GetWidth(), g->GetGrid().GetHeight(), 0);
        return ActReachesOtherHex(*g, unit, &open);
    }
    // Implicit undo is passed as false, so a unit whose order could merely be replaced does not
    // count as idle.
    if (CanMoveThisPhase(unit, false) && ActReachesOtherHex(*g, unit, mask)) return true;
    return screen_.handlers.CanFireThisPhase(unit, false, false) && g->CanUnitStillAttack(unit, mask);
}

bool XUnitActionTests::AllUnitsActed() {
    XGameData* g = screen_.stage.Game();
    if (!g) return true;
    static XByteGrid mask;
    // One mask for the local side serves every ground unit of the loop, so it is built before it.
    g->BuildMoveMask(mask, g->GetLocalSide());
    for (const auto& [id, unit] : g->GetUnitStore().Units()) {
        if (!unit || g->IsEnemyUnit(*unit) || unit->GetType() >= kSelTypeCount || unit->hitPoints <= 0) continue;
        if (CanUnitStillAct(*unit, &mask)) return false;
    }
    return true;
}
