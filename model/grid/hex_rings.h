#pragma once
// Rings of hexes around a centre without any grid test: the flight searches use them around
// (0, 0) as lists of offsets. XHexGrid::CollectRing keeps only the hexes of a grid.
//
// Ring order: the 6r hexes at distance exactly r, walked from centre + r x direction 4, r steps
// in direction 0, then r steps in each of directions 1 to 5; radius 0 is the centre alone.
#include <cstdint>

#include "model/grid/xpos.h"

// Appends the ring of radius r (nothing for r < 0).
void CollectHexRingAt(XPOS centre, int32_t r, XPosList& list);
// Appends the rings of radius from (at least 0) to to, in that order.
void CollectHexRing(XPOS centre, int32_t from, int32_t to, XPosList& list);
