#pragma once
// The six neighbour directions of a hex in doubled coordinates, plus the hex itself as entry 6
// (used only by the aura zones). The table is a compile-time constant, so reading it from any
// thread needs no lock.
#include <cstdint>

#include "model/grid/xpos.h"

inline constexpr int kHexDirections = 6;

inline constexpr XPOS gHexNeighbourOffsets[kHexDirections + 1] = {
    {1, -1}, {1, 1}, {0, 2}, {-1, 1}, {-1, -1}, {0, -2}, {0, 0},
};

// Entry 0..6 of the table; any other index gives (0, 0).
constexpr XPOS GetHexNeighbourOffset(int direction) {
    return (direction >= 0 && direction <= kHexDirections) ? gHexNeighbourOffsets[direction] : XPOS{0, 0};
}

// The neighbour of a position in a direction 0..5 (no grid test).
constexpr XPOS HexNeighbour(XPOS p, int direction) {
    const XPOS o = GetHexNeighbourOffset(direction);
    return {p.x + o.x, p.y + o.y};
}
