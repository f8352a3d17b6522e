#pragma once
// One side of a hex, as the border and coast tracers list them. A separator record ends each run
// of a country's outline.
#include <cstdint>
#include <vector>

struct XHexEdge {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dir = 0;  // 0..5, the direction of the side; 6 in the separator

    friend bool operator==(const XHexEdge& a, const XHexEdge& b) {
        return a.x == b.x && a.y == b.y && a.dir == b.dir;
    }
};

inline constexpr XHexEdge kHexEdgeSeparator{-10, -10, 6};

using XHexEdgeList = std::vector<XHexEdge>;
