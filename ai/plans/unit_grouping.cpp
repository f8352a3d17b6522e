/*
 * Groups units and hexes by filling a symmetric link matrix and taking its connected components.
 * The two entry points differ in the test that sets a link, then share the same breadth-first
 * search. Membership is therefore transitive: two units can land in one group through a chain of
 * others without being linked themselves. Results are appended to the caller's lists, which are
 * not cleared first.
 */
#include "ai/plans/unit_grouping.h"

#include <deque>

#include "ai/analysis/situation.h"
#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"

namespace {

constexpr int32_t kGroupingWater = 1;
constexpr int32_t kGroupingShipKind = 10;

// Breadth-first components of the symmetric links, each started at its lowest unvisited index.
std::vector<std::vector<size_t>> GroupingComponents(const std::vector<std::vector<uint8_t>>& links) {
    const size_t n = links.size();
    std::vector<uint8_t> visited(n, 0);
    std::vector<std::vector<size_t>> out;
    for (size_t start = 0; start < n; ++start) {
        if (visited[start]) continue;
        std::vector<size_t> component;
        std::deque<size_t> queue{start};
        visited[start] = 1;
        while (!queue.empty()) {
            const size_t i = queue.front();
            queue.pop_front();
            component.push_back(i);
            for (size_t j = 0; j < n; ++j) {
                if (links[i][j] && !visited[j]) {
                    // Marked when queued, not when taken out, so an index linked to several
                    // members still enters the queue only once.
                    visited[j] = 1;
                    queue.push_back(j);
                }
            }
        }
        out.push_back(std::move(component));
    }
    return out;
}

// Sets both directions because the search reads only the row of the index it takes out. A reach
// test that holds one way is thus enough to join two items.
void GroupingLink(std::vector<std::vector<uint8_t>>& links, size_t a, size_t b) {
    links[a][b] = 1;
    links[b][a] = 1;
}

}  // namespace

void ai2GroupUnits(XGameData& game, const ai2Situation& situation, const std::vector<ai2GenericUnit*>& units,
                   const XPosList& hexes, bool byKindOne, std::vector<ai2UnitGroup>& unitGroups,
                   std::vector<XPosList>& hexGroups) {
    const size_t n = units.size();
    const size_t m = hexes.size();
    // Indices below n are units and the rest hexes: with 3 units and 2 hexes, index 4 is hexes[1].
    // Links start only from units, so two hexes join only through units, and a hex no unit reaches
    // becomes a component with an empty unit group.
    std::vector<std::vector<uint8_t>> links(n + m, std::vector<uint8_t>(n + m, 0));
    auto itemPos = [&](size_t k) { return k < n ? units[k]->GetPosition() : hexes[k - n]; };
    XHexGrid& grid = game.GetGrid();
    XIntGrid cost;
    const XByteGrid open(grid.GetWidth(), grid.GetHeight(), 0);
    for (size_t i = 0; i < n; ++i) {
        const XPOS from = units[i]->GetPosition();
        if (byKindOne) {
            const int32_t mp = ai2KindMovePoints(1);
            grid.ComputeCostMap(cost, ai2KindMovementClass(1), XPosSpan(&from, 1), mp, mp, false, &open);
            for (size_t k = 0; k < n + m; ++k) {
                const XPOS p = itemPos(k);
                if (k != i && cost.Contains(p.x, p.y) && cost.At(p) < kAiUnreached) GroupingLink(links, i, k);
            }
        } else {
            const XDoubleGrid& turns = situation.GetUnitReachTurns(units[i], false);
            for (size_t k = 0; k < n + m; ++k) {
                const XPOS p = itemPos(k);
                // The bound just above 1 still accepts a one-turn trip whose sum was rounded
                // slightly upwards.
                if (k != i && turns.Contains(p.x, p.y) && turns.At(p) < 1.0001) GroupingLink(links, i, k);
            }
        }
    }
    for (const std::vector<size_t>& component : GroupingComponents(links)) {
        ai2UnitGroup group;
        XPosList hexGroup;
        for (size_t k : component) {
            if (k < n) {
                group.push_back(units[k]);
            } else {
                hexGroup.push_back(hexes[k - n]);
            }
        }
        // Both lists grow together, even when one side is empty, so equal indices describe the
        // same component as long as the lists had equal lengths on entry.
        unitGroups.push_back(std::move(group));
        hexGroups.push_back(std::move(hexGroup));
    }
}

void ai2GroupCoastalUnits(XGameData& game, const std::vector<ai2GenericUnit*>& units,
                          std::vector<ai2UnitGroup>& groups) {
    const XHexGrid& grid = game.GetGrid();
    const int32_t range = ai2KindWR(kGroupingShipKind);
    const size_t n = units.size();
    std::vector<std::vector<uint8_t>> links(n, std::vector<uint8_t>(n, 0));
    XPosList around;
    for (size_t i = 0; i < n; ++i) {
        const XPOS a = units[i]->GetPosition();
        around.clear();
        grid.CollectRings(a, 0, range, around);
        // Each pair is tested once, since the conditions are the same from either end and the link
        // is written both ways.
        for (size_t j = i + 1; j < n; ++j) {
            const XPOS b = units[j]->GetPosition();
            const int32_t distance = HexDistanceBetween(a, b);
            // The || binds before the ?:, so one unit on water is enough to apply the 2-hex limit,
            // and countries are then not compared. With a range of 3, two units 3 hexes apart fail
            // if either is on water but go on to the water search if both are on land in the same
            // country.
            const bool candidates = grid.GetTerrainAt(a) == kGroupingWater || grid.GetTerrainAt(b) == kGroupingWater
                                        ? distance <= 2
                                        : grid.GetCountryIdAt(a) == grid.GetCountryIdAt(b);
            if (!candidates || distance > range) continue;
            // The rings already lie within range of a, so only the distance to b remains to be
            // tested; the first water hex that fits settles the pair.
            for (XPOS w : around) {
                if (grid.IsValidPos(w) && grid.GetTerrainAt(w) == kGroupingWater && HexDistanceBetween(w, b) <= range) {
                    GroupingLink(links, i, j);
                    break;
                }
            }
        }
    }
    for (const std::vector<size_t>& component : GroupingComponents(links)) {
        ai2UnitGroup group;
        for (size_t k : component) group.push_back(units[k]);
        groups.push_back(std::move(group));
    }
}
