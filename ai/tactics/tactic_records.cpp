/*
 * Fills the combat stage's unit and enemy records from live units, turning weapon damage and cargo
 * into fire slots or firepower and taking position, move points and hit points as they stand at
 * that moment.
 */
#include "ai/tactics/tactic_records.h"

#include <algorithm>

#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "model/units/unit.h"

int32_t ai2TacticUnit::Kind() const {
    return resource ? resource->GetKind() : kAiNoKind;
}

int32_t ai2TacticUnit::MovementClass() const {
    return resource ? resource->GetMovementClass() : 0;
}

int32_t ai2TacticUnit::UnitId() const {
    return resource ? resource->GetUnitId() : 0;
}

void ai2ResetTacticUnits(std::vector<ai2TacticUnit>& units, size_t n) {
    units.assign(n, ai2TacticUnit{});
}

int32_t ai2TacticEnemy::Kind() const {
    return unit ? unit->GetKind() : kAiNoKind;
}

ai2TacticUnit ai2MakeTacticUnit(ai2RealUnit& r) {
    constexpr int32_t kCarrierKind = 11;
    ai2TacticUnit u;
    u.resource = &r;
    if (r.GetKind() == kCarrierKind) {
        // A carrier with six aircraft gets four slots of damage 1 and totalDamage 4; the cap keeps
        // the loop inside fireSlotDamage.
        u.totalDamage = u.fireSlotCount = std::min(r.GetCargoCount(), kAiFireSlots);
        for (int32_t k = 0; k < u.fireSlotCount; ++k) u.fireSlotDamage[static_cast<size_t>(k)] = 1;
    } else {
        u.totalDamage = r.GetWD() + r.GetWD2();
        // Damages of 3 and 2 give totalDamage 5 and two slots; with no damage at all the count
        // stays 0.
        u.fireSlotCount = u.totalDamage > 0 ? 1 : 0;
        u.fireSlotDamage[0] = r.GetWD();
        if (r.GetWD2() > 0) {
            u.fireSlotCount = 2;
            u.fireSlotDamage[1] = r.GetWD2();
        }
    }
    u.path[0] = r.GetPosition();
    u.movePoints[0] = r.IsAboard() ? 0 : r.GetMovePoints();
    return u;
}

ai2TacticEnemy ai2MakeTacticEnemy(ai2RealUnit& unit, int32_t width, int32_t height) {
    ai2TacticEnemy e;
    e.unit = &unit;
    e.firepower = unit.GetWD() + unit.GetWD2();
    // Unlike an own carrier's slots, the cargo count is added here without a cap.
    if (unit.GetKind() == 11) e.firepower += unit.GetCargoCount();
    e.hpNow = unit.GetHP();
    e.originGrid.Resize(width, height, kNoPos);
    e.reachGrid.Resize(width, height, kAiUnreached);
    for (XIntGrid& g : e.threatGrids) g.Resize(width, height, 0);
    return e;
}
