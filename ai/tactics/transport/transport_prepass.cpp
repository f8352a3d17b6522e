/*
 * Plans where and in what order each transport picks up its group. For every member it builds a
 * grid of how soon that member can be met at each hex, hands these grids to the path finder's
 * search, and writes the hexes and orders found into the transport's cargo slots and the units'
 * goals. PrepareTransports runs this for each transport and also derives a state from the result,
 * while PrepareTransportOnce only plans and marks the record so that it is not planned twice.
 */
#include "ai/tactics/transport/transport_prepass.h"

#include <algorithm>

#include "ai/analysis/path_finder.h"
#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/movement_costs.h"
#include "model/grid/path_step.h"

namespace {

constexpr int32_t kPrepassAirKind = 12;
constexpr int32_t kPrepassFillBudget = 10000000;
constexpr int32_t kPrepassOwnHex = 10;
constexpr int32_t kPrepassMembers = kPickupMaxPassengers;

// A hex the mask does not cover counts as open.
bool PrepassOpen(const XByteGrid& mask, XPOS p) {
    return !mask.Contains(p.x, p.y) || mask.At(p) == 0;
}

// Floor division for the turn arithmetic (costs may sit below the turn's first point).
int32_t FloorDiv(int32_t a, int32_t b) {
    const int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

ai2TransportPrepass::ai2TransportPrepass(XGameData& game, ai2PathFinder& finder, const XByteGrid& closedHexes,
                                         CostLookup planCost)
    : game_(game), finder_(finder), closed_(closedHexes), planCost_(std::move(planCost)) {}

// Never returns null: without a plan grid of map size it hands out one shared grid on which every
// hex is impassable.
const XIntGrid* ai2TransportPrepass::Objective(ai2GenericPlan* plan, const ai2GenericUnit& unit) {
    const XHexGrid& grid = game_.GetGrid();
    const XIntGrid* g = planCost_ ? planCost_(plan, unit) : nullptr;
    if (g != nullptr && g->HasSize(grid.GetWidth(), grid.GetHeight())) return g;
    if (!nowhere_.HasSize(grid.GetWidth(), grid.GetHeight()))
        nowhere_.Resize(grid.GetWidth(), grid.GetHeight(), kImpassable);
    return &nowhere_;
}

// Lowers the entries of a map-sized grid that the caller has preset. Each open neighbour of a
// reached hex gets the cost of that hex plus 10, so the member need not be able to enter the hex
// where it is met, only to get beside it. The extra cost shifts everything by turns spent waiting.
void ai2TransportPrepass::FillReach(XIntGrid& reach, XPOS from, int32_t moveClass, int32_t movePoints,
                                    int32_t extra, const XByteGrid& mask) {
    XHexGrid& grid = game_.GetGrid();
    // Also keeps the turn length used as divisor below from being zero.
    if (movePoints <= 0) return;
    XPathStepList listed;
    grid.ComputeReachableCosts(listed, moveClass, XPosSpan(&from, 1), movePoints, kPrepassFillBudget, false, &mask,
                               false, false);
    const int32_t a = movePoints;
    for (const XPathStep& step : listed) {
        const int32_t c = step.cost + extra;
        // A cost that would run into the next turn's first step counts the whole turn.
        int32_t e = FloorDiv(c - 1, a) < FloorDiv(c + 9, a) ? a * (FloorDiv(c - 1, a) + 1) : c;
        e += 10;
        for (int d = 0; d < kHexDirections; ++d) {
            const XPOS n = HexNeighbour(step.pos, d);
            if (!grid.IsValidPos(n) || !PrepassOpen(mask, n)) continue;
            reach.At(n) = std::min(reach.At(n), e);
        }
    }
}

// Closes the gap in the transport's slots and in the request alike, since both are read by the
// same index afterwards. Search inputs such as weights and objectives are not moved, so it may be
// called only once the search is done.
void ai2TransportPrepass::RemoveMember(ai2TacticUnit& t, ai2TransportRequest& request, int32_t k) {
    for (int32_t j = k; j + 1 < t.cargoCount && j + 1 < kPrepassMembers; ++j) {
        const auto a = static_cast<size_t>(j);
        const size_t b = a + 1;
        t.cargoEntry[a] = t.cargoEntry[b];
        t.cargoResource[a] = t.cargoResource[b];
        t.cargoState[a] = t.cargoState[b];
        t.cargoIsPurchase[a] = t.cargoIsPurchase[b];
        t.cargoPurchase[a] = t.cargoPurchase[b];
        t.cargoHex[a] = t.cargoHex[b];
        t.cargoOrder[a] = t.cargoOrder[b];
        request.pickupHex[a] = request.pickupHex[b];
        request.pickupOrder[a] = request.pickupOrder[b];
        request.kind[a] = request.kind[b];
        request.aboard[a] = request.aboard[b];
    }
    t.cargoCount -= 1;
    request.count -= 1;
}

// Fills the request, runs the search and carries its answer back into the records. The index must
// be valid and the transport's resource set, as neither is checked here.
void ai2TransportPrepass::PlanTransportPickup(ai2TransportRequest& request, std::vector<ai2TacticUnit>& units,
                                              int32_t ti) {
    ai2TacticUnit& t = units[static_cast<size_t>(ti)];
    XHexGrid& grid = game_.GetGrid();
    const int32_t w = grid.GetWidth();
    const int32_t h = grid.GetHeight();
    const int32_t count = std::clamp(t.cargoCount, 0, kPrepassMembers);
    t.cargoCount = count;
    request.count = count;
    // The request only borrows these local grids, which is why its pointers are cleared right
    // after the search.
    std::vector<XIntGrid> reach(kPickupSlots);

    for (int32_t k = 0; k < count; ++k) {
        const auto ks = static_cast<size_t>(k);
        request.marked[ks] = 0;
        reach[ks].Resize(w, h, kImpassable);
        request.reach[ks] = &reach[ks];
        if (t.cargoIsPurchase[ks]) {
            const ai2MyVirtualUnit* purchase = t.cargoPurchase[ks];
            request.kind[ks] = purchase ? purchase->GetKind() : kAiNoKind;
            request.aboard[ks] = 0;
            request.estimate[ks] = kPurchaseEstimate;
            if (purchase == nullptr) {
                request.objective[ks] = Objective(t.plan, *t.resource);
                continue;
            }
            request.objective[ks] = Objective(t.plan, *purchase);
            // A purchase without a hex of its own keeps the all-unreachable grid: the search
            // places the rest of the group and never this member.
            const XPOS at = purchase->GetPosition();
            if (!grid.IsValidPos(at)) continue;
            XByteGrid mask = closed_;
            if (!mask.HasSize(w, h)) mask.Resize(w, h, 0);
            // A purchase may be due on a closed hex. Every hex of that hex's country is then
            // opened, for this member's mask only, so that it can get out.
            if (mask.At(at) != 0) {
                const int32_t country = grid.GetCountryIdAt(at);
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x)
                        if (grid.IsValidHex(x, y) && grid.GetCountryId(x, y) == country) mask.At(x, y) = 0;
            }
            const int32_t mp = purchase->GetTypeMP();
            // A purchase ready at once still loses one turn: with 60 points its own hex costs 60 +
            // 10 = 70, and with ready turn 2 it costs 190.
            const int32_t waiting = 1 + purchase->GetReadyTurn();
            reach[ks].At(at) = mp * waiting + kPrepassOwnHex;
            FillReach(reach[ks], at, purchase->GetMovementClass(), mp, mp * waiting, mask);
            continue;
        }
        const ai2TacticUnit* member = t.cargoEntry[ks] >= 0 && static_cast<size_t>(t.cargoEntry[ks]) < units.size()
                                          ? &units[static_cast<size_t>(t.cargoEntry[ks])]
                                          : nullptr;
        ai2RealUnit* unit = t.cargoResource[ks];
        // An empty slot keeps its impassable grid but still gets a kind and an objective, so the
        // request has no gaps.
        if (unit == nullptr) {
            request.kind[ks] = kAiNoKind;
            request.objective[ks] = Objective(t.plan, *t.resource);
            continue;
        }
        request.kind[ks] = unit->GetKind();
        request.aboard[ks] = unit->IsAboard() && unit->GetBaseId() == t.UnitId() ? 1 : 0;
        request.objective[ks] = Objective(member ? member->plan : t.plan, *unit);
        const XPOS at = unit->GetPosition();
        if (!grid.IsValidPos(at)) continue;
        reach[ks].At(at) = kPrepassOwnHex;
        XByteGrid mask = closed_;
        if (!mask.HasSize(w, h)) mask.Resize(w, h, 0);
        FillReach(reach[ks], at, unit->GetMovementClass(), unit->GetTypeMP(), 0, mask);
    }

    const size_t slot = kPickupTransportSlot;
    request.kind[slot] = t.Kind();
    request.aboard[slot] = 0;
    reach[slot].Resize(w, h, kImpassable);
    // The transport starts at the points already spent this turn: 15 for a type with 60 that has
    // 45 left.
    if (grid.IsValidPos(t.Hex())) reach[slot].At(t.Hex()) = t.resource->GetTypeMP() - t.resource->GetMovePoints();
    request.reach[slot] = &reach[slot];
    // Each member weighs the same, and with no members the division is never reached.
    for (int32_t k = 0; k < count; ++k) request.weight[static_cast<size_t>(k)] = 1.0 / count;
    request.dangerLimit = t.resource->GetHP();

    finder_.SearchFrom(request, closed_);
    for (size_t k = 0; k < kPickupSlots; ++k) request.reach[k] = nullptr;

    // The index advances only for members that stay, because a removal moves the next member into
    // the same slot.
    for (int32_t k = 0; k < t.cargoCount;) {
        const auto ks = static_cast<size_t>(k);
        t.cargoOrder[ks] = request.pickupOrder[ks];
        t.cargoHex[ks] = request.pickupHex[ks];
        // A member the search could not place falls back to its planned or present hex. Only a
        // purchase without a valid hex is dropped from the group.
        if (request.pickupHex[ks] == kNoPos) {
            if (t.cargoIsPurchase[ks]) {
                const XPOS planned = t.cargoPurchase[ks] ? t.cargoPurchase[ks]->GetPosition() : kNoPos;
                if (!grid.IsValidPos(planned)) {
                    RemoveMember(t, request, k);
                    continue;
                }
                t.cargoHex[ks] = planned;
            } else if (t.cargoResource[ks] != nullptr) {
                t.cargoHex[ks] = t.cargoResource[ks]->GetPosition();
            }
        } else if (!t.cargoIsPurchase[ks] && t.cargoEntry[ks] >= 0 &&
                   static_cast<size_t>(t.cargoEntry[ks]) < units.size()) {
            units[static_cast<size_t>(t.cargoEntry[ks])].goalHex = request.pickupHex[ks];
        }
        ++k;
    }
    // Without a pick-up hex of its own the transport's goal is where it stands.
    t.goalHex = grid.IsValidPos(request.pickupHex[slot]) ? request.pickupHex[slot] : t.Hex();
    // Each member keeps an order of its own: a later member sharing one steps below it.
    for (int32_t k = t.cargoCount - 1; k >= 0; --k) {
        for (bool shared = true; shared;) {
            shared = false;
            for (int32_t j = 0; j < t.cargoCount; ++j) {
                if (j != k && t.cargoOrder[static_cast<size_t>(j)] == t.cargoOrder[static_cast<size_t>(k)])
                    shared = true;
            }
            // Orders 0, 1, 1 become 0, 1, -1: the last steps past 0 as well because that is taken.
            // Orders can therefore turn negative here, while those in the request stay as the
            // search gave them.
            if (shared) t.cargoOrder[static_cast<size_t>(k)] -= 1;
        }
    }
}

// The mark is checked and set only here; PrepareTransport plans again on every call.
void ai2TransportPrepass::PrepareTransportOnce(std::vector<ai2TacticUnit>& units, int32_t t) {
    if (t < 0 || static_cast<size_t>(t) >= units.size() || units[static_cast<size_t>(t)].transportPrepared) return;
    ai2TransportRequest request;
    PlanTransportPickup(request, units, t);
    units[static_cast<size_t>(t)].transportPrepared = 1;
}

// Plans the pick-up and then sets the state: 3 when all are aboard or nobody is left to fetch, 4
// or 5 when every member's cargo state is 1, with or without some aboard, 2 when the transport
// stands on the next pick-up hex, and 1 otherwise.
void ai2TransportPrepass::PrepareTransport(std::vector<ai2TacticUnit>& units, int32_t ti) {
    ai2TransportRequest request;
    PlanTransportPickup(request, units, ti);
    ai2TacticUnit& t = units[static_cast<size_t>(ti)];
    for (ai2TacticUnit& i : units) {
        if (i.resource == nullptr || i.carrier != t.resource || i.resource->IsAboard()) continue;
        for (int32_t k = 0; k < t.cargoCount; ++k) {
            // Also covers members that got a fallback hex, whose records the planning step leaves
            // alone.
            if (t.cargoResource[static_cast<size_t>(k)] == i.resource) i.goalHex = t.cargoHex[static_cast<size_t>(k)];
        }
    }
    t.transportState = 1;
    const auto aboardThis = [&](int32_t k) {
        const auto ks = static_cast<size_t>(k);
        const ai2RealUnit* u = t.cargoResource[ks];
        return !t.cargoIsPurchase[ks] && u != nullptr && u->IsAboard() && u->GetBaseId() == t.UnitId();
    };
    int32_t aboard = 0;
    bool allBoarding = true;
    for (int32_t k = 0; k < t.cargoCount; ++k) {
        if (aboardThis(k)) ++aboard;
        if (t.cargoState[static_cast<size_t>(k)] != 1) allBoarding = false;
    }
    // True for an empty group as well, so a transport without cargo gets state 3.
    if (aboard == t.cargoCount) {
        t.transportState = 3;
        return;
    }
    if (allBoarding) {
        t.transportState = aboard == 0 ? 5 : 4;
        return;
    }
    int32_t next = -1;
    for (int32_t j = 0; j < t.cargoCount; ++j) {
        // Reads the request's orders, not the adjusted ones, so a negative value here comes from
        // the search itself and passes the member over.
        const int32_t order = request.pickupOrder[static_cast<size_t>(j)];
        if (order < 0 || aboardThis(j)) continue;
        // On equal orders the later slot wins, in line with the adjusted orders, where the later
        // member is the one that steps below.
        if (next < 0 || order <= request.pickupOrder[static_cast<size_t>(next)]) next = j;
    }
    if (next < 0) {
        t.transportState = 3;
    } else if (t.path[static_cast<size_t>(ai2TacticUnit::Clamp(t.currentStep))] ==
               request.pickupHex[static_cast<size_t>(next)]) {
        t.transportState = 2;
    }
}

void ai2TransportPrepass::PrepareTransports(std::vector<ai2TacticUnit>& units) {
    for (size_t i = 0; i < units.size(); ++i) {
        const ai2TacticUnit& u = units[i];
        // The resource test comes first, since planning dereferences it.
        if (u.resource == nullptr || u.Kind() == kPrepassAirKind || !ai2KindIsTransport(u.Kind())) continue;
        PrepareTransport(units, static_cast<int32_t>(i));
    }
}
