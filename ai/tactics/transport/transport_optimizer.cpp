/*
 * Decides which cargo a transport fetches next, puts units standing beside their carrier aboard,
 * and rates every valid hex as a place to unload. The three functions do not call one another. The
 * first two write goals and steps straight into the records they are given, while the rating only
 * reads the records and fills two cost grids for its caller.
 */
#include "ai/tactics/transport/transport_optimizer.h"

#include <algorithm>
#include <cstdint>

#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "ai/tactics/transport/transport_special_ops.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/movement_costs.h"
#include "model/grid/path_step.h"

namespace {

constexpr int32_t kOptOpenTransportKind = 18;
constexpr int32_t kOptFetchNothing = -3;
constexpr int32_t kOptMoveToGoal = -1;

size_t OptSlot(int32_t step) {
    return static_cast<size_t>(ai2TacticUnit::Clamp(step));
}

// Returns -1 for a unit without a slot; the caller's take() ignores negative slots.
int32_t CargoSlotOf(const ai2TacticUnit& t, const ai2RealUnit* unit) {
    for (int32_t s = 0; s < t.cargoCount && s < kAiCargoSlots; ++s) {
        if (t.cargoResource[static_cast<size_t>(s)] == unit) return s;
    }
    return -1;
}

int32_t ThreatAt(const XIntGrid& threat, XPOS p) {
    return threat.Contains(p.x, p.y) ? threat.At(p) : 0;
}

}  // namespace

// The result climbs from -3 (nothing) over -1 (cargo aboard or loading) to a slot, and a slot wins
// over both whichever record comes first. Among slots the lowest pick-up order wins, and the goal
// hex is rewritten each time one is taken.
int32_t ai2PickCargoCode(int32_t t, std::vector<ai2TacticUnit>& records) {
    if (t < 0 || static_cast<size_t>(t) >= records.size()) return kOptFetchNothing;
    ai2TacticUnit& tr = records[static_cast<size_t>(t)];
    int32_t result = kOptFetchNothing;
    // A slot is taken over what was chosen when nothing was (a negative result is no slot and
    // is never read as one) or when it comes earlier in the pick-up order.
    const auto take = [&](int32_t slot) {
        if (slot < 0) return;
        if (result < 0 || tr.cargoOrder[static_cast<size_t>(slot)] < tr.cargoOrder[static_cast<size_t>(result)]) {
            result = slot;
            tr.goalHex = tr.cargoHex[static_cast<size_t>(slot)];
        }
    };
    bool aboard = false;
    for (size_t i = 0; i < records.size(); ++i) {
        const ai2TacticUnit& r = records[i];
        if (static_cast<int32_t>(i) == t || tr.resource == nullptr || r.carrier != tr.resource) continue;
        const int32_t action = r.ActionAt(r.currentStep);
        if (action == kActionToLoad || action == kActionLoaded) {
            aboard = true;
            // Raises only the "nothing" result, so a slot already chosen is kept.
            if (result < kOptMoveToGoal) result = kOptMoveToGoal;
        } else if (action == kActionNone) {
            take(CargoSlotOf(tr, r.resource));  // a unit the transport holds no slot for is left
        }
    }
    // The loop above finds cargo through the units' records; purchases are found through the
    // transport's slots instead.
    for (int32_t s = 0; s < tr.cargoCount && s < kAiCargoSlots; ++s) {
        if (tr.cargoIsPurchase[static_cast<size_t>(s)]) take(s);
    }
    // Replaces even a chosen slot, but leaves the goal hex that slot may have set.
    if (tr.Kind() == kOptOpenTransportKind && aboard) result = 0;
    return result;
}

bool ai2BoardAdjacentCarriers(std::vector<ai2TacticUnit>& open) {
    bool changed = false;
    for (ai2TacticUnit& j : open) {
        if (j.carrier == nullptr || j.ActionAt(j.currentStep) != kActionNone) continue;
        const ai2TacticUnit* k = nullptr;
        for (const ai2TacticUnit& r : open) {
            if (r.resource == j.carrier) {
                k = &r;
                break;
            }
        }
        // Boarding takes 10 points and a distance of exactly 1.
        if (k == nullptr || j.PointsNow() < ai2TrnSpecOpp::kBoardingCost || HexDistanceBetween(j.Hex(), k->Hex()) != 1)
            continue;
        const size_t s = OptSlot(j.currentStep);
        j.stepRecord[s].action = kActionToLoad;
        // The unit's own hex has to be saved before the next line overwrites it with the
        // carrier's.
        j.stepRecord[s].hex = j.path[s];
        j.path[s] = k->Hex();
        j.movePoints[s] -= ai2TrnSpecOpp::kBoardingCost;
        j.stepCode[s] = kCodeNoFire;
        changed = true;
    }
    return changed;
}

void ai2ScoreLandingHexes(ai2TransportContext& c, const ai2TacticUnit& t, const std::vector<size_t>& cargo,
                          XIntGrid& landing, XIntGrid& direct) {
    XHexGrid& grid = c.grid;
    const int32_t w = grid.GetWidth();
    const int32_t h = grid.GetHeight();
    if (!landing.HasSize(w, h)) landing.Resize(w, h, kImpassable);
    if (!direct.HasSize(w, h)) direct.Resize(w, h, kImpassable);
    // Hit points and cargo count are raised to at least 1 because both are divisors below.
    const int32_t hp = std::max(t.resource->GetHP(), 1);
    const auto n = static_cast<int64_t>(std::max<size_t>(cargo.size(), 1));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (!grid.IsValidHex(x, y)) continue;
            int64_t directSum = 0;
            int64_t landingSum = 0;
            for (const size_t k : cargo) {
                const ai2TacticUnit& q = c.records[k];
                const XIntGrid* plan = c.planCost ? c.planCost(q) : nullptr;
                const int32_t mp = std::max(q.resource->GetTypeMP(), 1);
                const auto cost = [&](XPOS p) {
                    return plan != nullptr && plan->Contains(p.x, p.y) ? plan->At(p) : kImpassable;
                };
                const int32_t here = cost({x, y});
                // Held in 64 bits, as a step cost is added to neighbour costs that may be
                // impassable.
                int64_t best = here;
                for (int d = 0; d < kHexDirections; ++d) {
                    const XPOS nb = HexNeighbour({x, y}, d);
                    if (!grid.IsValidPos(nb)) continue;
                    best = std::min<int64_t>(
                        best, static_cast<int64_t>(cost(nb)) + grid.GetMoveCostChecked(nb.x, nb.y, q.MovementClass()));
                }
                // For a plan cost of 90 and 60 move points this adds 90 * 10 / 60 = 15.
                directSum += static_cast<int64_t>(here) * 10 / mp;
                landingSum += best * 10 / mp;
            }
            int64_t g = ThreatAt(c.threat, {x, y});
            // Threat weighs triple up to the hit points and single beyond, and the two branches
            // meet at three times the hit points. With 10 hit points, threat 4 becomes 12 and adds
            // 2 to the landing cost; threat 15 becomes 35 and adds 7.
            g = hp < g ? g + 2 * hp : 3 * g;
            direct.At(x, y) = static_cast<int32_t>(std::min<int64_t>(directSum / n, INT32_MAX));
            landing.At(x, y) = static_cast<int32_t>(std::min<int64_t>(landingSum / n + 2 * g / hp, INT32_MAX));
        }
    }
}
