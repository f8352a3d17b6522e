// Bases of aircraft and carried units: a base is a country's capital (named by its country UID,
// whose capital object is a unit of that id) or a carrier unit. Capitals have strips 0..2 while
// their airport is open, carriers strips 0..3.
#include <algorithm>

#include "core/base/user_data/log.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/movement_costs.h"
#include "model/links/game_view.h"

namespace {

constexpr int32_t kCapitalStrips = 3;
constexpr int32_t kCarrierStrips = 4;
// CanTransferTo turns an aircraft away once this many units are carried at the capital.
constexpr int32_t kCapitalCapacity = 3;

bool IsStrip(int32_t strip) {
    return strip >= 0 && strip < kCarrierStrips;
}

}  // namespace

bool XGameData::HasAppliedFire(int32_t unitId) const {
    return mainHistory_->HasFireCommand(unitId, -1);
}

// Matches the strip number stored in the carried unit, not its position in the cargo array; the
// first match in slot order wins. Returns 0 when the base is unknown or nobody stands on that
// strip.
int32_t XGameData::FindCargoBySlot(int32_t base, int32_t strip) const {
    const XUnit* carrier = GetUnit(base);
    if (!carrier) return 0;
    for (int slot = 0; slot < kCargoSlots; ++slot) {
        const XUnit* cargo = GetUnit(carrier->GetCargo(slot));
        if (cargo && cargo->strip == strip) return cargo->id;
    }
    return 0;
}

// Translates a cargo slot into the strip its unit stands on. The -1 for a failed look-up lies
// outside the strip range, which is how ChangeBaseByStrip recognises it.
int32_t XGameData::GetCargoStrip(int32_t base, int32_t slot) const {
    const XUnit* carrier = GetUnit(base);
    if (!carrier || slot < 0 || slot >= kCargoSlots) {
        LogError("Plane-unit not found in base[%d], plane[%d]", base, slot);
        return -1;
    }
    const int32_t planeId = carrier->GetCargo(slot);
    const XUnit* plane = GetUnit(planeId);
    if (!plane) {
        LogError("Plane (%d) not found", planeId);
        return -1;
    }
    return plane->strip;
}

// Gives the lowest free strip, or -1 when all are taken or the airport is closed: with strips 0
// and 2 taken the answer is 1. An unknown base or one without cargo gets strip 0 at once, before
// either table is looked at.
int32_t XGameData::FindFreeStrip(int32_t base) const {
    const XUnit* carrier = GetUnit(base);
    if (!carrier || carrier->GetCargoCount() == 0) return 0;
    if (const XCountry* country = countries_->FindByUid(base)) {
        if (country->airportClosed) return -1;
        for (int32_t s = 0; s < kCapitalStrips; ++s) {
            if (country->stripTaken[static_cast<size_t>(s)] == 0) return s;
        }
        return -1;
    }
    for (int32_t s = 0; s < kCarrierStrips; ++s) {
        if (carrier->stripTaken[static_cast<size_t>(s)] == 0) return s;
    }
    return -1;
}

// Moves the unit between the cargo lists, then on the map, and charges it for the flight. Strip
// tables are not touched here; ChangeBaseByStrip updates them before it calls this.
void XGameData::MoveUnitToBase(XUnit& unit, int32_t newBase) {
    const int32_t oldBase = unit.baseId;
    if (XUnit* old = GetUnit(oldBase)) old->RemoveCargoId(unit.id);
    unit.baseId = newBase;
    if (XUnit* base = GetUnit(newBase)) base->AddCargo(unit.id);
    const XPOS to = GetObjectPos(newBase);
    // The unlinking needs the old coordinates, so it has to come before SetPosition overwrites
    // them.
    unit.UnlinkAt(unit.pos.x, unit.pos.y);
    unit.SetPosition(to.x, to.y);
    // A transfer costs the full GetMovePoints(0), floored at zero: 30 left against a cost of 50
    // gives 0, not -20.
    unit.movesLeft = static_cast<int32_t>(
        std::max<int64_t>(0, static_cast<int64_t>(unit.movesLeft) - unit.GetMovePoints(0)));

    // A capital left without aircraft loses its object.
    if (!IsCountryUid(oldBase)) return;
    XUnit* capital = GetUnit(oldBase);
    if (!capital) return;
    // The moved unit has already left this cargo list, so only the aircraft staying behind can
    // keep the capital's object.
    for (int slot = 0; slot < kCargoSlots; ++slot) {
        const XUnit* cargo = GetUnit(capital->GetCargo(slot));
        if (cargo && cargo->GetMoveClass() == kMoveClassAircraft) return;
    }
    // The object is marked through its hit points rather than deleted; ChangeBase and
    // ChangeBaseByStrip set them back to 1 when an aircraft arrives.
    capital->hitPoints = -1;
}

// Moves a unit without strip bookkeeping. The base takes over the unit's side, whereas
// ChangeBaseByStrip gives the base object the side of the capital's owner.
void XGameData::ChangeBase(int32_t newBase, XUnit& unit) {
    if (XUnit* base = GetUnit(newBase)) {
        base->side = unit.side;
        if (base->GetType() == kUnitTypeCapital) base->hitPoints = 1;
    }
    LogDebug("CHANGED BASE: (%d) --%d---> (%d).", unit.baseId, unit.id, newBase);
    MoveUnitToBase(unit, newBase);
}

// Moves the aircraft in a cargo slot of one base to a given strip of another and returns its id.
// All refusals come before the first change, so -1 means that nothing was altered.
int32_t XGameData::ChangeBaseByStrip(int32_t oldBase, int32_t slot, int32_t newBase, int32_t strip,
                                     bool clearSelection) {
    if (oldBase == newBase || oldBase == 0 || newBase == 0) return -1;
    const int32_t strip0 = GetCargoStrip(oldBase, slot);
    // Strip numbers index four-entry tables: anything else read from a command is refused.
    if (!IsStrip(strip0) || !IsStrip(strip)) return -1;

    // The country is tried first because a capital's uid also names a unit: capitals keep their
    // strip table in the country, carriers in the unit.
    if (XCountry* country = countries_->FindByUid(oldBase)) {
        country->stripTaken[static_cast<size_t>(strip0)] = 0;
    } else if (XUnit* carrier = GetUnit(oldBase)) {
        carrier->stripTaken[static_cast<size_t>(strip0)] = 0;
    }

    XUnit* newObject = GetUnit(newBase);
    int32_t baseSide = 0;
    if (XCountry* country = countries_->FindByUid(newBase)) {
        country->stripTaken[static_cast<size_t>(strip)] = 1;
        country->stripMarks[static_cast<size_t>(strip)] = 2;
        baseSide = country->capitalOwnerSide;
    } else if (newObject) {
        newObject->stripTaken[static_cast<size_t>(strip)] = 1;
        newObject->stripState[static_cast<size_t>(strip)] = 2;
        baseSide = newObject->side;
    }
    if (XGameView* view = GetGameView()) view->ClearAirSelection(clearSelection);

    if (newObject) {
        newObject->side = baseSide;
        if (newObject->GetType() == kUnitTypeCapital) newObject->hitPoints = 1;
    }
    // The aircraft still carries its old strip number and is still in the old cargo list; after
    // the lines below this look-up would no longer find it.
    const int32_t planeId = FindCargoBySlot(oldBase, strip0);
    LogDebug("CHANGED BASE: (%d) -> (%d). Plane %d (strip = %d)", oldBase, newBase, planeId, strip);
    if (XUnit* plane = GetUnit(planeId)) {
        plane->strip = strip;
        MoveUnitToBase(*plane, newBase);
    }
    return planeId;
}

bool CanUnitBoard(const XUnit& carrier, const XUnit& unit) {
    if (carrier.GetMoveClass() == kMoveClassAircraft || unit.GetMoveClass() == kMoveClassAircraft)
        return false;
    const bool adjacent = IsAdjacentHex(carrier.pos, unit.pos);
    // This ship is judged by the carrying table of type 10 and by adjacency alone; the side, free
    // slot and move point tests below do not apply to it.
    if (carrier.GetType() == kUnitTypeReinforcementShip)
        return CanUnitTypeCarry(10, unit.GetType()) && adjacent;
    // A carrier that is itself being carried takes nobody aboard, and the passenger needs at least
    // 10 move points.
    return &carrier != &unit && carrier.id != unit.id && carrier.carried == 0 && carrier.type.transport > 0 &&
           carrier.side == unit.side && unit.GetMovePoints(0) > 9 && unit.CanBeCarried() &&
           CanUnitTypeCarry(carrier.GetType(), unit.GetType()) && carrier.HasFreeCargoSlot() && adjacent;
}

// Checks whether an aircraft may move to another base: no fire command of its own, room and the
// same side at the target, both ends free of aura for its flight class, and enough range.
bool XGameData::CanTransferTo(const XUnit* unit, int32_t base) const {
    if (base == 0 || !unit || base == unit->baseId) return false;
    const int32_t airClass = unit->side == 1 ? kMoveClassFlight1 : kMoveClassFlight2;
    if (!grid_->IsFreeOfAura(unit->pos.x, unit->pos.y, airClass)) return false;
    if (HasAppliedFire(unit->id)) return false;

    int32_t baseSide = 0;
    XPOS basePos;
    // A capital is judged by its country's data, so the answer does not depend on whether the
    // capital's object exists at the moment.
    if (const XCountry* country = countries_->FindByUid(base)) {
        if (country->airportClosed || CountCarriedUnits(base) > kCapitalCapacity - 1) return false;
        baseSide = country->capitalOwnerSide;
        basePos = country->capital;
    } else {
        const XUnit* carrier = GetUnit(base);
        if (!carrier || carrier->GetCargoCount() >= carrier->type.transport) return false;
        baseSide = carrier->side;
        basePos = carrier->pos;
    }
    if (baseSide != unit->side) return false;
    if (!grid_->IsFreeOfAura(basePos.x, basePos.y, airClass)) return false;
    // Each hex costs 10 move points, so 60 points reach a base up to 6 hexes away.
    return static_cast<int64_t>(unit->GetMovePoints(0)) >= 10LL * HexDistanceBetween(unit->pos, basePos);
}

bool XGameData::CanBomb(int32_t bomberId, int32_t targetId, bool checkSide) const {
    const XUnit* bomber = GetUnit(bomberId);
    const XUnit* target = GetUnit(targetId);
    if (!bomber || !target) return false;
    const int32_t airClass = bomber->side == 2 ? kMoveClassFlight2 : kMoveClassFlight1;
    if (!grid_->IsFreeOfAura(target->pos.x, target->pos.y, airClass) ||
        !grid_->IsFreeOfAura(bomber->pos.x, bomber->pos.y, airClass) || bomber->GetMovePoints(0) <= 0) {
        return false;
    }
    // These tests concern the choice of target: no unit of the bomber's side, none of the local
    // side outside god mode, and not the target the bomber's recorded fire already names.
    if (checkSide) {
        if ((target->side == GetLocalSide() && !godMode_) || target->side == bomber->side || bomberId == 0 ||
            mainHistory_->FindFire(bomberId, -1) == targetId) {
            return false;
        }
    }
    // The integer division allows one hex per 20 MP: 119 MP reach 5 hexes. God mode lifts this
    // limit but not the aura and move point tests above.
    return bomber->type.MP / 20 >= HexDistanceBetween(bomber->pos, target->pos) || godMode_;
}

int32_t XGameData::CountFiredCargo(int32_t base) const {
    const XUnit* carrier = GetUnit(base);
    if (!carrier) return 0;
    int32_t fired = 0;
    for (int slot = 0; slot < kCargoSlots; ++slot) {
        const int32_t cargo = carrier->GetCargo(slot);
        // A zero entry is an empty cargo slot, so it is skipped before the history is asked.
        if (cargo != 0 && HasAppliedFire(cargo)) ++fired;
    }
    return fired;
}
