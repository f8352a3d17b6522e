// A country plan's directions for the tactics: per unit kind a field over the map of how far each
// hex is from being useful to the country, and the split of the country into targets with the
// plan's own resources handed to them by a greedy assignment with regret.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/situation.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/base/turn_discount.h"
#include "ai/plans/country_plan.h"
#include "ai/plans/unit_grouping.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"

namespace {

// The kind whose movement class, move points and danger costs stand for land transport in the
// searches below.
constexpr int32_t kEvalLandCarrier = 6;
// Only this kind's move points and danger costs are used: the sea search keeps the movement class
// of the kind being carried.
constexpr int32_t kEvalSeaCarrier = 8;

// At least 1, because the result is used as a divisor.
double EvalPoints(int32_t kind) {
    return std::max(1, ai2KindMovePoints(kind));
}

}  // namespace

// Fills the kind's field from six cost maps: even scratch grids lead to the first hex set, odd
// ones to the second, by walking, by land carrier and by sea. Each cost becomes a discount, the
// routes are merged per set, the sets are mixed by blend, and the result is turned back into turns
// for the cell.
void ai2Plan::KindGridOf(int32_t kind, const XByteGrid& mask) {
    XHexGrid& grid = board_.game.GetGrid();
    ai2Grid& out = kindGrids[static_cast<size_t>(kind)];
    // A kind that is neither land nor the land carrier gets a field of zeros, and no search is run
    // for it.
    if (!ai2KindIsLand(kind) && kind != kEvalLandCarrier) {
        out.Fill(0);
        return;
    }
    const std::vector<XIntGrid>& danger = board_.situation.GetDangerCosts();
    auto dangerOf = [&](int32_t k) -> const XIntGrid* {
        if (static_cast<size_t>(k) >= danger.size()) return nullptr;
        const XIntGrid& d = danger[static_cast<size_t>(k)];
        return d.HasSize(grid.GetWidth(), grid.GetHeight()) ? &d : nullptr;
    };
    XIntGrid* s = board_.scratch.cost;
    const XPosList& first = FirstSet(kind, true);
    const XPosList& second = SecondSet(kind, true);
    auto search = [&](XIntGrid& to, const XPosList& from, int32_t moveClass, int32_t points, int32_t water,
                      int32_t dangerKind) {
        grid.ComputeCostMap(to, moveClass, XPosSpan(from.data(), from.size()), points, kAiUnreached, true, &mask,
                            water, dangerOf(dangerKind));
    };
    const int32_t moveClass = ai2KindMovementClass(kind);
    const int32_t points = ai2KindMovePoints(kind);
    search(s[0], first, moveClass, points, kAiUnreached, kind);
    search(s[1], second, moveClass, points, kAiUnreached, kind);
    // The scratch grids still hold the costs of the kind handled before, so an unavailable carrier
    // must overwrite its two grids with kAiUnreached rather than skip them.
    if (board_.policy.IsKindUnavailable(kEvalLandCarrier, true)) {
        ai2SizeToMap(s[2], grid, kAiUnreached);
        ai2SizeToMap(s[3], grid, kAiUnreached);
    } else {
        const int32_t carrierClass = ai2KindMovementClass(kEvalLandCarrier);
        const int32_t carrierPoints = ai2KindMovePoints(kEvalLandCarrier);
        search(s[2], first, carrierClass, carrierPoints, kAiUnreached, kEvalLandCarrier);
        search(s[3], second, carrierClass, carrierPoints, kAiUnreached, kEvalLandCarrier);
    }
    if (board_.policy.IsKindUnavailable(kEvalSeaCarrier, true)) {
        ai2SizeToMap(s[4], grid, kAiUnreached);
        ai2SizeToMap(s[5], grid, kAiUnreached);
    } else {
        // The price of a water hex is scaled into the carried kind's own points, because the total
        // is later divided by that kind's points. With 6 points for the kind and 12 for the
        // carrier it is 10 * 6 / 12 + 1 = 6. The division is in whole numbers.
        const int32_t water = 10 * points / std::max(1, ai2KindMovePoints(kEvalSeaCarrier)) + 1;
        search(s[4], first, moveClass, points, water, kEvalSeaCarrier);
        search(s[5], second, moveClass, points, water, kEvalSeaCarrier);
    }
    const double mp = EvalPoints(kind);
    const double mp6 = EvalPoints(kEvalLandCarrier);
    // Both carried routes cost one extra turn, and the better of them is mixed with walking by the
    // weight h. If the walking discount already exceeds h, carrying is ignored. For example,
    // walking 0.2, carrying 0.8 and h 0.5 give 0.2 * 0.5 + 0.5 * 0.8 = 0.5, while walking 0.6 with
    // the same h stays 0.6.
    auto approach = [&](int32_t walk, int32_t land, int32_t sea) {
        const double d1 = ai2TurnDiscountUrgent(walk / mp, balance);
        const double d3 = ai2TurnDiscountUrgent(land / mp6 + 1.0, balance);
        const double d5 = ai2TurnDiscountUrgent(sea / mp + 1.0, balance);
        const double dmax = std::max(d3, d5);
        double h = ai2BlendWeightB(dmax);
        if (d1 > h) h = 0.0;
        return d1 * (1.0 - h) + h * dmax;
    };
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        // Only cells whose x and y are both even or both odd are visited, so row 3 starts at x = 1
        // and goes on to 3 and 5.
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) {
            const double d = approach(s[0].At(x, y), s[2].At(x, y), s[4].At(x, y));
            const double a = approach(s[1].At(x, y), s[3].At(x, y), s[5].At(x, y));
            // The two sets are averaged as discounts, not as turns, and only then converted back.
            // A blend of 1 looks at the first set alone, 0 at the second alone.
            const double turns = ai2TurnsForDiscountUrgent((1.0 - blend) * a + blend * d, balance);
            out.At(x, y) = ai2TurnsToCell(turns, points);
        }
    }
}

// The mask must be complete before the first KindGridOf call, since the searches of every kind
// share it. It stays in the scratch area afterwards, where Evaluate picks it up.
void ai2Plan::BuildKindGrids() {
    XGameData& game = board_.game;
    XByteGrid& mask = board_.scratch.mask;
    game.MarkBlockedHexes(mask, game.GetLocalSide());
    board_.helpers.MarkCountryHexes(mask, &country_);
    ai2ResizeArray(kindGrids, kAiKindCount, game.GetGrid(), 0);
    for (int32_t k = 0; k < kAiKindCount; ++k) KindGridOf(k, mask);
}

void ai2Plan::Evaluate() {
    // With next to no own strength the plan returns before anything is rebuilt, so its fields and
    // targets stay as they were.
    if (GetOwnStrength() < 0.001) return;
    const auto start = std::chrono::steady_clock::now();
    BuildKindGrids();
    board_.searchTimeMs +=
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The mask BuildKindGrids made, kept aside: the targets' searches reuse the scratch grids.
    const XByteGrid mask = board_.scratch.mask;
    // targetOf holds plain pointers to objects that targets owns, so the two are cleared together.
    // An untouched country then keeps its fresh fields but has no targets.
    targetOf.clear();
    targets.clear();
    if (country_.IsUntouched()) return;
    if (MakeTargets(mask)) AssignResources(mask);
}

// The cases are tried in order: defence, a weak own side, enemy groups, guerillas. The target of
// free hexes comes on top and may precede any of the last three. The result tells Evaluate whether
// to run AssignResources.
bool ai2Plan::MakeTargets(const XByteGrid& mask) {
    XGameData& game = board_.game;
    const XHexGrid& grid = game.GetGrid();
    const ai2ScriptPolicy& policy = board_.policy;
    const double g = Guerillas();
    auto newTarget = [&]() -> ai2Target& {
        targets.push_back(std::make_unique<ai2Target>(board_, country_));
        return *targets.back();
    };

    if (defenceMode == 1) {
        ai2Target& t = newTarget();
        t.lustFactor = 0.2;
        t.zealFactor = 4.0;
        // Evaluated here because the false returned below keeps AssignResources, which evaluates
        // the targets in the other cases, from running.
        t.Evaluate(mask);
        // These loops walk copies, so they do not depend on AssignToTarget leaving the plan's own
        // lists unchanged.
        for (ai2RealUnit* u : std::vector<ai2RealUnit*>(ownUnits)) AssignToTarget(*u, t);
        for (ai2MoneyResource* m : std::vector<ai2MoneyResource*>(ownMoney)) AssignToTarget(*m, t);
        for (ai2MyVirtualUnit* p : std::vector<ai2MyVirtualUnit*>(purchases)) AssignToTarget(*p, t);
        return false;
    }

    const bool opponentHolds = game.IsControlledByOpponent(&country_) || board_.IsOpponentCountry(&country_);
    if (opponentHolds && static_cast<int64_t>(country_.totalRevenue) + country_.bank != 0 &&
        !policy.MustNot(ai2ScriptPolicy::kDefence, &country_)) {
        // Hexes no enemy unit stands on and that touch at most one of them.
        XIntGrid near(grid.GetWidth(), grid.GetHeight(), 0);
        for (const ai2RealUnit* u : enemyUnits) {
            const XPOS p = u->GetPosition();
            if (!near.Contains(p.x, p.y)) continue;
            // A unit adds 6 to its own hex and 1 to each neighbour, and hexes below 2 count as
            // free. A hex beside one enemy unit has 1 and passes; one beside two units, or with a
            // unit on it, does not.
            near.At(p) += 6;
            for (int dir = 0; dir < 6; ++dir) {
                const XPOS o = GetHexNeighbourOffset(dir);
                const XPOS n{p.x + o.x, p.y + o.y};
                if (grid.IsValidPos(n)) near.At(n) += 1;
            }
        }
        XPosList free;
        for (XPOS h : country_.landHexes)
            if (near.Contains(h.x, h.y) && near.At(h) < 2) free.push_back(h);
        if (!free.empty()) {
            ai2Target& t = newTarget();
            for (XPOS h : free) t.AddAreaHex(h);
            t.SetMinValue(std::max(3.0, g));
            t.weight = 2.25;
            t.isArea = 1;
        }
    }

    // Equal strengths count as weak here. The whole country then becomes one target, but only
    // beside a target of free hexes; without that the plan ends up with no targets at all.
    if (blend < 0.5 || GetOwnStrength() < GetEnemyStrength() + kAiEpsilon) {
        if (targets.empty()) return false;
        ai2Target& t = newTarget();
        for (XPOS h : country_.landHexes) t.AddAreaHex(h);
        // Only enemy units standing inside the country add their hex, while the next loop assigns
        // all of the plan's enemy units to the target.
        for (const ai2RealUnit* u : enemyUnits)
            if (grid.GetCountryIdAt(u->GetPosition()) == country_.id) t.AddEnemyHex(u->GetPosition());
        for (ai2RealUnit* u : std::vector<ai2RealUnit*>(enemyUnits)) AssignToTarget(*u, t);
        for (ai2MoneyResource* m : std::vector<ai2MoneyResource*>(enemyMoney)) AssignToTarget(*m, t);
        return true;
    }

    const int32_t opponent = game.GetOpponentSide();
    if (game.IsLocalDisclosedEnemy(&country_) || balance <= 0.6 || !country_.CanRaiseGuerilla(opponent)) {
        bool reachable = false;
        XPosList capital;
        if (country_.capitalOwnerSide != game.GetLocalSide()) {
            // 1.0001 leaves room for rounding around one turn. If an own unit can reach the
            // capital that soon, the capital becomes a target of its own below; otherwise it is
            // handed to the grouping together with the enemy units.
            for (const ai2RealUnit* u : ownUnits)
                if (TurnsToCapital(*u) < 1.0001) reachable = true;
            if (!reachable && !policy.MustNot(ai2ScriptPolicy::kCapitalCapture, &country_))
                capital.push_back(country_.capital);
        }
        std::vector<ai2GenericUnit*> enemies(enemyUnits.begin(), enemyUnits.end());
        std::vector<ai2UnitGroup> unitGroups;
        std::vector<XPosList> hexGroups;
        ai2GroupUnits(game, board_.situation, enemies, capital, true, unitGroups, hexGroups);
        if (reachable && !policy.MustNot(ai2ScriptPolicy::kCapitalCapture, &country_)) {
            // The two lists are read by the same index, so the capital's hex group needs an empty
            // unit group beside it.
            unitGroups.emplace_back();
            hexGroups.push_back(XPosList{country_.capital});
        }
        for (size_t i = 0; i < unitGroups.size(); ++i) {
            bool inCountry = false;
            for (const ai2GenericUnit* u : unitGroups[i])
                if (grid.GetCountryIdAt(u->GetPosition()) == country_.id) inCountry = true;
            // A group without hexes whose units all stand outside the country makes no target.
            if (hexGroups[i].empty() && !inCountry) continue;
            ai2Target& t = newTarget();
            for (ai2GenericUnit* u : unitGroups[i]) t.AddResource(*u);
            for (XPOS h : hexGroups[i]) t.AddAreaHex(h);
        }
        return true;
    }

    // The guerillas the country raises against the own side. Without a guerilla hex there is no
    // such target; the targets made so far still get their resources.
    const XPOS p = board_.situation.GetOpponentGuerillaHex(country_.id);
    if (p == kNoPos) return true;
    // One guerilla money block is taken per two points of guerilla money, rounded down: 7 gives at
    // most 3 blocks. Money in other slots is passed over without being counted.
    int32_t k = country_.guerillaMoney / 2;
    ai2Target& t = newTarget();
    t.AddEnemyHex(p);
    for (ai2MoneyResource* m : enemyMoney) {
        if (k == 0) break;
        if (m->GetSlot() != kAiSlotGuerilla) continue;
        t.AddResource(*m);
        --k;
    }
    return true;
}

// Rates each own resource once against each target, then hands out one per round. The round goes
// to the resource that would lose most by missing its best target, not simply to the highest
// rating.
void ai2Plan::AssignResources(const XByteGrid& mask) {
    if (targets.empty()) return;
    for (const auto& t : targets) t->Evaluate(mask);
    std::vector<ai2Resource*> r;
    r.insert(r.end(), ownUnits.begin(), ownUnits.end());
    r.insert(r.end(), purchases.begin(), purchases.end());
    r.insert(r.end(), ownMoney.begin(), ownMoney.end());
    const size_t nR = r.size();
    const size_t nT = targets.size();
    std::vector<std::vector<double>> v(nT, std::vector<double>(nR, 0.0));
    std::vector<uint8_t> taken(nR, 0);
    for (size_t j = 0; j < nR; ++j) {
        const ai2RealUnit* real = r[j]->AsRealUnit();
        // A unit aboard is never assigned by itself; it follows its transport when that one is
        // assigned.
        if (real && real->IsAboard()) {
            taken[j] = 1;
            continue;
        }
        for (size_t i = 0; i < nT; ++i) {
            const ai2Target& t = *targets[i];
            if (real && ai2KindIsTransport(real->GetKind())) {
                ai2ResourceList cargo;
                real->CollectCargo(cargo);
                double sum = 0.0;
                for (const ai2Resource* c : cargo) sum += t.RateResourceFor(*c);
                // A transport is worth the sum of its cargo, so an empty one rates 0 and is not
                // assigned. For an area target, cargo rated 2 and 3 counts as 1.7 * 5 = 8.5.
                v[i][j] = t.isArea == 1 ? 1.7 * sum : sum;
            } else {
                v[i][j] = t.RateResourceFor(*r[j]);
            }
        }
    }
    for (;;) {
        // Read again every round because the last assignment may have changed it; the ratings in v
        // stay fixed.
        std::vector<double> saturation(nT);
        for (size_t i = 0; i < nT; ++i) saturation[i] = targets[i]->SaturationFactor();
        double bestRegret = -1.0;
        size_t winner = nR;
        size_t winnerTarget = 0;
        for (size_t j = 0; j < nR; ++j) {
            if (taken[j]) continue;
            double best = 0.0;
            size_t at = nT;
            for (size_t i = 0; i < nT; ++i) {
                const double e = saturation[i] * v[i][j];
                if (e > best) {
                    best = e;
                    at = i;
                }
            }
            if (!(best > 0.0)) continue;
            double second = 0.0;
            for (size_t i = 0; i < nT; ++i)
                if (i != at) second = std::max(second, saturation[i] * v[i][j]);
            // Ratings of 10 and 9 give 11 - 9 = 2, while 6 and 1 give 6.6 - 1 = 5.6, so the second
            // resource goes first. The factor 1.1 lets the larger rating win when resources have
            // no real preference between targets.
            const double regret = 1.1 * best - second;
            if (regret > bestRegret) {
                bestRegret = regret;
                winner = j;
                winnerTarget = at;
            }
        }
        // Each round takes one resource, so the loop ends. What is left over has no positive value
        // for any target and stays without one.
        if (winner == nR) break;
        ai2Target& t = *targets[winnerTarget];
        ai2Resource& won = *r[winner];
        const ai2GenericUnit* unit = won.AsGenericUnit();
        // The cargo was marked as taken at the start, so it has to be assigned here along with its
        // transport.
        if (unit && ai2KindIsTransport(unit->GetKind())) {
            ai2ResourceList cargo;
            unit->CollectCargo(cargo);
            for (ai2Resource* c : cargo) AssignToTarget(*c, t);
        }
        AssignToTarget(won, t);
        taken[winner] = 1;
    }
}
