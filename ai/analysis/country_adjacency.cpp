/*
 * Builds the border tables in one walk over the map and then answers lookups from them. For each
 * hex that carries a country id, the constructor gathers the other ids it touches, directly or
 * across one passable hex of id 0. It records the pair flag and neighbour list at once, and files
 * the hexes per pair after the walk. The lookups change nothing, and ids outside 0..255 get false
 * or a shared empty list.
 */
#include "ai/analysis/country_adjacency.h"

#include <array>

#include "ai/base/ai_constants.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/movement_costs.h"

namespace {

constexpr int32_t kLandClass = 0;

}  // namespace

ai2CountryAdjacency::ai2CountryAdjacency(XGameData& game)
    : game_(game),
      adjacency_(static_cast<size_t>(kIds) * kIds, 0),
      neighbours_(kIds),
      borderHexes_(kIds) {
    const XHexGrid& grid = game.GetGrid();
    const int32_t width = grid.GetWidth();
    const int32_t height = grid.GetHeight();
    // Per hex in map order: the other country ids it touches.
    struct Touch {
        XPOS hex;
        int32_t country;
        std::vector<int32_t> ids;
    };
    std::vector<Touch> touches;
    auto adjoin = [&](int32_t m, int32_t other) {
        // The flag doubles as the duplicate check, so a country enters neighbours_[m] once. Id 0
        // is dropped here, so AreAdjacent(5, 0) is false even where GetPairHexes(5, 0) has hexes.
        if (other == 0 || adjacency_[static_cast<size_t>(other) * kIds + m]) return;
        adjacency_[static_cast<size_t>(other) * kIds + m] = 1;
        if (XCountry* c = game.GetCountry(other)) neighbours_[m].push_back(c);
    };
    // A hex under a pontoon is a bridge over water, not a piece of a country's border.
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = x & 1; y < height; y += 2) {
            if (grid.GetCell(x, y).terrain == kTerrainPontoon) continue;
            const int32_t m = grid.GetCountryId(x, y);
            if (!IsId(m)) continue;
            std::array<bool, kIds> seen{};
            Touch touch{{x, y}, m, {}};
            auto note = [&](int32_t id) {
                // The per-hex seen table keeps each id once in touch.ids; without it a hex with
                // three sides on one country would be listed three times for that pair.
                if (!IsId(id) || id == m || seen[id]) return;
                seen[id] = true;
                touch.ids.push_back(id);
                adjoin(m, id);
            };
            for (int d = 0; d < kHexDirections; ++d) {
                const XPOS n = HexNeighbour({x, y}, d);
                if (!grid.IsValidPos(n)) continue;
                const int32_t id = grid.GetCountryIdAt(n);
                note(id);
                // Only a passable hex of id 0 is looked through, and only one deep: a strip two
                // hexes wide does not join its two sides.
                if (id != 0 || grid.GetMoveCostChecked(n.x, n.y, kLandClass) >= kAiUnreached) continue;
                for (int e = 0; e < kHexDirections; ++e) {
                    const XPOS far = HexNeighbour(n, e);
                    if (grid.IsValidPos(far)) note(grid.GetCountryIdAt(far));
                }
            }
            if (!touch.ids.empty()) {
                borderHexes_[m].push_back(touch.hex);
                touches.push_back(std::move(touch));
            }
        }
    }
    for (const Touch& t : touches) {
        for (int32_t l : t.ids) pairHexes_[l * kIds + t.country].push_back(t.hex);
    }
}

bool ai2CountryAdjacency::AreAdjacent(int32_t a, int32_t b) const {
    return IsId(a) && IsId(b) && adjacency_[static_cast<size_t>(b) * kIds + a] != 0;
}

const XPosList& ai2CountryAdjacency::GetPairHexes(int32_t a, int32_t b) const {
    static const XPosList none;
    if (!IsId(a) || !IsId(b)) return none;
    // The key must be built as in the constructor: a = 3 and b = 7 give 7 * 256 + 3 = 1795, the
    // hexes of 3 that touch 7.
    const auto it = pairHexes_.find(b * kIds + a);
    return it == pairHexes_.end() ? none : it->second;
}

const std::vector<XCountry*>& ai2CountryAdjacency::GetNeighbours(int32_t country) const {
    static const std::vector<XCountry*> none;
    return IsId(country) ? neighbours_[country] : none;
}

const XPosList& ai2CountryAdjacency::GetBorderHexes(int32_t country) const {
    static const XPosList none;
    return IsId(country) ? borderHexes_[country] : none;
}
