// Country outlines and coastlines: walks along the sides of a region of hexes, keeping the region
// on the same hand, from a start side back to it.
#include <algorithm>
#include <cstdint>

#include "core/base/user_data/log.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"

namespace {

int NextDirection(int dir, int by) {
    return (dir + by) % kHexDirections;
}

}  // namespace

bool XHexGrid::IsCountryBorderEdge(XPOS p, int32_t dir) const {
    const int32_t country = GetCountryIdAt(p);
    const XPOS n = HexNeighbour(p, dir);
    if (IsValidPos(n)) return GetCountryIdAt(n) != country;
    return country != 0;
}

bool XHexGrid::IsCoastEdge(XPOS p, int32_t dir) const {
    if (IsValidPos(p) && GetTerrainAt(p) == kTerrainWater) return false;
    const XPOS n = HexNeighbour(p, dir);
    return IsValidPos(n) && GetTerrainAt(n) == kTerrainWater;
}

// Steps 2 and 3 of both tracers: at each hex, report the sides d, d + 1, ... while they are
// edges; at the first side that is not, step across it and go on two directions back from the
// one stepped along. Stops at the start side (start, 0) met again. False, with a log line, when
// the walk does not close, which consistent edge tests never cause: the bound only guarantees an
// end.
template <class IsEdge, class OnEdge, class OnLeave>
bool XHexGrid::WalkOutline(XPOS start, IsEdge isEdge, OnEdge onEdge, OnLeave onLeave) const {
    // Every side of the cells within two rows or columns of the grid at most twice.
    int64_t budget = 12 * (static_cast<int64_t>(width_) + 4) * (static_cast<int64_t>(height_) + 4) + 64;
    XPOS p = start;
    int dir = 0;
    bool first = true;
    while (budget > 0) {
        int edgesHere = 0;
        while (edgesHere < kHexDirections && isEdge(p, dir)) {
            --budget;
            onEdge(p, dir);
            if (!first && p == start && dir == 0) return true;
            first = false;
            dir = NextDirection(dir, 1);
            ++edgesHere;
        }
        if (edgesHere == kHexDirections) {
            // A lone hex: all six sides were edges and the walk is back at its first side.
            if (p == start && dir == 0) return true;
            break;
        }
        --budget;
        onLeave(p);
        p = HexNeighbour(p, dir);
        dir = NextDirection(dir, 4);
    }
    LogError("XHexGrid: the outline walk from (%d, %d) did not close; outline cut", start.x, start.y);
    return false;
}

void XHexGrid::TraceCountryBorder(XHexEdgeList& edges, const XPosList& countryHexes) const {
    if (countryHexes.empty()) return;
    // The list's first hex must still be a hex of a country: from anywhere else the walk towards
    // direction 0 would never meet a border.
    XPOS p = countryHexes.front();
    if (!IsValidPos(p) || GetCountryIdAt(p) == 0) return;
    while (!IsCountryBorderEdge(p, 0)) p = HexNeighbour(p, 0);

    XHexEdgeList trace;
    bool lastWasLand = false;
    auto isEdge = [&](XPOS h, int dir) { return IsCountryBorderEdge(h, dir); };
    auto onEdge = [&](XPOS h, int dir) {
        const XPOS n = HexNeighbour(h, dir);
        if (IsValidPos(n) && GetCountryIdAt(n) != 0) {
            trace.push_back(XHexEdge{h.x, h.y, dir});
            lastWasLand = true;
            return;
        }
        // A side facing the sea or the map's edge closes a run of land borders.
        if (lastWasLand) {
            trace.push_back(XHexEdge{h.x, h.y, dir});
            trace.push_back(kHexEdgeSeparator);
        }
        lastWasLand = false;
    };
    WalkOutline(p, isEdge, onEdge, [](XPOS) {});

    // Begin right after the first separator, so that a run crossing the start side is whole.
    const auto sep = std::find(trace.begin(), trace.end(), kHexEdgeSeparator);
    if (sep != trace.end()) {
        edges.insert(edges.end(), sep + 1, trace.end());
        edges.insert(edges.end(), trace.begin(), sep);
    } else {
        edges.insert(edges.end(), trace.begin(), trace.end());
    }
    edges.push_back(kHexEdgeSeparator);
}

void XHexGrid::CollectForeignNeighbourHexes(XPosList& list, const XPosList& countryHexes) const {
    for (const XPOS& p : countryHexes) {
        const int32_t own = GetCountryIdAt(p);
        for (int dir = 0; dir < kHexDirections; ++dir) {
            const int32_t other = GetCountryIdAt(HexNeighbour(p, dir));
            if (other != 0 && other != own) list.push_back(p);
        }
    }
}

void XHexGrid::GetForeignNeighbourMask(int32_t x, int32_t y, int32_t& value, int32_t& mask,
                                       const XCountryLookup* countries) const {
    mask = 0;
    if (!countries || !IsValidHex(x, y)) return;
    const int32_t own = GetCountryId(x, y);
    if (!countries->HasCountry(own)) return;
    value = -1;
    for (int dir = 0; dir < kHexDirections; ++dir) {
        const XPOS n = HexNeighbour(XPOS{x, y}, dir);
        const int32_t other = GetCountryIdAt(n);
        if (other != 0 && other != own) mask |= 1 << dir;
    }
}

void XHexGrid::TraceCoastlines(std::vector<XHexEdgeList>& coastlines) const {
    std::vector<uint8_t> visited(cells_.size(), 0);
    auto isEdge = [&](XPOS h, int dir) { return IsCoastEdge(h, dir); };
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = x & 1; y < height_; y += 2) {
            if (visited[static_cast<size_t>(Index(x, y))] ||
                cells_[static_cast<size_t>(Index(x, y))].terrain == kTerrainWater) {
                continue;
            }
            // Towards direction 0 over land to the first coast side. Once the walk leaves the map
            // it can never come back to the water, so this hex starts no coastline.
            XPOS p{x, y};
            while (IsValidPos(p) && !IsCoastEdge(p, 0)) p = HexNeighbour(p, 0);
            if (!IsValidPos(p) || visited[static_cast<size_t>(Index(p.x, p.y))]) continue;

            XHexEdgeList line;
            auto onEdge = [&](XPOS h, int dir) { line.push_back(XHexEdge{h.x, h.y, dir}); };
            auto onLeave = [&](XPOS h) {
                if (IsValidPos(h)) visited[static_cast<size_t>(Index(h.x, h.y))] = 1;
            };
            WalkOutline(p, isEdge, onEdge, onLeave);
            coastlines.push_back(std::move(line));
        }
    }
}
