/*
 * Plans ships that fire at land units near the coast. AddSupportedUnit collects the units, then
 * PrepareDemands turns them into a list of weighted demands with ranges, and
 * PreparePurchaseWeights matches that list with the strength the plan holds to weight each naval
 * kind. The inherited purchase rating reads those weights, so they must be prepared before it
 * runs. BuildTargetGrids works from the collected hexes alone and supplies the firing hexes and
 * cost fields by which ships are rated and led.
 */
#include "ai/plans/support_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/analysis/situation.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/plans/country_plan.h"
#include "ai/plans/firing_hexes.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"

namespace {

constexpr int32_t kSupportNoPurchase = 1000;
constexpr int32_t kSupportCarrier = 11;
// The class of the ships whose hexes a demand measures its range to.
constexpr int32_t kSupportShipClass = 3;
constexpr int32_t kSupportRangeSlots = 11;
// No field yet: a kind without firing hexes takes the carrier's.
constexpr int32_t kSupportNoField = -1000;
constexpr int32_t kSupportMoneyKinds[] = {10, 9, 15, 20, 7};

// How far a kind covers: its range, 10 for kinds 7 and 16, 6 for the carrier.
int32_t SupportReach(int32_t kind) {
    if (kind == 7 || kind == 16) return 10;
    if (kind == kSupportCarrier) return 6;
    return ai2KindWR(kind);
}

}  // namespace

ai2SupportPlan::ai2SupportPlan(ai2PlanBoard& board, int32_t id) : ai2SeaPlan(board), id_(id) {
    ownPriority = 0.6;
    enemyPriority = 0.6;
}

// Money that is not the side's own gets weight 0 for every kind, which makes EvaluatePurchase
// return 0 for it.
double ai2SupportPlan::GetKindWeight(bool own, int32_t kind) const {
    if (!own || kind < 0 || kind >= kKindSlots) return 0.0;
    return ownKindWeights[static_cast<size_t>(kind)];
}

std::span<const int32_t> ai2SupportPlan::MoneyKinds() const {
    return kSupportMoneyKinds;
}

double ai2SupportPlan::KindShare(int32_t kind) const {
    return ai2CoefSupport(kind);
}

double ai2SupportPlan::PurchaseScale(int32_t kind) const {
    // With weights of 3 for the kind and 6 for the heaviest the scale is about 0.5. The epsilon
    // keeps the division defined when all weights are 0. EvaluatePurchase multiplies by the weight
    // once more when it compares kinds, so the weight counts twice in the choice but only through
    // this scale in the value returned.
    double heaviest = -1.0;
    for (int32_t k = 0; k < kAiKindCount; ++k) heaviest = std::max(heaviest, ownKindWeights[static_cast<size_t>(k)]);
    return ownKindWeights[static_cast<size_t>(kind)] / (heaviest + kAiEpsilon);
}

// The price is that of the first available kind in the order 10, 20, 9, not of the cheapest; when
// all three are unavailable the result is 1000.
int32_t ai2SupportPlan::GetMinPurchasePrice() const {
    const ai2ScriptPolicy& policy = board_.policy;
    for (int32_t k : {10, 20})
        if (!policy.IsKindUnavailable(k, true)) return ai2KindValue(k);
    if (policy.IsKindUnavailable(9, true)) return kSupportNoPurchase;
    return ai2KindValue(9);
}

// Any naval unit counts as held, whether or not it was assigned to this plan; everything else is
// left to the base class.
bool ai2SupportPlan::HasResource(const ai2Resource& resource) const {
    const ai2GenericUnit* unit = resource.AsGenericUnit();
    if (unit && ai2KindIsNaval(unit->GetKind())) return true;
    return ai2GenericPlan::HasResource(resource);
}

const ai2Grid* ai2SupportPlan::GetTargetGrid(const ai2Resource& resource) {
    const ai2GenericUnit* unit = resource.AsGenericUnit();
    // Money has no kind of its own, so it is led by the field of kind 10.
    return GetKindGrid(unit ? unit->GetKind() : 10);
}

// A unit that is not real is only listed: it adds no hex, worth or hit points here, yet
// PrepareDemands still gives it demands.
void ai2SupportPlan::AddSupportedUnit(ai2GenericUnit& unit) {
    supportedUnits.push_back(&unit);
    if (const ai2RealUnit* real = unit.AsRealUnit()) {
        supportedHexes.push_back(real->GetPosition());
        supportedWorth += real->GetWorth();
        supportedHP += real->GetHP();
    }
}

void ai2SupportPlan::PrepareDemands() {
    demandWeights.clear();
    demandRanges.clear();
    XHexGrid& grid = board_.game.GetGrid();
    XPosList ring;
    for (const ai2GenericUnit* u : supportedUnits) {
        // A unit without an owner plan starts at 10; otherwise the owner's priority with its bonus
        // is the start.
        double h = 10.0;
        if (const ai2GenericPlan* owner = u->owner) {
            h = owner->ownPriority + owner->ownPriorityBonus;
            if (const ai2Plan* country = owner->AsPlan()) {
                const XCountry& c = country->GetCountry();
                // The halving here and the doubling below can both apply and then cancel out: a
                // priority of 0.8 becomes 0.4 and then 0.8 again.
                if (c.IsNeutral() || c.IsControlledBy(board_.game.GetOpponentSide(), grid)) h /= 2.0;
            }
            if (owner->GetEnemyStrength() > owner->GetOwnStrength()) h *= 2.0;
        }
        const int32_t kind = u->AsRealUnit() ? u->GetKind() : 1;
        const int32_t hp = ai2KindHP(kind);
        // Units worth much per hit point weigh more: a value of 8 with 2 hit points doubles h. A
        // kind without hit points gets weight 0, which also avoids the division.
        h *= hp > 0 ? std::sqrt(static_cast<double>(ai2KindValue(kind)) / hp) : 0.0;
        // The distance to the nearest hex the ship class can enter. Rings are tried outward, so
        // the first ring with such a hex sets r and later ones cannot lower it. A hex found at
        // distance 2 gives 2 and ends the search, one at 5 gives 5, and none within six rings
        // leaves 10. A unit that is not real keeps 10 as well.
        int32_t r = 10;
        if (u->AsRealUnit()) {
            for (int32_t d = 1; d <= 6 && r >= 3; ++d) {
                ring.clear();
                grid.CollectRing(u->GetPosition(), d, ring);
                for (XPOS p : ring)
                    if (ai2CanEnter(grid, p, kSupportShipClass)) r = std::min(r, d);
            }
        }
        // Each started unit of worth is one demand, so a worth of 2.3 adds three entries of equal
        // weight and range.
        const auto count = static_cast<int32_t>(std::ceil(u->GetWorth()));
        for (int32_t i = 0; i < count; ++i) {
            demandWeights.push_back(h);
            demandRanges.push_back(r);
        }
    }
    // Highest weight first; the first of equal weights stays first.
    const size_t n = demandWeights.size();
    for (size_t i = 0; i < n; ++i) {
        size_t top = i;
        for (size_t j = i + 1; j < n; ++j)
            if (demandWeights[j] > demandWeights[top]) top = j;
        if (top == i) continue;
        const double w = demandWeights[top];
        const int32_t r = demandRanges[top];
        // Shift rather than swap, so that equal weights keep their order.
        for (size_t j = top; j > i; --j) {
            demandWeights[j] = demandWeights[j - 1];
            demandRanges[j] = demandRanges[j - 1];
        }
        demandWeights[i] = w;
        demandRanges[i] = r;
    }
    demandCovered.assign(n, 0);
    PreparePurchaseWeights();
}

// Can be run again whenever the plan's own strength changes: it clears the covered marks and the
// weights but leaves the demand lists alone. It relies on their falling order by weight, both to
// serve heavy demands first and to find the lightest at the back. Without demands all weights stay
// 0.
void ai2SupportPlan::PreparePurchaseWeights() {
    const size_t n = demandWeights.size();
    demandCovered.assign(n, 0);
    ownKindWeights.fill(0.0);
    if (n == 0) return;
    std::array<double, kKindSlots> w{};
    double sum = 0.0;
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        const double worth = GetOwnKindWorth(k);
        w[static_cast<size_t>(k)] = worth < 0.0002 ? 0.0 : worth;
        sum += w[static_cast<size_t>(k)];
    }
    // Strength that belongs to no single kind goes into an extra slot. It is added to the longest
    // range below, so it can cover any demand.
    w[kAiKindCount] = GetOwnStrength() - sum;
    std::array<double, kSupportRangeSlots> range{};
    for (int32_t k = 0; k < kAiKindCount; ++k)
        range[static_cast<size_t>(std::clamp(ai2KindWR(k), 0, kSupportRangeSlots - 1))] += w[static_cast<size_t>(k)];
    range[kSupportRangeSlots - 1] += w[kAiKindCount];
    // Each demand takes 1.0 of worth from the shortest range that reaches it, which saves long
    // ranges for demands that need them. With 1.0 in slot 2 and 1.0 in slot 10, demands of range
    // 2, 2 and 5 use slot 2, then slot 10, and the third stays uncovered. A slot holding only 0.4
    // still covers one demand and then drops below zero, so it covers no more.
    for (size_t d = 0; d < n; ++d) {
        for (int32_t slot = std::clamp(demandRanges[d], 0, kSupportRangeSlots - 1); slot < kSupportRangeSlots; ++slot) {
            if (range[static_cast<size_t>(slot)] > kAiEpsilon) {
                range[static_cast<size_t>(slot)] -= 1.0;
                demandCovered[d] = 1;
                break;
            }
        }
    }
    const double nd = static_cast<double>(n);
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        if (!ai2KindIsNaval(k)) continue;
        // The fallback for a kind that reaches no uncovered demand: the lightest weight, reduced
        // as the plan grows. With 4 demands and strength 4 the divisor is 2, so 0.6 becomes 0.3.
        double weight = demandWeights.back() / ((GetOwnStrength() + nd) / nd);
        for (size_t d = 0; d < n; ++d) {
            // As the demands are sorted, the first match is the heaviest uncovered demand within
            // the kind's reach.
            if (!demandCovered[d] && demandRanges[d] <= SupportReach(k)) {
                weight = demandWeights[d];
                break;
            }
        }
        ownKindWeights[static_cast<size_t>(k)] = weight;
    }
}

// Overwrites the mask and marks grids of the board's shared scratch, so no caller may hold results
// there across this call.
void ai2SupportPlan::BuildTargetGrids() {
    XGameData& game = board_.game;
    XHexGrid& grid = game.GetGrid();
    XByteGrid& forbidden = board_.scratch.mask;
    game.MarkForbiddenHexes(forbidden, game.GetLocalSide());
    ai2ResizeArray(kindGrids, kAiKindCount, grid, kAiUnreached);
    XByteGrid& marks = board_.scratch.marks;
    XPosList ring;
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        XPosList& firing = firingHexes[static_cast<size_t>(k)];
        firing.clear();
        if (!ai2KindIsNaval(k)) continue;
        // The marks are cleared for each kind and keep a hex that lies in the rings of several
        // supported units from being listed twice.
        ai2SizeToMap(marks, grid, 0);
        const int32_t moveClass = ai2KindMovementClass(k);
        const int32_t reach = k == kSupportCarrier ? 6 : ai2KindWR(k);
        for (XPOS s : supportedHexes) {
            ring.clear();
            if (reach >= 1) grid.CollectRings(s, 1, reach, ring);
            for (XPOS h : ring) {
                if (!grid.IsValidPos(h) || marks.At(h) || !ai2CanEnter(grid, h, moveClass)) continue;
                marks.At(h) = 1;
                firing.push_back(h);
            }
        }
        ai2Grid& field = kindGrids[static_cast<size_t>(k)];
        if (firing.empty()) {
            field.Fill(kSupportNoField);
        } else {
            ai2CostToward(grid, field, firing, k, forbidden, nullptr);
        }
    }
    // Copied in a second pass because kinds below 11 are handled before the carrier's field
    // exists. One cell is enough to recognise a field without firing hexes, since Fill gave all
    // its cells the same marker.
    const ai2Grid& carrier = kindGrids[kSupportCarrier];
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        ai2Grid& field = kindGrids[static_cast<size_t>(k)];
        if (ai2KindIsNaval(k) && k != kSupportCarrier && field.Count() > 0 && field.Data()[0] == kSupportNoField)
            field.Assign(carrier);
    }
}

bool ai2SupportPlan::NeedsKind(int32_t kind) const {
    const ai2ScriptPolicy& policy = board_.policy;
    const double x = GetOwnKindWorth(10);
    // Kind 9 is preferred once the worth of kind 10 exceeds 6 by more than a fiftieth of the worth
    // of kind 9. With 7 of kind 10 and 20 of kind 9, 0.4 < 1.0 asks for kind 9; at 60 of kind 9,
    // 1.2 is no longer below 1.0 and kind 10 is asked for. Exactly one of the two is needed at a
    // time.
    const bool p9 = GetOwnKindWorth(9) * 0.02 < x - 6.0 && !policy.IsKindUnavailable(9, true);
    const bool u10 = policy.IsKindUnavailable(10, true);
    if (kind == 9) return u10 || p9;
    if (kind == 10) return !u10 && !p9;
    return false;
}

void ai2SupportPlan::Dump() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%d : %.1f envalue %.1f enhp %d", id_, GetOwnStrength(), supportedWorth,
                  supportedHP);
    aiLog(buffer);
    std::snprintf(buffer, sizeof buffer, "[%.1f - %.1f]", ownPriority + ownPriorityBonus, enemyPriority + enemyPriorityBonus);
    aiLog(buffer);
    std::snprintf(buffer, sizeof buffer, "%d", id_);
    // Copied out of buffer because the loop below overwrites it for each unit.
    const std::string label = buffer;
    std::string line;
    for (const ai2RealUnit* u : ownUnits) {
        std::snprintf(buffer, sizeof buffer, "%s(%d) ", ai2KindTag(u->GetKind()).c_str(), u->GetUnitId());
        line += buffer;
        u->ShowLabel(label);
    }
    aiLog(line);
    if (!purchases.empty() || !ownMoney.empty() || !enemyMoney.empty()) {
        line.clear();
        for (const ai2MyVirtualUnit* u : purchases) {
            std::snprintf(buffer, sizeof buffer, "V-%s%d ", ai2KindTag(u->GetKind()).c_str(),
                          u->GetCountry() ? u->GetCountry()->id : 0);
            line += buffer;
        }
        for (const ai2MoneyResource* m : ownMoney) {
            std::snprintf(buffer, sizeof buffer, "M(%d) ", m->GetCountry() ? m->GetCountry()->id : 0);
            line += buffer;
        }
        aiLog(line);
    }
}
