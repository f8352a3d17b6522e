/*
 * Builds, for each unit kind, a cost field that leads to a target, and rates resources by how soon
 * they can reach it. Evaluate starts from the enemies and hexes of the target, or from the
 * country's land when it has none. ApproachCosts then searches on foot and with two carrier kinds,
 * leaving three grids in the board's scratch that BlendInto must merge before the next kind
 * overwrites them. The ratings read the approach hexes collected on the way, so Evaluate has to
 * come first.
 */
#include "ai/plans/target.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/situation.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/base/turn_discount.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"

namespace {

constexpr int32_t kTargetLandCarrier = 6;
constexpr int32_t kTargetSeaCarrier = 8;

// Move points as a divisor: a kind that cannot move counts raw costs.
double TargetPoints(int32_t kind) {
    return std::max(1, ai2KindMovePoints(kind));
}

}  // namespace

int32_t ai2BlendTargetCell(int32_t f, int32_t v6, int32_t v8, int32_t kind) {
    // Costs become turns before they are compared, and either way by carrier is charged one extra
    // turn: at 4 move points f = 8 counts as 2 turns, but v8 = 8 as 3. v8 is divided by the kind's
    // own points because its search ran with those, while v6 was searched with the points of kind
    // 6.
    const double x0 = ai2TurnDiscount(f / TargetPoints(kind));
    const double w = std::max(ai2TurnDiscount(v6 / TargetPoints(kTargetLandCarrier) + 1.0), ai2TurnDiscount(v8 / TargetPoints(kind) + 1.0));
    // If the direct way has the better discount the carriers are ignored; otherwise the result
    // lies between the two discounts, moved toward w by d, and is turned back into a cost.
    const double d = x0 > w ? 0.0 : ai2BlendWeightB(w);
    return ai2TurnsToCell(ai2TurnsForDiscount(x0 * (1.0 - d) + w * d), ai2KindMovePoints(kind));
}

ai2Target::ai2Target(ai2PlanBoard& board, XCountry& country) : ai2GenericPlan(board), country_(country) {}

ai2Target::~ai2Target() {
    // Done in the destructor body, while the target's own members still exist.
    ReleaseAllResources();
}

double ai2Target::GetEnemyStrength() const {
    // Every listed hex adds 0.1, so ten area hexes and five enemy hexes add 1.5 even if no enemy
    // unit is there.
    return enemyStrength + reserve + 0.1 * static_cast<double>(areaHexes.size() + enemyHexes.size());
}

const ai2Grid* ai2Target::GetTargetGrid(const ai2Resource& resource) {
    const ai2GenericUnit* unit = resource.AsGenericUnit();
    return GetKindEntry(unit ? unit->GetKind() : 1);
}

const ai2Grid* ai2Target::GetKindEntry(int32_t kind) const {
    // Shared by all targets, so that a kind out of range, or a call before Evaluate, gets an empty
    // grid rather than null.
    static const ai2Grid kEmpty;
    if (kind < 0 || static_cast<size_t>(kind) >= kindGrids.size()) return &kEmpty;
    return &kindGrids[static_cast<size_t>(kind)];
}

void ai2Target::Evaluate(const XByteGrid& mask) {
    reachMasks.resize(kAiKindCount);
    approachHexes.resize(kAiKindCount);
    kindGrids.resize(kAiKindCount);
    if (!enemyUnits.empty() || !areaHexes.empty() || !enemyHexes.empty()) {
        // Kinds that neither fight on land nor carry get a field of the map's size that leads
        // nowhere, so that every reader finds a cell for every hex.
        for (int32_t k = 0; k < kAiKindCount; ++k) {
            if (ai2KindIsLand(k) || ai2KindTransport(k) > 0) {
                PrepareKind(k, mask);
            } else {
                ai2SizeToMap(kindGrids[static_cast<size_t>(k)], board_.game.GetGrid(), 0);
            }
        }
    } else {
        // With no enemy unit and no hex to go for, the country's land itself becomes the goal.
        PrepareCountryKinds(mask);
    }
}

void ai2Target::PrepareKind(int32_t kind, const XByteGrid& mask) {
    XHexGrid& grid = board_.game.GetGrid();
    XByteGrid& marks = reachMasks[static_cast<size_t>(kind)];
    XPosList& approach = approachHexes[static_cast<size_t>(kind)];
    ai2SizeToMap(marks, grid, 0);
    approach.clear();
    const int32_t moveClass = ai2KindMovementClass(kind);
    // Accepts a hex once, however many enemies have it in range, and only if the kind can enter
    // it. The accepted hexes are the goals of the cost search and are later rated by RateKindAt.
    auto take = [&](XPOS p) {
        if (!grid.IsValidPos(p) || marks.At(p) || !ai2CanEnter(grid, p, moveClass)) return;
        marks.At(p) = 1;
        approach.push_back(p);
    };
    XPosList around;
    const int32_t range = ai2KindWR(kind);
    for (const ai2RealUnit* u : enemyUnits) {
        around.clear();
        ai2CollectRangeHexes(grid, board_.situation, u->GetPosition(), range, around);
        for (XPOS p : around) take(p);
    }
    for (XPOS hex : enemyHexes) {
        around.clear();
        ai2CollectRangeHexes(grid, board_.situation, hex, range, around);
        for (XPOS p : around) take(p);
    }
    // Area hexes are goals themselves and are not widened by the firing range, unlike the enemy
    // units and hexes above.
    for (XPOS p : areaHexes) take(p);
    ApproachCosts(kind, &approach, nullptr, mask);
    BlendInto(kind);
}

void ai2Target::PrepareCountryKinds(const XByteGrid& mask) {
    XHexGrid& grid = board_.game.GetGrid();
    const XDoubleGrid pressure = board_.situation.GetOpponentPressure();
    // The logarithm flattens large pressures, and the added 1 makes a pressure of 0 give level 0.
    auto level = [&](XPOS p) { return pressure.Contains(p.x, p.y) ? std::log(pressure.At(p) + 1.0) : 0.0; };
    // The steepest rise of the opponent's pressure across the country's edge scales the seeds.
    double g = kAiEpsilon;
    for (XPOS h : country_.landHexes) {
        for (int dir = 0; dir < 6; ++dir) {
            const XPOS o = GetHexNeighbourOffset(dir);
            const XPOS n{h.x + o.x, h.y + o.y};
            if (n.x < 1 || n.y < 1 || n.x >= grid.GetWidth() || n.y >= grid.GetHeight()) continue;
            g = std::max(g, level(h) - level(n));
        }
    }
    XIntGrid& seeds = board_.scratch.seeds;
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        ai2Grid& out = kindGrids[static_cast<size_t>(k)];
        if (!ai2KindIsLand(k) && k != kTargetLandCarrier) {
            ai2SizeToMap(out, grid, 0);
            continue;
        }
        ai2SizeToMap(seeds, grid, kAiUnreached);
        const int32_t moveClass = ai2KindMovementClass(k);
        for (XPOS h : country_.landHexes)
            if (ai2CanEnter(grid, h, moveClass)) seeds.At(h) = static_cast<int32_t>(level(h) * 5.0 / g);
        ApproachCosts(k, nullptr, &seeds, mask);
        BlendInto(k);
    }
}

// Exactly one of starts and seeds is expected: starts is used when given, otherwise seeds is
// dereferenced without a test. The results go to cost[0] for the direct way, cost[1] for kind 6
// and cost[2] for the kind's own way with water crossings.
void ai2Target::ApproachCosts(int32_t kind, const XPosList* starts, const XIntGrid* seeds, const XByteGrid& mask) {
    XHexGrid& grid = board_.game.GetGrid();
    XIntGrid* costs = board_.scratch.cost;
    auto search = [&](XIntGrid& out, int32_t moveClass, int32_t points, int32_t waterCost) {
        if (starts) {
            grid.ComputeCostMap(out, moveClass, XPosSpan(starts->data(), starts->size()), points, kAiUnreached, true,
                                &mask, waterCost);
        } else {
            grid.ComputeCostMap2(out, moveClass, *seeds, points, kAiUnreached, true, &mask, waterCost);
        }
    };
    const int32_t moveClass = ai2KindMovementClass(kind);
    const int32_t points = ai2KindMovePoints(kind);
    search(costs[0], moveClass, points, kAiUnreached);
    if (board_.policy.IsKindUnavailable(kTargetLandCarrier, true)) {
        // A carrier that is unavailable still needs a full grid, because BlendInto reads all three
        // at every hex.
        ai2SizeToMap(costs[1], grid, kAiUnreached);
    } else {
        search(costs[1], ai2KindMovementClass(kTargetLandCarrier), ai2KindMovePoints(kTargetLandCarrier), kAiUnreached);
    }
    if (board_.policy.IsKindUnavailable(kTargetSeaCarrier, true)) {
        ai2SizeToMap(costs[2], grid, kAiUnreached);
    } else {
        // Scales a step of 10 from the move points of kind 8 to those of the moving kind, so that
        // water uses the same part of a turn. With 6 points against 12 it is 60 / 12 + 1 = 6. The
        // added 1 keeps water from costing nothing when the division gives 0.
        const int32_t water = 10 * points / std::max(1, ai2KindMovePoints(kTargetSeaCarrier)) + 1;
        search(costs[2], moveClass, points, water);
    }
}

void ai2Target::BlendInto(int32_t kind) {
    const XHexGrid& grid = board_.game.GetGrid();
    ai2Grid& out = kindGrids[static_cast<size_t>(kind)];
    // Only cells of equal column and row parity are hexes, and the loop visits just those; the
    // rest keep the unreached cost.
    ai2SizeToMap(out, grid, kAiUnreached);
    const XIntGrid* costs = board_.scratch.cost;
    for (int32_t y = 0; y < grid.GetHeight(); ++y)
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2)
            out.At(x, y) = ai2BlendTargetCell(costs[0].At(x, y), costs[1].At(x, y), costs[2].At(x, y), kind);
}

double ai2Target::RateKindAt(int32_t kind, const XDoubleGrid& turns) const {
    // Stands for out of reach and remains when no approach hex qualifies, or before Evaluate has
    // filled the lists.
    double x = 1000.0;
    if (kind >= 0 && static_cast<size_t>(kind) < approachHexes.size()) {
        const XHexGrid& grid = board_.game.GetGrid();
        const XIntGrid& targeted = board_.situation.GetTargetCountries(true);
        for (XPOS h : approachHexes[static_cast<size_t>(kind)]) {
            // A hex in another country that is marked as targeted does not count for this target;
            // hexes in countries that are not marked do.
            if (targeted.Contains(h.x, h.y) && targeted.At(h) != 0 && grid.GetCountryIdAt(h) != country_.id) continue;
            if (turns.Contains(h.x, h.y)) x = std::min(x, turns.At(h));
        }
    }
    return ai2TurnDiscount(x);
}

double ai2Target::RateResourceFor(const ai2Resource& resource) const {
    const ai2Situation& s = board_.situation;
    if (const ai2GenericUnit* unit = resource.AsGenericUnit()) {
        const int32_t kind = unit->GetKind();
        const double a = RateKindAt(kind, s.GetUnitReachTurns(unit, false));
        const double b = RateKindAt(kind, s.GetUnitReachTurns(unit, true));
        // m is the part of a in the mix: a = 0.4, b = 0.8 and m = 0.25 give 0.75 * 0.8 + 0.25 *
        // 0.4 = 0.7, then times weight. For a unit that is aboard only a counts.
        const double m = unit->IsAboard() ? 1.0 : ai2BlendWeightA(a);
        return ((1.0 - m) * b + m * a) * weight;
    }
    if (const ai2MoneyResource* money = resource.AsMoneyResource()) {
        const int32_t id = money->GetCountry() ? money->GetCountry()->id : 0;
        // Money is rated as if it were a unit of kind 1 starting from its country, with 0 as the
        // id when it has none.
        const double a = RateKindAt(1, s.GetOwnCountryReach(id, false, 1));
        const double b = RateKindAt(1, s.GetOwnCountryReach(id, true, 1));
        const double m = ai2BlendWeightA(a);
        return ((1.0 - m) * b + m * a) * weight;
    }
    return 0.0;
}
