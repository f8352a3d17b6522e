/*
 * Chooses which enemy each firing unit shoots at and writes the choice into the unit records. The
 * Allocate methods share one path: Prepare turns units and enemies into shooter and target tables,
 * a Reach method records who may fire at whom, Solve assigns the shots and WriteBack stores them.
 * Prepare has to come first because it empties the tables, clears the mode flags and sizes the
 * reach data. Shooters and targets refer to the caller's vectors by index, so these must not be
 * reordered before WriteBack. Aim and TakeBack keep a target's hpLeft in step with the shots on
 * it; below zero means overkill.
 */
#include "ai/tactics/fire/tactic_fire.h"

#include <algorithm>

#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_rings.h"
#include "model/units/unit.h"

namespace {

constexpr int32_t kFireAirKind = 12;
constexpr int32_t kFireCarrierKind = 11;
constexpr int32_t kFireDecoyKind = 14;
// Marks a hex out of fire in ReachByMovement's grid, where 0 means it can be hit.
constexpr int32_t kFireNotFireable = 0x01010101;

// A resource without a unit counts as side 0, which FireClass treats like any side other than 2.
int32_t FireSideOf(const ai2RealUnit& unit) {
    return unit.GetUnit() ? unit.GetUnit()->side : 0;
}

}  // namespace

ai2TacticFire::ai2TacticFire(XGameData& game, std::vector<ai2CountryPlanWorth> countryPlans)
    : game_(game), countryPlans_(std::move(countryPlans)) {}

ai2TacticFire::~ai2TacticFire() = default;

// Movement class 4 and the carrier kind become class 5 for side 2 and 6 for the others, the two
// classes PassesAura tests. The unit's resource must not be null; Prepare makes no shooter without
// one.
int32_t ai2TacticFire::FireClass(const ai2TacticUnit& unit) const {
    int32_t mc = unit.MovementClass();
    if (mc == 4 || unit.Kind() == kFireCarrierKind) mc = FireSideOf(*unit.resource) == 2 ? 5 : 6;
    return mc;
}

// Asked for the shooter's hex and for the target's; classes other than 5 and 6 pass without a look
// at the grid.
bool ai2TacticFire::PassesAura(int32_t fireClass, int32_t col, int32_t row) const {
    if (fireClass != 5 && fireClass != 6) return true;
    return game_.GetGrid().IsFreeOfAura(col, row, fireClass);
}

// Step 3 reads the code of step 2, and step 0 reads its own. A boarding unit may fire only with
// pairingRole 1 and a carrier that is itself among the units. Prepare tests the code of the
// current step as well, so both have to allow the fire.
bool ai2TacticFire::StepCodeLetsFire(const ai2TacticUnit& unit) const {
    // The code of the step before the current one, as the fire rules have always read it.
    const int32_t code = unit.CodeAt(std::max(unit.currentStep - 1, 0));
    if (code == kCodeNoFire) return false;
    if (code != kCodeBoard) return true;
    if (unit.pairingRole != 1 || unit.carrier == nullptr) return false;
    for (const ai2TacticUnit& other : *units_) {
        if (other.resource == unit.carrier) return true;
    }
    return false;
}

// Rebuilds both tables from the records and leaves the reach empty. controlTest_ and defenceMode_
// are cleared here, so a caller that wants them must set them afterwards.
void ai2TacticFire::Prepare(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                            bool airAllowed, bool previousKillBonus, bool perSlot, bool replan) {
    units_ = &units;
    enemies_ = &enemies;
    controlTest_ = 0;
    defenceMode_ = 0;
    shooters_.clear();
    targets_.clear();
    const XHexGrid& grid = game_.GetGrid();

    for (size_t u = 0; u < units.size(); ++u) {
        const ai2TacticUnit& rec = units[u];
        if (rec.resource == nullptr || rec.fireSlotCount == 0) continue;
        const int32_t kind = rec.Kind();
        if (kind == kFireAirKind) {
            // Units of the air kind take part only when the caller allows it and they have not
            // left step 0; path[0] is read, so their path must not be empty.
            if (!airAllowed || rec.currentStep != 0) continue;
            if (!grid.IsFreeForSide(rec.path[0].x, rec.path[0].y, FireSideOf(*rec.resource))) continue;
        }
        const int32_t code = rec.CodeAt(rec.currentStep);
        if (code == kCodeBoard || code == kCodeNoFire) continue;
        ai2FireShooter base;
        base.unit = static_cast<int32_t>(u);
        base.col = rec.Hex().x;
        base.row = rec.Hex().y;
        base.minRange = rec.resource->GetMinWR();
        base.maxRange = rec.resource->GetWR();
        base.movementClass = rec.MovementClass();
        // Without move points ReachByMovement lets the unit fire from its own hex alone.
        base.movePoints = kind == kFireAirKind ? 0 : rec.resource->GetMovePoints();
        const auto add = [&](int32_t damage, int32_t slot) {
            ai2FireShooter s = base;
            // A shooter without damage stays in the table, but WriteBack gives it no target.
            s.damage = std::max(damage, 0);
            s.slot = slot;
            shooters_.push_back(s);
        };
        if (perSlot) {
            const int32_t count = std::clamp(rec.fireSlotCount, 0, kAiFireSlots);
            // Order matters because ForceSingleTargets and Harass serve shooters by index. For
            // these two kinds, 3 slots enter as 2, 1, 0.
            const bool lastFirst = kind == 19 || kind == 20;
            for (int32_t i = 0; i < count; ++i) {
                const int32_t k = lastFirst ? count - 1 - i : i;
                // Slots marked 1 are already used and make no shooter.
                if (rec.fireSlotUsed[k] != 1) add(rec.fireSlotDamage[k], k);
            }
        } else {
            add(rec.totalDamage, 0);
        }
    }

    // Enemies beyond kMaxTargets are left out in list order, whatever their value.
    for (size_t i = 0; i < enemies.size() && targets_.size() < static_cast<size_t>(kMaxTargets); ++i) {
        const ai2TacticEnemy& e = enemies[i];
        if (e.unit == nullptr || e.unit->IsAboard() || e.Kind() == kFireAirKind) continue;
        ai2FireTarget t;
        const XPOS at = e.unit->GetPosition();
        t.col = at.x;
        t.row = at.y;
        t.enemy = static_cast<int32_t>(i);
        // hpLeft moves with each shot; startHp stays as the measure for the worth of partial
        // damage in Search.
        t.hpLeft = t.startHp = e.unit->GetHP();
        t.maxHp = e.unit->GetTypeHP();
        t.value = e.unit->GetValue();
        // Value 20, firepower 6 and a base of 1 give 3 + 3 + 1 = 7.
        t.killBonus = t.value * 0.15 + e.firepower * 0.5 + e.killBonusBase;
        if (e.Kind() == kFireDecoyKind) {
            t.value /= 3.0;
            t.killBonus = e.killBonusBase + 2.0;
        }
        // Comes after killBonus is set, so a transport's bonus is still based on its full value.
        if (ai2KindIsTransport(e.Kind())) t.value *= 0.5;
        t.value *= e.valueFactor;
        t.killBonus *= e.valueFactor;
        // An enemy the last written fire would have destroyed gets a higher bonus, which draws a
        // new plan to the same kills. In the example above it rises from 7 to 3 + 20 + 7 = 30, and
        // previousKillBonus then makes it 45.
        if (replan && e.hpAfterFire < 1) t.killBonus = e.firepower * 0.5 + t.value + t.killBonus;
        if (previousKillBonus && e.hpAfterFire < 1) t.killBonus *= 1.5;
        t.country = grid.IsValidHex(t.col, t.row) ? grid.GetCountryId(t.col, t.row) : -1;
        targets_.push_back(t);
    }

    // Carried enemies add to their carrier's worth.
    for (const ai2TacticEnemy& e : enemies) {
        if (e.unit == nullptr || !e.unit->IsAboard()) continue;
        for (ai2FireTarget& t : targets_) {
            const ai2RealUnit& carrier = *enemies[static_cast<size_t>(t.enemy)].unit;
            if (carrier.GetUnitId() != e.unit->GetBaseId()) continue;
            const double worth = carrier.GetValue();
            // A damaged carrier gains less: with 5 of 10 hit points left, wear is 0.15 and 0.85 of
            // the share is added. maxHp 0 counts as no wear.
            const double wear = t.maxHp > 0 ? 0.3 * (t.maxHp - t.hpLeft) / t.maxHp : 0.0;
            t.value += worth * (1.0 - wear) * 0.1;
            t.killBonus += worth * 0.9;
            break;
        }
    }

    allowed_.assign(targets_.size(), 1);
    // Sized from the finished tables; adding a shooter or target after this would break the
    // indexing in Permit.
    reach_.assign(targets_.size() * shooters_.size(), 0);
    reachLists_.assign(shooters_.size(), {});
}

// Stores the pair twice: reach_ for testing a single pair, reachLists_ for walking a shooter's
// targets. With 10 shooters, target 2 and shooter 3 use cell 23. Call it once per pair, or the
// target is listed twice.
void ai2TacticFire::Permit(int32_t shooter, int32_t target) {
    reach_[static_cast<size_t>(target) * shooters_.size() + static_cast<size_t>(shooter)] = 1;
    reachLists_[static_cast<size_t>(shooter)].push_back(target);
}

// Does not release an earlier target. The shooter must have none, or the old target keeps the
// damage; callers use TakeBack first.
void ai2TacticFire::Aim(int32_t shooter, int32_t target) {
    ai2FireShooter& s = shooters_[static_cast<size_t>(shooter)];
    s.target = target;
    targets_[static_cast<size_t>(target)].hpLeft -= s.damage;
}

// Does nothing for a shooter without a target and leaves its committed flag as it is.
void ai2TacticFire::TakeBack(int32_t shooter) {
    ai2FireShooter& s = shooters_[static_cast<size_t>(shooter)];
    if (s.target < 0) return;
    targets_[static_cast<size_t>(s.target)].hpLeft += s.damage;
    s.target = -1;
}

// Permits targets between minRange and maxRange, both included, measured from the hex where the
// unit stands.
void ai2TacticFire::ReachByDistance(bool tactical) {
    for (size_t si = 0; si < shooters_.size(); ++si) {
        ai2FireShooter& s = shooters_[si];
        const ai2TacticUnit& rec = (*units_)[static_cast<size_t>(s.unit)];
        const int32_t mc = FireClass(rec);
        if (!PassesAura(mc, s.col, s.row)) continue;
        const bool fires = StepCodeLetsFire(rec);
        for (size_t ti = 0; ti < targets_.size(); ++ti) {
            const ai2FireTarget& t = targets_[ti];
            if (!PassesAura(mc, t.col, t.row)) continue;
            // The target recorded in the unit is aimed at straight away, so the solve starts from
            // the earlier plan instead of from nothing.
            if (t.enemy == rec.fireTarget && (!tactical || s.target < 0)) {
                Aim(static_cast<int32_t>(si), static_cast<int32_t>(ti));
            }
            const int32_t d = HexDistance(s.col, s.row, t.col, t.row);
            if (fires && s.minRange <= d && d <= s.maxRange) {
                Permit(static_cast<int32_t>(si), static_cast<int32_t>(ti));
            }
        }
    }
}

// Takes the pairs from a matrix with one row per enemy and one column per unit: with rowLength 8,
// enemy 2 and unit 5 are at 21. Range is not tested here.
void ai2TacticFire::ReachByMatrix(const std::vector<uint8_t>& pairs, int32_t rowLength) {
    for (size_t si = 0; si < shooters_.size(); ++si) {
        const ai2FireShooter& s = shooters_[si];
        const ai2TacticUnit& rec = (*units_)[static_cast<size_t>(s.unit)];
        const int32_t mc = FireClass(rec);
        // The carrier kind is excused from the aura test on its own hex, but not on the target's.
        if (rec.Kind() != kFireCarrierKind && !PassesAura(mc, s.col, s.row)) continue;
        const bool fires = StepCodeLetsFire(rec);
        for (size_t ti = 0; ti < targets_.size(); ++ti) {
            const ai2FireTarget& t = targets_[ti];
            if (!fires || !PassesAura(mc, t.col, t.row)) continue;
            // A matrix too small for the tables permits nothing beyond its end.
            const size_t at = static_cast<size_t>(t.enemy) * static_cast<size_t>(std::max(rowLength, 0)) +
                              static_cast<size_t>(s.unit);
            // Without the column test unit 9 in rows of 8 would read 2 * 8 + 9 = 25, which is
            // enemy 3 and unit 1.
            if (s.unit >= rowLength || at >= pairs.size() || pairs[at] == 0) continue;
            Permit(static_cast<int32_t>(si), static_cast<int32_t>(ti));
        }
    }
}

// Permits targets the unit could hit from any hex it can move to. For each shooter it marks the
// hexes within range of its firing hexes, looks up the targets among them and wipes the marks.
void ai2TacticFire::ReachByMovement(const XByteGrid* mask) {
    XHexGrid& grid = game_.GetGrid();
    XIntGrid fireable(grid.GetWidth(), grid.GetHeight(), kFireNotFireable);
    XPosList offsets, firing, marked;
    for (size_t si = 0; si < shooters_.size(); ++si) {
        const ai2FireShooter& s = shooters_[si];
        const ai2TacticUnit& rec = (*units_)[static_cast<size_t>(s.unit)];
        const int32_t mc = FireClass(rec);
        const XPOS from{s.col, s.row};
        firing.clear();
        if (s.movePoints > 0) {
            XPosList reached;
            grid.ComputeReachableList(reached, s.movementClass, XPosSpan(&from, 1), s.movePoints,
                                      s.movePoints, false, mask, true, false);
            for (const XPOS& p : reached) {
                // Hexes where the aura forbids fire are dropped, though the unit could move there.
                if (PassesAura(mc, p.x, p.y)) firing.push_back(p);
            }
        } else {
            firing.push_back(from);
        }
        offsets.clear();
        // The ring is collected once around (0, 0) and shifted to each firing hex.
        CollectHexRing(XPOS{0, 0}, s.minRange, s.maxRange, offsets);
        for (const XPOS& p : firing) {
            for (const XPOS& o : offsets) {
                const XPOS h{p.x + o.x, p.y + o.y};
                // Firing hexes overlap; skipping a hex already at 0 keeps it in marked just once.
                if (!grid.IsValidPos(h) || fireable.At(h) == 0) continue;
                fireable.At(h) = 0;
                marked.push_back(h);
            }
        }
        const bool fires = StepCodeLetsFire(rec);
        for (size_t ti = 0; ti < targets_.size() && fires; ++ti) {
            const ai2FireTarget& t = targets_[ti];
            if (!PassesAura(mc, t.col, t.row)) continue;
            if (!grid.IsValidHex(t.col, t.row) || fireable.At(t.col, t.row) != 0) continue;
            Permit(static_cast<int32_t>(si), static_cast<int32_t>(ti));
        }
        // Puts back only the touched cells instead of refilling the grid. It must run even when
        // the unit may not fire, or the next shooter would inherit the marks.
        for (const XPOS& h : marked) fireable.At(h) = kFireNotFireable;
        marked.clear();
    }
}

// field: 0 fireTarget, 1 evalFireTarget (per-slot mode writes fireSlotTarget).
void ai2TacticFire::WriteBack(bool perSlot, int32_t field) {
    // Only the real allocation updates hpAfterFire; the evaluation field leaves the enemies as
    // they are.
    const bool counts = field == 0;
    if (counts) {
        for (ai2TacticEnemy& e : *enemies_) e.hpAfterFire = e.hpNow;
    }
    for (ai2FireShooter& s : shooters_) {
        ai2TacticUnit& rec = (*units_)[static_cast<size_t>(s.unit)];
        const int32_t enemy =
            (s.damage == 0 || s.target < 0) ? -1 : targets_[static_cast<size_t>(s.target)].enemy;
        if (perSlot) {
            rec.fireSlotTarget[static_cast<size_t>(s.slot)] = enemy;
        } else if (field == 0) {
            rec.fireTarget = enemy;
        } else {
            rec.evalFireTarget = enemy;
        }
        // Several shots add up and may push this below 0; Prepare reads anything under 1 as
        // destroyed.
        if (counts && enemy >= 0) (*enemies_)[static_cast<size_t>(enemy)].hpAfterFire -= s.damage;
    }
}

void ai2TacticFire::PrepareTactical(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                                    bool perSlot, bool replan) {
    Prepare(units, enemies, true, true, perSlot, replan);
    controlTest_ = 1;
    ReachByDistance(true);
    for (size_t si = 0; si < shooters_.size(); ++si) {
        ai2FireShooter& s = shooters_[si];
        if (s.target < 0) continue;
        const ai2FireTarget& t = targets_[static_cast<size_t>(s.target)];
        // An earlier shot is kept only if its target dies with it and would survive without it. At
        // -4 from shots of 5 and 3, the 5 stays (1 would be left) and the 3 goes back, leaving -1.
        // A replan takes back all of them.
        if (replan || t.hpLeft > 0 || t.hpLeft + s.damage <= 0) TakeBack(static_cast<int32_t>(si));
    }
}

void ai2TacticFire::AllocateTactical(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                                     int32_t nodeLimit, bool perSlot, bool replan) {
    PrepareTactical(units, enemies, perSlot, replan);
    nodeLimit_ = nodeLimit;
    Solve();
    WriteBack(perSlot, 0);
}

// Allocates fire against flagged attackers: defence mode skips the country stage and the
// harassing, and destroys a group whole or not at all.
void ai2TacticFire::AllocateForBase(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                                    std::vector<uint8_t> attackerFlags, int32_t nodeLimit) {
    Prepare(units, enemies, true, true, false, false);
    for (ai2FireTarget& t : targets_) {
        const auto e = static_cast<size_t>(t.enemy);
        // Enemies past the end of the flags are not allowed. MarkKillable then never marks them,
        // so they join no group.
        allowed_[static_cast<size_t>(&t - targets_.data())] = e < attackerFlags.size() ? attackerFlags[e] : 0;
    }
    controlTest_ = 1;
    defenceMode_ = 1;
    ReachByDistance(false);
    nodeLimit_ = nodeLimit;
    Solve();
    for (size_t si = 0; si < shooters_.size(); ++si) {
        const ai2FireShooter& s = shooters_[si];
        if (s.target < 0 || (*units_)[static_cast<size_t>(s.unit)].Kind() != kFireAirKind) continue;
        // Aircraft keep a shot only if its target is destroyed; other units may keep one that
        // merely damages.
        if (targets_[static_cast<size_t>(s.target)].hpLeft > 0) TakeBack(static_cast<int32_t>(si));
    }
    WriteBack(false, 0);
}

void ai2TacticFire::AllocateAllowed(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                                    const std::vector<uint8_t>& pairs, int32_t rowLength, int32_t nodeLimit) {
    // Cleared for all units, because WriteBack reaches only those that got a shooter.
    for (ai2TacticUnit& u : units) u.fireTarget = u.evalFireTarget = -1;
    Prepare(units, enemies, false, false, false, false);
    ReachByMatrix(pairs, rowLength);
    nodeLimit_ = nodeLimit;
    Solve();
    WriteBack(false, 1);
}

void ai2TacticFire::AllocateFromReach(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                                      const XByteGrid* mask, int32_t nodeLimit) {
    for (ai2TacticUnit& u : units) u.fireTarget = u.evalFireTarget = -1;
    Prepare(units, enemies, false, false, false, false);
    ReachByMovement(mask);
    // Solve does not set the limit itself, so each caller has to do it first.
    nodeLimit_ = nodeLimit;
    Solve();
    WriteBack(false, 1);
}
