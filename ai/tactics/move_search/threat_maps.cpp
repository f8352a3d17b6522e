// Where the enemy can strike next turn: every enemy unit moves as far as it can (on foot, aboard
// its carrier, or picked up by a transport of its side), each reachable hex is ringed with its
// weapon range and its firepower is added there once. Countries where the enemy can raise
// guerrillas threaten around their territory.
#include <algorithm>

#include "ai/analysis/guerrilla_spread.h"
#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "ai/tactics/move_search/tactic_optimizer.h"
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
constexpr std::array<int32_t, 4> kTransportKinds{6, 8, 16, 18};

// The index into kindReach_ for a transport kind, so kind 16 gives 2; -1 marks a kind that carries
// nobody here.
int32_t TransportSlot(int32_t kind) {
    for (size_t i = 0; i < kTransportKinds.size(); ++i)
        if (kTransportKinds[i] == kind) return static_cast<int32_t>(i);
    return -1;
}

// Decides which of the two shared maps takes the enemy's firepower. A strong unit counts as ranged
// even at range 1: value 5 with 6 of 10 hit points gives 3.0, which is above 2. Without a unit
// behind it only the range decides.
bool IsRanged(const ai2RealUnit& u) {
    const XUnit* x = u.GetUnit();
    const double strength =
        x ? static_cast<double>(x->type.value) * x->hitPoints / std::max(1, x->type.HP) : 0.0;
    return u.GetWR() >= 2 || strength > 2.0;
}

// These enemies may link only hexes that are free for their side; see OriginChain::Link.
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

// Where one search of the enemy takes it: from its carrier's reach when it rides one (a carried
// enemy whose carrier is not in the table searches from where it stands, like one on foot), from
// its hex otherwise; launch: where it can start a ride of its own side.
struct EnemyReach {
    XPathStepList hexes;
    XPathStepList launch;
    // Set when the carrier has no hit points left after the planned fire; the rider then adds
    // nothing to the shared maps.
    bool deadCarrier = false;
};

// One enemy's hexes in reach of its weapons, each hex linked into the enemy's origin chain once.
struct OriginChain {
    ai2TacticEnemy& b;
    const XHexGrid& grid;
    const bool special;
    const int32_t side;

    // The chain is a ring stored in the grid, each linked hex holding the next one and the last
    // holding the start. From A alone (A to A), linking B gives A to B to A, and linking C gives A
    // to B to C to A. A filled cell means the hex is already linked, so a false result also tells
    // the callers not to add firepower a second time.
    bool Link(XPOS p) {
        if (!grid.IsValidPos(p) || b.originGrid.At(p) != kNoPos) return false;
        // A refused hex stays unlinked.
        if (special && !grid.IsFreeForSide(p.x, p.y, side)) return false;
        b.originGrid.At(b.endHex) = p;
        b.originGrid.At(p) = b.startHex;
        b.endHex = p;
        return true;
    }
};

}  // namespace

// Holds the working grids of a single build. It keeps references to the optimizer, the barrier and
// the enemies, so it must not outlive the call. The initializers rely on the member order: grid_
// before w_ and h_, and those before the grids sized by them.
class ai2TacticOptimizer::ThreatMapBuilder {
public:
    ThreatMapBuilder(ai2TacticOptimizer& o, const XByteGrid& barrier, std::vector<ai2TacticEnemy>& enemies)
        : o_(o),
          grid_(o.grid_),
          barrier_(barrier),
          enemies_(enemies),
          w_(grid_.GetWidth()),
          h_(grid_.GetHeight()),
          pickup_(w_, h_, 0),
          landing_(w_, h_, 0),
          seeds_(w_, h_, kAiUnreached) {}

    void Run() {
        for (XIntGrid* g : {&o_.totalThreat_, &o_.rangedThreat_, &o_.closeThreat_, &o_.landingThreat_})
            g->Resize(w_, h_, 0);
        for (ai2TacticEnemy& e : enemies_)
            for (XIntGrid& g : e.threatGrids) g.Resize(w_, h_, 0);
        // Must precede the enemy loop, since MarkLandings reads the reach of every transport,
        // including those later in the table.
        MapTransportReach();
        for (ai2TacticEnemy& b : enemies_) AddEnemyThreat(b);
        AddGuerrillaThreat();
    }

private:
    EnemyReach Search(const ai2TacticEnemy& e, bool withLaunch) const {
        EnemyReach out;
        const ai2RealUnit& u = *e.unit;
        const int32_t cls = u.GetMovementClass();
        const int32_t mp = std::max(1, u.GetTypeMP());
        const XPOS at = u.GetPosition();
        // An enemy aboard something that is not in the table gets -1 and takes the branch for one
        // on foot.
        const int32_t c = u.IsAboard() ? FindCarrier(enemies_, e) : -1;
        if (c >= 0) {
            const ai2TacticEnemy& carrier = enemies_[static_cast<size_t>(c)];
            out.deadCarrier = carrier.hpAfterFire < 1;
            XPosList ride;
            grid_.FindReachableHexes(ride, carrier.unit->GetMovementClass(), carrier.unit->GetPosition(),
                                     std::max(1, carrier.unit->GetTypeMP()), carrier.unit->GetTypeMP(), false,
                                     &barrier_, true, false);
            // A carrier that can't move still lets its rider out where it stands.
            if (ride.empty()) ride.push_back(carrier.unit->GetPosition());
            // The rider starts from every hex of the ride with its full points, so the carrier's
            // move costs it nothing.
            grid_.ComputeReachableCosts(out.hexes, cls, XPosSpan(ride.data(), ride.size()), mp, mp,
                                        carrier.Kind() == kThreatOpenCarrierKind, &barrier_, true, false);
            // All ride hexes get the rider's current move points as their cost, the figure
            // MarkLandings compares with its minimum.
            if (withLaunch)
                for (const XPOS& p : ride) out.launch.push_back({p, u.GetMovePoints()});
        } else {
            grid_.ComputeReachableCosts(out.hexes, cls, XPosSpan(&at, 1), mp, mp, true, &barrier_, true, false);
            // An enemy that can't move still threatens from its own hex. The cost of 0 keeps that
            // hex from passing the launch test in MarkLandings.
            if (out.hexes.empty() && grid_.IsValidPos(at)) out.hexes.push_back({at, 0});
            if (withLaunch) out.launch = out.hexes;
        }
        return out;
    }

    // Where the enemy's transports of each kind reach, and at what cost.
    void MapTransportReach() {
        for (XIntGrid& g : kindReach_) g.Resize(w_, h_, kAiUnreached);
        for (const ai2TacticEnemy& e : enemies_) {
            const int32_t slot = TransportSlot(e.Kind());
            if (slot < 0) continue;
            if (e.unit->IsAboard()) {
                const int32_t c = FindCarrier(enemies_, e);
                // A transport riding a carrier that the planned fire destroys offers no lift.
                if (c >= 0 && enemies_[static_cast<size_t>(c)].hpAfterFire < 1) continue;
            }
            for (const XPathStep& s : Search(e, false).hexes) {
                int32_t& cell = kindReach_[static_cast<size_t>(slot)].At(s.pos);
                // Transports of one kind share a grid and the cheapest wins: costs of 12 and 7 at
                // a hex leave 7.
                cell = std::min(cell, s.cost);
            }
        }
    }

    // Adds one enemy to the maps, first from where it moves itself, then from where a transport
    // can set it down. Both passes share one origin chain, so the landing pass adds firepower only
    // on hexes the first pass did not link.
    void AddEnemyThreat(ai2TacticEnemy& b) {
        const ai2RealUnit& u = *b.unit;
        const int32_t damage = u.GetWD() + u.GetWD2();
        // A damage sum outside 1 to 20 gives no threat at all.
        if (damage < 1 || damage > 20) return;
        const bool air = b.Kind() == kThreatAirKind;
        EnemyReach reach;
        // Kind 12 is not searched for movement: it threatens from its present hex, and not at all
        // while its base is of kind 11.
        if (air) {
            const XUnit* base = o_.game_.GetUnitStore().Find(u.GetBaseId());
            if (base != nullptr && ai2KindToTypeIndex(base->type.type) == kThreatCarrierKind) return;
            reach.hexes.push_back({u.GetPosition(), 0});
        } else {
            reach = Search(b, true);
        }
        XPosList offsets;
        // The ring between least and greatest weapon range is collected once around the origin and
        // then shifted to each hex.
        CollectHexRing(XPOS{0, 0}, u.GetMinWR(), u.GetWR(), offsets);
        const XPOS own = u.GetPosition();
        b.originGrid.Resize(w_, h_, kNoPos);
        if (!grid_.IsValidPos(own)) return;
        b.originGrid.At(own) = own;
        // The chain starts as a ring of one. As the own hex is linked from the start, the enemy
        // never adds firepower to the hex it stands on.
        b.startHex = b.endHex = own;
        // An enemy expected to be destroyed, or whose carrier is, still fills its chain and its
        // own threat grids but leaves the shared maps alone. Kind 12 counts whatever its hit
        // points.
        const bool counts = (b.hpAfterFire >= 1 && !reach.deadCarrier) || air;
        OriginChain chain{b, grid_, MovesSpecially(b), u.GetUnit() ? u.GetUnit()->side : 0};
        AddReachThreat(b, reach, offsets, counts, chain);
        if (air || u.IsAboard()) return;
        if (!MarkLandings(b, reach)) return;
        AddLandingThreat(b, offsets, counts, chain);
    }

    // The enemy's firepower on every hex in weapon range of where it can move.
    void AddReachThreat(ai2TacticEnemy& b, const EnemyReach& reach, const XPosList& offsets, bool counts,
                        OriginChain& chain) {
        const bool ranged = IsRanged(*b.unit);
        for (const XPathStep& r : reach.hexes) {
            for (const XPOS& o : offsets) {
                // Rings of neighbouring hexes overlap widely; only the first ring to link a hex
                // adds firepower there.
                if (!chain.Link({r.pos.x + o.x, r.pos.y + o.y})) continue;
                const XPOS p{r.pos.x + o.x, r.pos.y + o.y};
                if (counts) {
                    (ranged ? o_.rangedThreat_ : o_.closeThreat_).At(p) += b.firepower;
                    o_.totalThreat_.At(p) += b.firepower;
                }
                // The enemy's own grids are 0 for ranged, 1 for close and 2 for landing threat,
                // and are filled even when counts is false.
                b.threatGrids[ranged ? 0 : 1].At(p) += b.firepower;
            }
        }
    }

    // Where a transport of its side can set the enemy down: the landing grid; false when nowhere.
    bool MarkLandings(const ai2TacticEnemy& b, const EnemyReach& reach) {
        const ai2RealUnit& u = *b.unit;
        // Both grids are reused from enemy to enemy, so old marks must go first.
        pickup_.Fill(0);
        landing_.Fill(0);
        bool anyLanding = false;
        for (const int32_t k : kTransportKinds) {
            // Boarding takes at least 10 points for kind 18 and 20 for the rest, so an enemy with
            // 15 points can only use kind 18.
            const int32_t least = k == kThreatOpenCarrierKind ? 10 : 20;
            if (u.GetMovePoints() < least || !ai2KindCanCarry(k, b.Kind())) continue;
            const XIntGrid& kr = kindReach_[static_cast<size_t>(TransportSlot(k))];
            seeds_.Fill(kAiUnreached);
            bool seeded = false;
            for (const XPathStep& l : reach.launch) {
                if (l.cost < least) continue;
                for (int d = 0; d < 6; ++d) {
                    const XPOS o = GetHexNeighbourOffset(d);
                    const XPOS q{l.pos.x + o.x, l.pos.y + o.y};
                    if (!grid_.IsValidPos(q) || barrier_.At(q) != 0) continue;
                    const int32_t v = kr.At(q);
                    // Only a cost from 1 up to just below kAiUnreached makes a seed; a cell at 0
                    // is passed over.
                    if (v < 1 || v >= kAiUnreached) continue;
                    // The transport's cost so far is carried into the onward search, and a hex
                    // beside several launch hexes is seeded once.
                    seeds_.At(q) = std::min(seeds_.At(q), v);
                    seeded = true;
                }
            }
            if (!seeded) continue;
            const int32_t mp = std::max(1, ai2KindMovePoints(k));
            grid_.ComputeCostMap2(costs_, ai2KindMovementClass(k), seeds_, mp, mp, false, &barrier_);
            // A cost map of another size holds no usable result for this kind, so the kind is
            // skipped.
            if (!costs_.HasSize(w_, h_)) continue;
            for (int32_t y = 0; y < h_; ++y) {
                for (int32_t x = 0; x < w_; ++x) {
                    if (!grid_.IsValidHex(x, y) || costs_.At(x, y) >= kAiUnreached) continue;
                    (k == kThreatOpenCarrierKind ? landing_ : pickup_).At(x, y) = 1;
                    anyLanding = true;
                }
            }
        }
        if (!anyLanding) return false;
        // Runs once after all kinds, as pickup_ gathers the hexes of kinds 6, 8 and 16 together.
        // From each, the enemy may step to a neighbour outside the barrier whose entry costs its
        // movement class at most 10.
        const int32_t cls = u.GetMovementClass();
        for (int32_t y = 0; y < h_; ++y) {
            for (int32_t x = 0; x < w_; ++x) {
                if (!grid_.IsValidHex(x, y) || pickup_.At(x, y) == 0) continue;
                for (int d = 0; d < 6; ++d) {
                    const XPOS o = GetHexNeighbourOffset(d);
                    const XPOS q{x + o.x, y + o.y};
                    if (!grid_.IsValidPos(q) || barrier_.At(q) != 0) continue;
                    if (grid_.GetMoveCost(q.x, q.y, cls) <= 10) landing_.At(q) = 1;
                }
            }
        }
        return true;
    }

    // The enemy's firepower in weapon range of every hex it can be set down on.
    void AddLandingThreat(ai2TacticEnemy& b, const XPosList& offsets, bool counts, OriginChain& chain) {
        for (int32_t y = 0; y < h_; ++y) {
            for (int32_t x = 0; x < w_; ++x) {
                if (!grid_.IsValidHex(x, y) || landing_.At(x, y) == 0) continue;
                for (const XPOS& o : offsets) {
                    const XPOS p{x + o.x, y + o.y};
                    // Hexes linked by the enemy's own movement fail here, so landingThreat_ shows
                    // only what the transports add.
                    if (!chain.Link(p)) continue;
                    if (counts) {
                        o_.totalThreat_.At(p) += b.firepower;
                        o_.landingThreat_.At(p) += b.firepower;
                    }
                    b.threatGrids[2].At(p) += b.firepower;
                }
            }
        }
    }

    // Countries where the enemy can raise guerrillas threaten around their territory.
    void AddGuerrillaThreat() {
        std::vector<const XCountry*> countries;
        o_.plans_.CollectGuerrillaCountries(countries);
        if (countries.empty()) return;
        // A copy of the barrier that also closes the hexes of enemies still alive after the
        // planned fire, kind 12 excepted. It only filters the starting hexes; the spread itself is
        // searched with the plain barrier.
        XByteGrid closed;
        closed.Assign(barrier_);
        if (!closed.HasSize(w_, h_)) closed.Resize(w_, h_, 0);
        for (const ai2TacticEnemy& e : enemies_) {
            const XPOS p = e.unit->GetPosition();
            if (e.Kind() != kThreatAirKind && e.hpAfterFire >= 1 && grid_.IsValidPos(p)) closed.At(p) = 1;
        }
        XIntGrid g(w_, h_, 0);
        for (const XCountry* c : countries) {
            const int32_t points = c->guerillaMoney;
            // The grid holds one country at a time. Within a country the highest value at a hex
            // counts, while countries add up: 3 and 5 from one and 4 from another raise the total
            // by 9.
            g.Fill(0);
            XPosList inner;
            XPosList outer;
            for (const XPOS& p : c->landHexes)
                if (grid_.IsValidPos(p) && closed.At(p) == 0) inner.push_back(p);
            for (const XPOS& p : c->waterHexes)
                if (grid_.IsValidPos(p) && closed.At(p) == 0) outer.push_back(p);
            ai2ForEachGuerrillaSpread(points, inner, outer,
                                      [&](const XPosList& starts, int32_t value, int32_t radius, int32_t moveClass,
                                          int32_t budget) {
                                          o_.SpreadGuerrillaThreat(starts, g, value, radius, moveClass, budget,
                                                                   barrier_);
                                      });
            // Guerrillas enter the total only; the ranged, close and landing maps stay as the
            // enemy units left them.
            for (int32_t y = 0; y < h_; ++y)
                for (int32_t x = 0; x < w_; ++x)
                    if (grid_.IsValidHex(x, y)) o_.totalThreat_.At(x, y) += g.At(x, y);
        }
    }

    ai2TacticOptimizer& o_;
    XHexGrid& grid_;
    const XByteGrid& barrier_;
    std::vector<ai2TacticEnemy>& enemies_;
    const int32_t w_;
    const int32_t h_;
    std::array<XIntGrid, 4> kindReach_;
    XByteGrid pickup_;
    XByteGrid landing_;
    XIntGrid seeds_;
    XIntGrid costs_;
};

// The enemies must already carry their firepower and hit points after fire, since both are read
// here. Results land in the optimizer's four threat grids and in each enemy's own grids.
void ai2TacticOptimizer::BuildThreatMaps(const XByteGrid& barrier, std::vector<ai2TacticEnemy>& enemies) {
    ThreatMapBuilder(*this, barrier, enemies).Run();
}

// Raises the grid to the value around each hex reached from the starts within the budget. It never
// lowers a cell, so a value of 3 leaves a 5 in place and repeated calls may share one grid;
// clearing it is up to the caller.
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
            // Only the map bounds are checked, so the grid must be as large as the map.
            if (grid_.IsValidPos(q)) grid.At(q) = std::max(grid.At(q), value);
        }
    }
}
