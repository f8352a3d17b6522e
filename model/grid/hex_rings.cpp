#include "model/grid/hex_rings.h"

#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"

#include <cstdint>

namespace {

// Calls visit(position) for each hex of the ring of radius r >= 1 in ring order. Walks in 64 bits
// so that far-off centres cannot overflow; positions are taken modulo 2^32 like any int32 sum.
template <class Visit>
void WalkHexRing(XPOS centre, int32_t r, Visit&& visit) {
    const XPOS corner = gHexNeighbourOffsets[4];
    int64_t x = centre.x + static_cast<int64_t>(r) * corner.x;
    int64_t y = centre.y + static_cast<int64_t>(r) * corner.y;
    for (int side = 0; side < kHexDirections; ++side) {
        const XPOS step = gHexNeighbourOffsets[side];
        for (int32_t i = 0; i < r; ++i) {
            visit(XPOS{static_cast<int32_t>(x), static_cast<int32_t>(y)});
            x += step.x;
            y += step.y;
        }
    }
}

}  // namespace

void CollectHexRingAt(XPOS centre, int32_t r, XPosList& list) {
    if (r < 0) return;
    if (r == 0) {
        list.push_back(centre);
        return;
    }
    list.reserve(list.size() + static_cast<size_t>(6) * r);
    WalkHexRing(centre, r, [&](XPOS p) { list.push_back(p); });
}

void CollectHexRing(XPOS centre, int32_t from, int32_t to, XPosList& list) {
    for (int32_t r = from < 0 ? 0 : from; r <= to; ++r) CollectHexRingAt(centre, r, list);
}

void XHexGrid::CollectRing(XPOS centre, int32_t r, XPosList& list) const {
    if (r < 0) return;
    if (r == 0) {
        list.push_back(centre);
        return;
    }
    // Every ring position shares the centre's parity, and a ring reaches the grid only when its
    // radius is within the grid's extent of the centre's distance to (0, 0): skip hopeless walks.
    if ((centre.x ^ centre.y) & 1) return;
    const int64_t cx = centre.x < 0 ? -static_cast<int64_t>(centre.x) : centre.x;
    const int64_t cy = centre.y < 0 ? -static_cast<int64_t>(centre.y) : centre.y;
    const int64_t toOrigin = cx > cy ? cx : (cx + cy) / 2;
    const int64_t extent = static_cast<int64_t>(width_) + height_;
    if (r > toOrigin + extent || r < toOrigin - extent) return;
    WalkHexRing(centre, r, [&](XPOS p) {
        if (IsValidPos(p)) list.push_back(p);
    });
}

void XHexGrid::CollectRings(XPOS centre, int32_t from, int32_t to, XPosList& list) const {
    for (int32_t r = from < 0 ? 0 : from; r <= to; ++r) CollectRing(centre, r, list);
}
