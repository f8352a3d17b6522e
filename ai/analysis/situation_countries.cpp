// The per-country parts of the situation: side masks, which countries each side targets, the
// narrow borders an own search must not cross, which units stand in or reach each country, and
// the reach of the representative kinds from each country.
#include <algorithm>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/situation.h"
#include "ai/base/kind_tables.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"

namespace {

// Prepares per-country data that the searches and hex lists read. ResetMasks, MapTargetCountries
// and MarkNarrowBorders fill side grids that steer ReachTurns and its relatives, so they belong
// before BuildCountryReachMaps. IndexUnitsByCountry sorts units by the country they stand in or
// can reach, using the forbidden masks from ResetMasks. BuildCountryReachMaps then searches from a
// country's land and water hexes for a few representative kinds and copies those results to kinds
// that share them.
constexpr int32_t kLandKinds[] = {1, 7, 15, 19};
constexpr int32_t kNavalKinds[] = {7, 9, 10, 15, 17, 20};
// Kinds that share the reach of the representative land kind 1 and sea kind 10.
constexpr int32_t kLandCopiesBoth[] = {0, 2, 3, 4};
// For the opponent these take the result of kind 1, while the own side searches them separately
// through kLandKinds.
constexpr int32_t kLandCopiesOpponent[] = {7, 15, 19};
constexpr int32_t kNavalCopiesOpponent[] = {7, 9, 15, 17, 20};

bool ListsCountry(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Keeps the order of first insertion and compares pointers. The scan is linear, which suits short
// lists.
template <class T>
void AppendOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

// Refills the side masks and the terrain copies and sets both pressure grids back to zero, so
// nothing from an earlier pass adds up.
void ai2Situation::ResetMasks() {
    game_.MarkForbiddenHexes(forbiddenOwn_, game_.GetLocalSide());
    game_.MarkForbiddenHexes(forbiddenOpponent_, game_.GetOpponentSide());
    game_.MarkBlockedHexes(blockedOwn_, game_.GetLocalSide());
    game_.MarkBlockedHexes(blockedOpponent_, game_.GetOpponentSide());
    TakeTerrain();
    ownPressure_.Resize(grid_.GetWidth(), grid_.GetHeight(), 0.0);
    opponentPressure_.Resize(grid_.GetWidth(), grid_.GetHeight(), 0.0);
}

// Stores the country id rather than a flag, because the reach search compares ids to tell whether
// a step stays within the same target country. Zero means no target. A country can be a target of
// both sides at once.
void ai2Situation::MapTargetCountries(const std::vector<int32_t>& countries) {
    ownTargets_.Resize(grid_.GetWidth(), grid_.GetHeight(), 0);
    opponentTargets_.Resize(grid_.GetWidth(), grid_.GetHeight(), 0);
    for (int32_t id = 1; id <= 254; ++id) {
        const XCountry* z = Present(id);
        if (!z) continue;
        // Opponent control overrides the other tests: such a country is an own target even if it
        // has an invader or is in the given list.
        const bool own = (!z->HasInvader() && !game_.IsLocalDisclosedAlly(z) && !ListsCountry(countries, id)) ||
                         game_.IsControlledByOpponent(z);
        const bool opponent = (!z->HasInvader() && !game_.IsLocalDisclosedEnemy(z)) || game_.IsControlledByLocal(z);
        for (XPOS p : z->landHexes) {
            if (!ownTargets_.Contains(p.x, p.y)) continue;
            if (own) ownTargets_.At(p) = id;
            if (opponent) opponentTargets_.At(p) = id;
        }
    }
}

// Sets one bit per barred direction on the hex a step would leave, so directions 0 and 3 give 1 +
// 8 = 9. The bar works one way; the reverse step is barred only if the neighbour qualifies in its
// own turn. The opponent's grid is just zeroed, so its searches cross freely.
void ai2Situation::MarkNarrowBorders() {
    ownNarrow_.Resize(grid_.GetWidth(), grid_.GetHeight(), 0);
    opponentNarrow_.Resize(grid_.GetWidth(), grid_.GetHeight(), 0);
    for (int32_t id = 1; id <= 254; ++id) {
        const XCountry* a = Present(id);
        if (!a || !a->IsUntouched() || game_.IsControlledByLocal(a)) continue;
        for (const XCountry* b : helpers_.GetNeighbours(id)) {
            if (!b || b->HasInvader()) continue;
            const XPosList& toward = helpers_.GetPairHexes(id, b->id);
            const XPosList& back = helpers_.GetPairHexes(b->id, id);
            // A border counts as broad only if both sides have more than one hex. One hex against
            // three is still narrow, and so is one against one.
            if (toward.size() > 1 && back.size() > 1) continue;
            for (XPOS p : toward) {
                if (!ownNarrow_.Contains(p.x, p.y)) continue;
                for (int d = 0; d < kHexDirections; ++d) {
                    const XPOS n = HexNeighbour(p, d);
                    if (grid_.IsValidPos(n) && grid_.GetCountryIdAt(n) == b->id) ownNarrow_.At(p) |= 1 << d;
                }
            }
        }
    }
}

// Rebuilds six indexes in one pass: standing, reaching and full reaching, for each side. The lists
// are emptied but not removed, since they are addressed by country id.
void ai2Situation::IndexUnitsByCountry(const ai2ResourceList& resources) {
    for (std::vector<UnitList>& lists : unitIndex_) {
        for (UnitList& list : lists) list.clear();
    }
    XPosList hexes;
    for (ai2Resource* resource : resources) {
        ai2RealUnit* u = resource ? resource->AsRealUnit() : nullptr;
        if (!u || !u->GetUnit()) continue;
        const bool own = u->IsOwn();
        const XPOS at = u->GetPosition();
        // A unit off the map is filed under id 0, so it is still listed but belongs to no country
        // from 1 to 254.
        const int32_t here = grid_.IsValidPos(at) ? grid_.GetCountryIdAt(at) : 0;
        unitIndex_[own ? kOwnStanding : kOpponentStanding][static_cast<size_t>(here & 0xFF)].push_back(u);
        XByteGrid& mask = own ? forbiddenOwn_ : forbiddenOpponent_;
        SizeToMap(mask);
        hexes.clear();
        game_.CollectReachHexes(hexes, *u->GetUnit(), &mask, 0, false);
        for (XPOS p : hexes) {
            if (!grid_.IsValidPos(p)) continue;
            // Many reach hexes lie in the same country; a unit reaching 12 hexes of country 40
            // must appear there once.
            AppendOnce(unitIndex_[own ? kOwnReaching : kOpponentReaching][grid_.GetCountryIdAt(p) & 0xFF], u);
        }
        // The buffer is shared by both queries, so the first result must not leak into the full
        // lists.
        hexes.clear();
        game_.FindReachableHexes(hexes, *u->GetUnit(), &mask, 0, false);
        for (XPOS p : hexes) {
            if (!grid_.IsValidPos(p)) continue;
            AppendOnce(unitIndex_[own ? kOwnReachingFull : kOpponentReachingFull][grid_.GetCountryIdAt(p) & 0xFF],
                       u);
        }
    }
}

// Absent countries lose their maps. For present ones the kinds that are neither searched nor
// copied keep 0 by 0 grids, which readers can recognise by size.
void ai2Situation::BuildCountryReachMaps() {
    for (int32_t id = 1; id <= 254; ++id) {
        const XCountry* z = Present(id);
        if (!z) {
            for (auto& map : countryMaps_) map.erase(id);
            continue;
        }
        // Every grid starts empty; the buffers of the last pass are reused.
        for (auto& map : countryMaps_) {
            KindGrids& grids = map[id];
            grids.resize(kAiKindCount);
            for (XDoubleGrid& g : grids) g.Resize(0, 0);
        }
        auto grid = [&](CountryMap map, int32_t kind) -> XDoubleGrid& {
            return countryMaps_[static_cast<size_t>(map)][id][static_cast<size_t>(kind)];
        };
        auto land = [&](int32_t kind, bool own) {
            const CountryMap reach = own ? kOwnReach : kOpponentReach;
            const CountryMap via = own ? kOwnReachVia : kOpponentReachVia;
            const CountryMap fire = own ? kOwnFireReach : kOpponentFireReach;
            const CountryMap fireVia = own ? kOwnFireReachVia : kOpponentFireReachVia;
            const int32_t mp = ai2KindMovePoints(kind);
            const int32_t hp = ai2KindHP(kind);
            ReachTurns(grid(reach, kind), z->landHexes, kind, mp, own, 0, hp);
            // Fire reach is derived from the reach grid just computed, so the order within each
            // pair matters.
            FireReach(grid(fire, kind), grid(reach, kind), ai2KindWR(kind), own);
            ReachTurnsViaTransport(grid(via, kind), z->landHexes, kind, mp, own, 0, hp);
            FireReach(grid(fireVia, kind), grid(via, kind), ai2KindWR(kind), own);
        };
        auto naval = [&](int32_t kind, bool own) {
            const CountryMap reach = own ? kOwnNavalReach : kOpponentNavalReach;
            const CountryMap fire = own ? kOwnNavalFireReach : kOpponentNavalFireReach;
            ReachTurns(grid(reach, kind), z->waterHexes, kind, ai2KindMovePoints(kind), own, 0, ai2KindHP(kind));
            FireReach(grid(fire, kind), grid(reach, kind), ai2KindWR(kind), own);
        };
        auto copy = [&](std::initializer_list<CountryMap> maps, int32_t from, int32_t to) {
            for (CountryMap map : maps) grid(map, to).Assign(grid(map, from));
        };
        for (int32_t kind : kLandKinds) {
            // Kind 1 is searched even when unavailable, because kinds 0, 2, 3 and 4 are copied
            // from it below.
            if (kind == 1 || Available(kind, true)) land(kind, true);
        }
        land(1, false);
        for (int32_t kind : kNavalKinds) {
            if (Available(kind, true)) naval(kind, true);
        }
        // The opponent's kind 10 is likewise searched unconditionally as the source for the naval
        // copies. The own side has no such copies, so its kind 10 depends on availability.
        naval(10, false);
        const auto ownLand = {kOwnReachVia, kOwnReach, kOwnFireReachVia, kOwnFireReach};
        const auto opponentLand = {kOpponentReachVia, kOpponentReach, kOpponentFireReachVia, kOpponentFireReach};
        const auto opponentNaval = {kOpponentNavalReach, kOpponentNavalFireReach};
        for (int32_t kind : kLandCopiesBoth) {
            // Copying has to follow the searches; earlier it would hand on the empty grids set up
            // above.
            if (Available(kind, true)) copy(ownLand, 1, kind);
            if (Available(kind, false)) copy(opponentLand, 1, kind);
        }
        for (int32_t kind : kLandCopiesOpponent) {
            if (Available(kind, false)) copy(opponentLand, 1, kind);
        }
        for (int32_t kind : kNavalCopiesOpponent) {
            if (Available(kind, false)) copy(opponentNaval, 10, kind);
        }
    }
}
