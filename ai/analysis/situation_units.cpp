// The unit side of the situation: each unit's reach and the pressure it puts on the map, the
// guerilla hexes that pressure chooses, the capital hops of air units, the units near capitals,
// where the opponent can be after one turn, and what either side can strike.
#include <algorithm>
#include <map>
#include <memory>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/situation.h"
#include "ai/base/kind_tables.h"
#include "ai/base/turn_discount.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_neighbours.h"
#include "model/units/unit.h"

namespace {

// The reach maps and the lists of units near capitals leave this kind out; its move points set the
// air hop range and its WR the radius searched around a capital.
constexpr int32_t kAirKind = 12;
// Guerilla hexes are chosen only where the balance of pressure is below this.
constexpr double kGuerillaBalanceLimit = 10000.0;

// A hex listed twice is counted twice. The grid must have its size before the call, because hexes
// outside it are dropped silently.
void AddOn(XIntGrid& grid, const XPosList& hexes, int32_t value) {
    for (XPOS p : hexes) {
        if (grid.Contains(p.x, p.y)) grid.At(p) += value;
    }
}

}  // namespace

// Fills a UnitReach entry per unit and adds the unit's pressure to its side's grid. The steps
// build on each other: fire comes from reach, fireVia from reachVia, and AddPressure reads both
// fire grids. The pressure grids are not cleared here, so a second run over the same resources
// would count them twice.
void ai2Situation::BuildResourceReachMaps(const ai2ResourceList& resources) {
    for (ai2Resource* resource : resources) {
        const ai2GenericUnit* r = resource ? resource->AsGenericUnit() : nullptr;
        if (!r || r->GetKind() == kAirKind) continue;
        XPosList sources;
        const ai2MyVirtualUnit* planned = r->AsMyVirtualUnit();
        // A planned unit without a valid position could start from any of its candidates; once
        // placed, it counts from that one hex like a real unit.
        if (planned && !grid_.IsValidPos(planned->position)) {
            sources = planned->GetCandidates();
        } else {
            sources.push_back(r->GetPosition());
        }
        const int32_t m = r->GetTypeMP();
        const int32_t h = r->GetTypeHP();
        const int32_t t0 = r->GetReadyTurn();
        const bool own = r->IsOwn();
        const int32_t k = r->GetKind();
        UnitReach& entry = unitReach_[r];
        ComputeReachCost(entry.reach, sources, k, m, own, t0, kAiUnreached, h);
        if (m != 0) MarkUnreachable(entry.reach, ai2KindMovementClass(k), own);
        FireReach(entry.fire, entry.reach, r->GetWR(), own);
        ReachTurnsViaTransport(entry.reachVia, sources, k, m, own, t0, h);
        FireReach(entry.fireVia, entry.reachVia, r->GetWR(), own);
        AddPressure(*r);
    }
}

// Adds the unit's WD to each hex, scaled down by the turns it needs before it can fire there. A
// unit without a reach entry adds nothing.
void ai2Situation::AddPressure(const ai2GenericUnit& unit) {
    auto it = unitReach_.find(&unit);
    if (it == unitReach_.end()) return;
    XDoubleGrid& pressure = unit.IsOwn() ? ownPressure_ : opponentPressure_;
    const XDoubleGrid& fire = it->second.fire;
    const XDoubleGrid& fireVia = it->second.fireVia;
    // The first unit of a side gives the grid its size; later units find the size matching and add
    // to the sums.
    if (!pressure.HasSize(fire.GetWidth(), fire.GetHeight())) pressure.Resize(fire.GetWidth(), fire.GetHeight(), 0.0);
    // The share of the pressure that comes by transport: all of it for a unit aboard, a quarter
    // for a land unit that can move, none otherwise. With WD 8 and discounts of 0.5 for fire and
    // 0.9 for fireVia, a land unit adds 8 * (0.5 * 0.75 + 0.9 * 0.25) = 4.8.
    double g = 0.0;
    if (unit.IsAboard()) {
        g = 1.0;
    } else if (ai2KindIsLand(unit.GetKind()) && unit.GetTypeMP() > 0) {
        g = 0.25;
    }
    const double wd = unit.GetWD();
    // One index runs over three grids, so fireVia must have the same size as fire.
    for (size_t i = 0; i < pressure.Count(); ++i) {
        pressure.Data()[i] += wd * (ai2TurnDiscount(2.5 * fire.Data()[i]) * (1.0 - g) +
                                    ai2TurnDiscount(2.5 * fireVia.Data()[i]) * g);
    }
}

// Picks for each side the land hex where the other side's pressure, less half its own, is lowest.
// It reads finished pressure sums, so it has to run after BuildResourceReachMaps. A country with
// guerilla money but no hex below the limit keeps kNoPos.
void ai2Situation::ChooseGuerillaHexes() {
    ownGuerillaHex_.assign(kIds, kNoPos);
    opponentGuerillaHex_.assign(kIds, kNoPos);
    // A pressure grid that was never sized, because that side had no units, reads as 0 everywhere.
    auto at = [](const XDoubleGrid& g, XPOS p) { return g.Contains(p.x, p.y) ? g.At(p) : 0.0; };
    for (int32_t id = 1; id <= 254; ++id) {
        const XCountry* z = Present(id);
        if (!z) continue;
        // Without guerilla money there is nothing to place, and both sides simply get the capital.
        if (z->guerillaMoney <= 0) {
            ownGuerillaHex_[id] = z->capital;
            opponentGuerillaHex_[id] = z->capital;
            continue;
        }
        double ownBest = kGuerillaBalanceLimit;
        double opponentBest = kGuerillaBalanceLimit;
        for (XPOS p : z->landHexes) {
            // With opponent pressure 6 and own pressure 4 the own side scores 6 - 2 = 4 and the
            // opponent 4 - 3 = 1. Scores may be negative, and on a tie the earlier hex in
            // landHexes stays.
            const double own = at(opponentPressure_, p) - 0.5 * at(ownPressure_, p);
            const double opponent = at(ownPressure_, p) - 0.5 * at(opponentPressure_, p);
            if (own < ownBest) {
                ownBest = own;
                ownGuerillaHex_[id] = p;
            }
            if (opponent < opponentBest) {
                opponentBest = opponent;
                opponentGuerillaHex_[id] = p;
            }
        }
    }
}

// Fills a kIds by kIds table with the number of air hops between capitals held by the side.
// Capitals of the other side keep kAiUnreached throughout, even on the diagonal.
void ai2Situation::FillAirHops(std::vector<int32_t>& table, int32_t side, const std::vector<int32_t>& skip) const {
    table.assign(static_cast<size_t>(kIds) * kIds, kAiUnreached);
    auto at = [&table](int32_t a, int32_t b) -> int32_t& { return table[static_cast<size_t>(a) * kIds + b]; };
    std::vector<int32_t> present;
    for (int32_t id = 1; id <= 254; ++id) {
        if (Present(id)) present.push_back(id);
    }
    // hop[k]: the countries b with R[b][k] set, the capitals one air hop from k's capital.
    std::vector<std::vector<int32_t>> hop(kIds);
    // Integer division: 65 move points would give a range of 6 hexes.
    const int32_t range = ai2KindMovePoints(kAirKind) / 10;
    for (int32_t i : present) {
        const XCountry* a = Present(i);
        if (a->capitalOwnerSide != side) continue;
        at(i, i) = 0;
        for (int32_t j : present) {
            const XCountry* b = Present(j);
            if (b->capitalOwnerSide != side || std::find(skip.begin(), skip.end(), j) != skip.end()) continue;
            // A capital can list itself here, at distance 0; that does no harm, since a hop back
            // to itself never lowers a count.
            if (range >= HexDistanceBetween(a->capital, b->capital)) hop[i].push_back(j);
        }
    }
    // Relaxed in place until a sweep changes nothing.
    bool changed = true;
    while (changed) {
        changed = false;
        for (int32_t j : present) {
            for (int32_t k : present) {
                for (int32_t b : hop[k]) {
                    // If A reaches B in 1 hop and C is in hop[B], A reaches C in 2. The table
                    // starts symmetric and every write sets both directions, so entries only ever
                    // fall and the sweeps come to an end.
                    if (at(j, k) + 1 < at(j, b)) {
                        at(j, b) = at(j, k) + 1;
                        at(b, j) = at(j, k) + 1;
                        changed = true;
                    }
                }
            }
        }
    }
}

void ai2Situation::BuildAirHopTables(const std::vector<int32_t>& countries) {
    FillAirHops(ownAirHops_, game_.GetLocalSide(), countries);
    FillAirHops(opponentAirHops_, game_.GetOpponentSide(), countries);
}

void ai2Situation::IndexUnitsNearCapitals(const ai2ResourceList& resources) {
    // Grouping the units by hex first lets each capital look up the hexes of its ring instead of
    // going through all units again.
    std::map<std::pair<int32_t, int32_t>, UnitList> byHex;
    for (ai2Resource* resource : resources) {
        ai2RealUnit* u = resource ? resource->AsRealUnit() : nullptr;
        if (!u) continue;
        const XPOS p = u->GetPosition();
        byHex[{p.x, p.y}].push_back(u);
    }
    // The lists hold plain pointers to units, so the previous ones are dropped before refilling.
    // Both tables must already have room for id 254.
    for (UnitList& list : opponentNearCapital_) list.clear();
    for (UnitList& list : ownNearCapital_) list.clear();
    const int32_t own = game_.GetLocalSide();
    const int32_t opponent = game_.GetOpponentSide();
    XPosList ring;
    for (int32_t id = 1; id <= 254; ++id) {
        const XCountry* z = Present(id);
        if (!z || !grid_.IsValidPos(z->capital)) continue;
        ring.clear();
        grid_.CollectRings(z->capital, 0, ai2KindWR(kAirKind), ring);
        for (XPOS p : ring) {
            auto it = byHex.find({p.x, p.y});
            if (it == byHex.end()) continue;
            for (ai2RealUnit* r : it->second) {
                if (r->GetKind() == kAirKind) continue;
                // The hex is tested for the other side: an own unit is listed only where the hex
                // is free for the opponent, and the reverse below. A unit inside the rings of
                // several capitals appears in each of their lists.
                if (r->IsOwn() && grid_.IsFreeForSide(p.x, p.y, opponent)) ownNearCapital_[id].push_back(r);
                if (!r->IsOwn() && grid_.IsFreeForSide(p.x, p.y, own)) opponentNearCapital_[id].push_back(r);
            }
        }
    }
}

void ai2Situation::MarkOpponentReach() {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    // -1: an untouched country (no further than its first hex); a country id: controlled by the
    // own side (no further than its first hex either); 0 elsewhere.
    XIntGrid zones(width, height, 0);
    for (int32_t id = 1; id <= 254; ++id) {
        const XCountry* z = Present(id);
        if (!z) continue;
        const int32_t value = z->IsUntouched() ? -1 : (game_.IsControlledByLocal(z) ? id : 0);
        if (value == 0) continue;
        for (XPOS p : z->landHexes) {
            if (zones.Contains(p.x, p.y)) zones.At(p) = value;
        }
    }
    opponentReach_.Resize(width, height, 0);
    std::vector<std::unique_ptr<ai2RealUnit>> units;
    helpers_.CollectOpponentRealUnits(units);
    const int32_t opponent = game_.GetOpponentSide();
    // Units of one kind share move points and movement class, so a single wave started from all of
    // them at cost 0 covers the kind. The marks of the kinds add up in opponentReach_, while cost_
    // starts afresh for each.
    for (int32_t k = 0; k <= 10; ++k) {
        cost_.Resize(width, height, kAiUnreached);
        SizeHeap();
        bool any = false;
        for (const auto& u : units) {
            const XPOS p = u->GetPosition();
            if (u->GetKind() != k || !grid_.IsValidPos(p)) continue;
            cost_.At(p) = 0;
            heap_.Push({p.x, p.y, 0});
            any = true;
        }
        if (!any) continue;
        const int32_t points = ai2KindMovePoints(k);
        const int32_t moveClass = ai2KindMovementClass(k);
        while (!heap_.IsEmpty()) {
            const XHexHeapEntry e = heap_.Pop();
            // The heap hands out the cheapest entry first, so once one exceeds a turn's move
            // points, the rest do too.
            if (e.cost > points) break;
            const XPOS u{e.x, e.y};
            // A hex is pushed again whenever a cheaper way to it turns up; this drops the older,
            // dearer entry.
            if (e.cost > cost_.At(u)) continue;
            opponentReach_.At(u) = 1;
            const int32_t zone = zones.At(u);
            if (zone == -1) continue;
            const XHexUnit* standing = grid_.GetUnitAt(u.x, u.y);
            // The hex was marked before this test, so one held by a unit of another side counts as
            // reached, but the wave does not pass through it.
            if (standing && standing->HexUnitSide() != opponent) continue;
            for (int d = 0; d < kHexDirections; ++d) {
                const XPOS n = HexNeighbour(u, d);
                if (!grid_.IsValidPos(n)) continue;
                // From a hex of controlled country 7 the wave may go on into country 9 or into
                // open ground, but not to another hex of country 7.
                if (zone != 0 && zone == zones.At(n)) continue;
                const int64_t next = static_cast<int64_t>(e.cost) + grid_.GetMoveCost(n.x, n.y, moveClass);
                // Costs start at kAiUnreached, so this also turns away hexes whose move cost is
                // kAiUnreached.
                if (next >= cost_.At(n)) continue;
                cost_.At(n) = static_cast<int32_t>(next);
                heap_.Push({n.x, n.y, static_cast<int32_t>(next)});
            }
        }
    }
}

// Each hex ends up with the summed WD of the own units that can reach it: two units with WD 3 and
// 5 give 8. The collected units must all have an XUnit, because it is dereferenced unchecked.
void ai2Situation::BuildOwnStrikeMap() {
    ownStrike_.Resize(grid_.GetWidth(), grid_.GetHeight(), 0);
    std::vector<std::unique_ptr<ai2RealUnit>> units;
    helpers_.CollectOwnRealUnits(units);
    XByteGrid mask;
    game_.MarkForbiddenHexes(mask, game_.GetLocalSide());
    XPosList hexes;
    for (const auto& u : units) {
        hexes.clear();
        game_.FindReachableHexes(hexes, *u->GetUnit(), &mask, 0, false);
        AddOn(ownStrike_, hexes, u->GetWD());
    }
}

// Works in costs of 10 per step, so 4 steps become a budget of 40. It reads openMask_, which must
// be built before.
void ai2Situation::AddRadius(XIntGrid& grid, const XPosList& from, int32_t steps, int32_t value) {
    XPosList hexes;
    grid_.ComputeReachableList(hexes, 4, from, 10 * steps, 10 * steps, false, &openMask_, true, false);
    AddOn(grid, hexes, value);
}

void ai2Situation::BuildOpponentStrikeMaps(const std::vector<ai2MyVirtualUnit*>& planned) {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    const int32_t opponent = game_.GetOpponentSide();
    std::vector<std::unique_ptr<ai2RealUnit>> units;
    helpers_.CollectOpponentRealUnits(units);
    XByteGrid immobile;
    game_.MarkImmobileHexes(immobile, opponent);
    XByteGrid forbidden;
    game_.MarkForbiddenHexes(forbidden, opponent);
    // Hexes of planned own units are closed as well, so the maps made with this mask show what the
    // opponent could strike once those units stand there. opponentStrikeFree_ uses the other mask
    // and ignores them.
    for (const ai2MyVirtualUnit* p : planned) {
        if (p && forbidden.Contains(p->position.x, p->position.y) && grid_.IsValidPos(p->position)) {
            forbidden.At(p->position) = 1;
        }
    }
    for (XIntGrid& g : opponentStrikeByKind_) g.Resize(width, height, 0);
    opponentStrikeFree_.Resize(width, height, 0);
    opponentStrike_.Resize(width, height, 0);
    opponentFireNow_.Resize(width, height, 0);
    XPosList hexes;
    for (const auto& u : units) {
        const int32_t w = u->GetWD();
        const int32_t k = u->GetKind();
        XUnit& unit = *u->GetUnit();
        hexes.clear();
        game_.FindReachableHexes(hexes, unit, &immobile, 0, false);
        AddOn(opponentStrikeFree_, hexes, w);
        hexes.clear();
        game_.FindReachableHexes(hexes, unit, &forbidden, 0, false);
        // A kind outside the table still counts in opponentStrike_ below; it is only missing from
        // the maps by kind.
        if (k >= 0 && k < kAiKindCount) AddOn(opponentStrikeByKind_[static_cast<size_t>(k)], hexes, w);
        AddOn(opponentStrike_, hexes, w);
        hexes.clear();
        game_.FindReachableHexes(hexes, unit, &forbidden, -1, false);
        AddOn(opponentFireNow_, hexes, w);
    }
    for (int32_t id = 1; id <= 254; ++id) {
        const XCountry* h = Present(id);
        // Possible guerillas are added to the two totals only, so opponentStrike_ can exceed the
        // sum of the maps by kind.
        if (!h || !h->CanRaiseGuerilla(opponent)) continue;
        AddRadius(opponentFireNow_, h->landHexes, 1, h->guerillaMoney);
        // The cast drops the fraction: money of 50 adds 37 to each hex, not 37.5.
        AddRadius(opponentStrike_, h->landHexes, 4, static_cast<int32_t>(0.75 * h->guerillaMoney));
    }
}
