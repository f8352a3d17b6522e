// Where the enemy can strike next turn: every enemy unit moves as far as it can (on foot, aboard
// its carrier, or picked up by a transport of its side), each reachable hex is ringed with its
// weapon range and its firepower is added there once. Countries where the enemy can raise
// guerrillas threaten around their territory.
#include <algorithm>

#include "ai/analysis/guerrilla_spread.h"
#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "ai/tactics/tactic_optimizer.h"
#include "ai/tactics/tactic_plans.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/hex_rings.h"
#include "model/grid/path_step.h"
#include "model/units/unit.h"
#include "model/units/unit_store.h"

namespace {

constexpr int32_t kThreatAirKind = 12;
constexpr int32_t kThreatCarrierKind = 11;
constexpr int32_t kThreatOpenCarrierKind = 18;
// The position in this list is the slot index into kindReach, so both must keep the same length.
constexpr std::array<int32_t, 4> kTransportKinds{6, 8, 16, 18};

int32_t TransportSlot(int32_t kind) {
    for (size_t i = 0; i < kTransportKinds.size(); ++i)
        if (kTransportKinds[i] == kind) return static_cast<int32_t>(i);
    return -1;
}

// Damage can take a unit out of the ranged class: a type value of 4 gives strength 2.4 at 6 of 10
// hit points but 2.0 at 5 of 10, which passes only if the weapon range is 2 or more.
bool IsRanged(const ai2RealUnit& u) {
    const XUnit* x = u.GetUnit();
    const double strength =
        x ? static_cast<double>(x->type.value) * x->hitPoints / std::max(1, x->type.HP) : 0.0;
    return u.GetWR() >= 2 || strength > 2.0;
}

bool MovesSpecially(const ai2TacticEnemy& e) {
    const int32_t mc = e.unit->GetMovementClass();
    return mc == 5 || mc == 6 || e.Kind() == kThreatCarrierKind || e.Kind() == kThreatAirKind;
}

// The enemy whose unit is the carrier of this one; -1 when it is not in the table.
int32_t FindCarrier(const std::vector<ai2TacticEnemy>& enemies, const ai2TacticEnemy& e) {
    const int32_t base = e.unit->GetBaseId();
    for (size_t i = 0; i < enemies.size(); ++i)
        if (enemies[i].unit->GetUnitId() == base) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

// Runs in three stages: the reach of each transport kind, the threat of each enemy by its own
// movement and by pick-up, then the guerrilla threat. The second stage reads kindReach, so the
// first must be complete. hpAfterFire must already hold the result of the planned fire, as it
// decides who adds to the shared maps.
void ai2TacticOptimizer::BuildThreatMaps(const XByteGrid& barrier, std::vector<ai2TacticEnemy>& enemies) {
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    for (XIntGrid* g : {&totalThreat_, &rangedThreat_, &closeThreat_, &landingThreat_}) g->Resize(w, h, 0);
    for (ai2TacticEnemy& e : enemies)
        for (XIntGrid& g : e.threatGrids) g.Resize(w, h, 0);

    // Where one search of the enemy takes it: from its carrier's reach when it rides one (a
    // carried enemy whose carrier is not in the table searches from where it stands, like one
    // on foot), from its hex otherwise; launch: where it can start a ride of its own side.
    struct Reach {
        XPathStepList hexes;
        XPathStepList launch;
        bool deadCarrier = false;
    };
    const auto search = [&](const ai2TacticEnemy& e, bool withLaunch) {
        Reach out;
        const ai2RealUnit& u = *e.unit;
        const int32_t cls = u.GetMovementClass();
        const int32_t mp = std::max(1, u.GetTypeMP());
        const XPOS at = u.GetPosition();
        const int32_t c = u.IsAboard() ? FindCarrier(enemies, e) : -1;
        if (c >= 0) {
            const ai2TacticEnemy& carrier = enemies[static_cast<size_t>(c)];
            out.deadCarrier = carrier.hpAfterFire < 1;
            XPosList ride;
            grid_.FindReachableHexes(ride, carrier.unit->GetMovementClass(), carrier.unit->GetPosition(),
                                     std::max(1, carrier.unit->GetTypeMP()), carrier.unit->GetTypeMP(), false,
                                     &barrier, true, false);
            // A carrier that reaches nothing still lets its cargo start from the hex it stands on.
            if (ride.empty()) ride.push_back(carrier.unit->GetPosition());
            // The cargo searches with its own full move from all hexes of the ride at once, so its
            // reach is the carrier's move followed by its own.
            grid_.ComputeReachableCosts(out.hexes, cls, XPosSpan(ride.data(), ride.size()), mp, mp,
                                        carrier.Kind() == kThreatOpenCarrierKind, &barrier, true, false);
            if (withLaunch)
                for (const XPOS& p : ride) out.launch.push_back({p, u.GetMovePoints()});
        } else {
            grid_.ComputeReachableCosts(out.hexes, cls, XPosSpan(&at, 1), mp, mp, true, &barrier, true, false);
            // A unit that cannot move still threatens from its own hex. Its entry of 0 is below
            // both launch limits, 10 and 20, so it starts no ride.
            if (out.hexes.empty() && grid_.IsValidPos(at)) out.hexes.push_back({at, 0});
            if (withLaunch) out.launch = out.hexes;
        }
        return out;
    };

    std::array<XIntGrid, 4> kindReach;
    for (XIntGrid& g : kindReach) g.Resize(w, h, kAiUnreached);
    for (const ai2TacticEnemy& e : enemies) {
        const int32_t slot = TransportSlot(e.Kind());
        if (slot < 0) continue;
        if (e.unit->IsAboard()) {
            const int32_t c = FindCarrier(enemies, e);
            // A transport aboard a carrier that the planned fire destroys is no longer there to
            // pick anyone up.
            if (c >= 0 && enemies[static_cast<size_t>(c)].hpAfterFire < 1) continue;
        }
        for (const XPathStep& s : search(e, false).hexes) {
            int32_t& cell = kindReach[static_cast<size_t>(slot)].At(s.pos);
            cell = std::min(cell, s.cost);
        }
    }

    XByteGrid pickup(w, h, 0);
    XByteGrid landing(w, h, 0);
    XIntGrid seeds(w, h, kAiUnreached);
    XIntGrid costs;
    for (ai2TacticEnemy& b : enemies) {
        const ai2RealUnit& u = *b.unit;
        const int32_t damage = u.GetWD() + u.GetWD2();
        // An enemy skipped here keeps its zeroed threat grids and adds nothing to the shared maps.
        if (damage < 1 || damage > 20) continue;
        const bool air = b.Kind() == kThreatAirKind;
        Reach reach;
        if (air) {
            const XUnit* base = game_.GetUnitStore().Find(u.GetBaseId());
            // The carrier's firepower already includes its cargo count, so ringing its aircraft as
            // well would count them twice.
            if (base != nullptr && ai2KindToTypeIndex(base->type.type) == kThreatCarrierKind) continue;
            reach.hexes.push_back({u.GetPosition(), 0});
        } else {
            reach = search(b, true);
        }
        XPosList offsets;
        CollectHexRing(XPOS{0, 0}, u.GetMinWR(), u.GetWR(), offsets);
        const XPOS own = u.GetPosition();
        b.originGrid.Resize(w, h, kNoPos);
        if (!grid_.IsValidPos(own)) continue;
        b.originGrid.At(own) = own;
        b.startHex = b.endHex = own;
        // An enemy leaves the shared maps if the planned fire destroys it or its carrier, but its
        // own threatGrids are filled either way. Aircraft count whatever hpAfterFire says.
        const bool counts = (b.hpAfterFire >= 1 && !reach.deadCarrier) || air;
        const bool ranged = IsRanged(u);
        const bool special = MovesSpecially(b);
        const int32_t side = u.GetUnit() ? u.GetUnit()->side : 0;
        // originGrid serves both as the visited mark and as a closed chain of the threatened
        // hexes: each linked cell names the next hex, and the last names startHex. With A and B
        // linked after the own hex, the cells read own to A, A to B, B to own. The result is true
        // only for a hex that was not yet in the chain.
        const auto link = [&](XPOS p) {
            if (!grid_.IsValidPos(p) || b.originGrid.At(p) != kNoPos) return false;
            if (special && !grid_.IsFreeForSide(p.x, p.y, side)) return false;
            b.originGrid.At(b.endHex) = p;
            b.originGrid.At(p) = b.startHex;
            b.endHex = p;
            return true;
        };
        for (const XPathStep& r : reach.hexes) {
            for (const XPOS& o : offsets) {
                // Firepower 3 that reaches a hex from five positions adds 3, not 15, because link
                // refuses the hex after the first time.
                if (!link({r.pos.x + o.x, r.pos.y + o.y})) continue;
                const XPOS p{r.pos.x + o.x, r.pos.y + o.y};
                if (counts) {
                    (ranged ? rangedThreat_ : closeThreat_).At(p) += b.firepower;
                    totalThreat_.At(p) += b.firepower;
                }
                b.threatGrids[ranged ? 0 : 1].At(p) += b.firepower;
            }
        }
        // Only an enemy standing on the map by itself is tried for a pick-up; one aboard a listed
        // carrier has had its ride in the search.
        if (air || u.IsAboard()) continue;

        pickup.Fill(0);
        landing.Fill(0);
        bool anyLanding = false;
        for (const int32_t k : kTransportKinds) {
            const int32_t least = k == kThreatOpenCarrierKind ? 10 : 20;
            if (u.GetMovePoints() < least || !ai2KindCanCarry(k, b.Kind())) continue;
            const XIntGrid& kr = kindReach[static_cast<size_t>(TransportSlot(k))];
            seeds.Fill(kAiUnreached);
            bool seeded = false;
            for (const XPathStep& l : reach.launch) {
                if (l.cost < least) continue;
                for (int d = 0; d < 6; ++d) {
                    const XPOS o = GetHexNeighbourOffset(d);
                    const XPOS q{l.pos.x + o.x, l.pos.y + o.y};
                    // The transport picks up from a hex next to the launch hex, one that its kind
                    // reaches and the barrier leaves open; its entry in kindReach becomes the
                    // seed.
                    if (!grid_.IsValidPos(q) || barrier.At(q) != 0) continue;
                    const int32_t v = kr.At(q);
                    if (v < 1 || v >= kAiUnreached) continue;
                    seeds.At(q) = std::min(seeds.At(q), v);
                    seeded = true;
                }
            }
            if (!seeded) continue;
            const int32_t mp = std::max(1, ai2KindMovePoints(k));
            // The spread from the seeds gives the hexes the loaded transport can get to. Kind 18
            // marks them as landing hexes outright; the other kinds mark them as pickup hexes,
            // from which the unit must still step off.
            grid_.ComputeCostMap2(costs, ai2KindMovementClass(k), seeds, mp, mp, false, &barrier);
            if (!costs.HasSize(w, h)) continue;
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    if (!grid_.IsValidHex(x, y) || costs.At(x, y) >= kAiUnreached) continue;
                    (k == kThreatOpenCarrierKind ? landing : pickup).At(x, y) = 1;
                    anyLanding = true;
                }
            }
        }
        if (!anyLanding) continue;
        const int32_t cls = u.GetMovementClass();
        // The unit steps off to a neighbour hex outside the barrier that costs its class at most
        // 10, so 10 passes and 11 does not. This must follow the loop over the kinds, which fills
        // pickup.
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                if (!grid_.IsValidHex(x, y) || pickup.At(x, y) == 0) continue;
                for (int d = 0; d < 6; ++d) {
                    const XPOS o = GetHexNeighbourOffset(d);
                    const XPOS q{x + o.x, y + o.y};
                    if (!grid_.IsValidPos(q) || barrier.At(q) != 0) continue;
                    if (grid_.GetMoveCost(q.x, q.y, cls) <= 10) landing.At(q) = 1;
                }
            }
        }
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                if (!grid_.IsValidHex(x, y) || landing.At(x, y) == 0) continue;
                for (const XPOS& o : offsets) {
                    const XPOS p{x + o.x, y + o.y};
                    // The chain still holds the hexes threatened without a transport, so a landing
                    // adds only new ones and the total does not count this enemy twice on a hex.
                    if (!link(p)) continue;
                    if (counts) {
                        totalThreat_.At(p) += b.firepower;
                        landingThreat_.At(p) += b.firepower;
                    }
                    b.threatGrids[2].At(p) += b.firepower;
                }
            }
        }
    }

    std::vector<const XCountry*> countries;
    plans_.CollectGuerrillaCountries(countries);
    if (countries.empty()) return;
    XByteGrid closed;
    closed.Assign(barrier);
    if (!closed.HasSize(w, h)) closed.Resize(w, h, 0);
    for (const ai2TacticEnemy& e : enemies) {
        const XPOS p = e.unit->GetPosition();
        // Hexes under surviving enemies other than aircraft are closed as starting points, while
        // the spread itself is given the plain barrier.
        if (e.Kind() != kThreatAirKind && e.hpAfterFire >= 1 && grid_.IsValidPos(p)) closed.At(p) = 1;
    }
    XIntGrid g(w, h, 0);
    for (const XCountry* c : countries) {
        const int32_t points = c->guerillaMoney;
        // Clearing g for each country keeps the maximum within a country and the sum between
        // countries: spreads of 2 and 5 on a hex count 5, and another country's 3 makes it 8.
        g.Fill(0);
        XPosList inner;
        XPosList outer;
        for (const XPOS& p : c->landHexes)
            if (grid_.IsValidPos(p) && closed.At(p) == 0) inner.push_back(p);
        for (const XPOS& p : c->waterHexes)
            if (grid_.IsValidPos(p) && closed.At(p) == 0) outer.push_back(p);
        ai2ForEachGuerrillaSpread(points, inner, outer, [&](const XPosList& starts, int32_t value, int32_t radius,
                                                            int32_t moveClass, int32_t budget) {
            SpreadGuerrillaThreat(starts, g, value, radius, moveClass, budget, barrier);
        });
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (grid_.IsValidHex(x, y)) totalThreat_.At(x, y) += g.At(x, y);
    }
}

// Raises the hexes around each reached one to value and never lowers them, so the order of the
// spreads does not matter. With no starting hex the grid stays as it is.
void ai2TacticOptimizer::SpreadGuerrillaThreat(const XPosList& starts, XIntGrid& grid, int32_t value,
                                               int32_t radius, int32_t moveClass, int32_t budget,
                                               const XByteGrid& barrier) {
    if (starts.empty()) return;
    XPosList reached;
    grid_.ComputeReachableList(reached, moveClass, XPosSpan(starts.data(), starts.size()), budget, budget, false,
                               &barrier, true, false);
    XPosList offsets;
    CollectHexRingAt(XPOS{0, 0}, radius, offsets);
    for (const XPOS& p : reached) {
        for (const XPOS& o : offsets) {
            const XPOS q{p.x + o.x, p.y + o.y};
            if (grid_.IsValidPos(q)) grid.At(q) = std::max(grid.At(q), value);
        }
    }
}
