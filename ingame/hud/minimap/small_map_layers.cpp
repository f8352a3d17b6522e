/*
 * Turns the game's state into plain lists for the minimap painter, without drawing or keeping
 * anything itself. Countries and outlines feed the static layer, which is rebuilt only on request,
 * while the markers are collected for every drawn frame.
 */
#include "ingame/hud/minimap/small_map_layers.h"

#include <algorithm>

#include "model/game_data.h"
#include "model/grid/hex_edge.h"

namespace {

void AppendSmallMapHexes(std::vector<enMiniMapHex>& out, const XPosList& hexes) {
    for (const XPOS& p : hexes) out.push_back(enMiniMapHex{p.x, p.y});
}

}  // namespace

std::vector<enMiniMapCountry> SmallMapCountries(const XGameData& game, const XCountryPtrList& marked) {
    XCountryPtrList all;
    game.GetCountries().CollectAll(all);
    std::vector<enMiniMapCountry> out;
    out.reserve(all.size());
    for (XCountry* c : all) {
        enMiniMapCountry country;
        country.control = c->GetCountryControl(game.GetGrid());
        // Marked countries are recognised by pointer, so the list must hold the game's own country
        // objects, not copies.
        country.highlighted = std::find(marked.begin(), marked.end(), c) != marked.end();
        AppendSmallMapHexes(country.hexes, c->landHexes);
        AppendSmallMapHexes(country.hexes, c->waterHexes);
        out.push_back(std::move(country));
    }
    return out;
}

std::vector<enMiniMapOutline> SmallMapOutlines(const XGameData& game) {
    std::vector<enMiniMapOutline> out;
    XHexEdgeList edges;
    game.GetCountries().ForEachCountry([&](const XCountry& c) {
        // A country with any land is outlined along its land only; its water hexes count just when
        // it has no land.
        const XPosList& hexes = c.landHexes.empty() ? c.waterHexes : c.landHexes;
        if (hexes.empty()) return;
        edges.clear();
        game.GetGrid().TraceCountryBorder(edges, hexes);
        enMiniMapOutline outline;
        outline.control = c.GetCountryControl(game.GetGrid());
        // The side in direction d runs from corner d to corner d + 1.
        for (const XHexEdge& e : edges) {
            // Only directions 0 to 5 name a side of a hex; other edges add no steps.
            if (e.dir < 0 || e.dir >= 6) continue;
            outline.steps.push_back(enMiniMapOutlineStep{e.x, e.y, e.dir});
            // The remainder wraps the last side round: direction 5 gives the steps 5, 0 and then
            // 6, a value outside the corner numbers that follows each pair.
            outline.steps.push_back(enMiniMapOutlineStep{e.x, e.y, (e.dir + 1) % 6});
            outline.steps.push_back(enMiniMapOutlineStep{e.x, e.y, 6});
        }
        if (!outline.steps.empty()) out.push_back(std::move(outline));
    });
    return out;
}

enMiniMapMarkers SmallMapMarkers(const XGameData& game, const float* viewCorners, float x0, float y0) {
    enMiniMapMarkers markers;
    for (const auto& [id, unit] : game.GetUnitStore().Units()) {
        // Empty entries and units without hit points left get no dot.
        if (!unit || unit->hitPoints <= 0) continue;
        markers.units.push_back(
            enMiniMapUnit{unit->pos.x, unit->pos.y, unit->side, unit->GetType(), unit->GetMoveClass()});
    }
    game.GetCountries().ForEachCountry([&](const XCountry& c) {
        // Position (0, 0) counts as having no capital, as does a model of 0.
        if (c.capitalModel == 0 || (c.capital.x == 0 && c.capital.y == 0)) return;
        markers.capitals.push_back(enMiniMapCapital{c.capital.x, c.capital.y, c.capitalOwnerSide, c.capitalModel});
        // The small dot over the large one: drawn with the units.
        markers.units.push_back(enMiniMapUnit{c.capital.x, c.capital.y, c.capitalOwnerSide, -1, 0});
    });
    if (viewCorners) {
        // viewCorners must hold eight floats, four x, y pairs. The offsets are subtracted from
        // each pair: x = 10 with x0 = 1.5 gives 8.5. Given null, the list stays empty.
        for (int i = 0; i < 4; ++i) {
            markers.viewCorners.push_back(viewCorners[2 * i] - x0);
            markers.viewCorners.push_back(viewCorners[2 * i + 1] - y0);
        }
    }
    return markers;
}
