#pragma once
// Hex steps between two positions in doubled coordinates. Pure arithmetic: safe from any thread.
#include <cstdint>

#include "model/grid/xpos.h"

constexpr int32_t HexDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int32_t dy = y2 > y1 ? y2 - y1 : y1 - y2;
    return dx > dy ? dx : (dx + dy) / 2;
}

constexpr int32_t HexDistanceBetween(XPOS a, XPOS b) {
    return HexDistance(a.x, a.y, b.x, b.y);
}

constexpr bool IsAdjacentHex(XPOS a, XPOS b) {
    return HexDistanceBetween(a, b) == 1;
}
