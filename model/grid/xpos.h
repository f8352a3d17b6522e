#pragma once
// A hex position in doubled coordinates: a hex exists only where column and row have the same
// parity. (-1, -1) means "no position" everywhere in the game model.
#include <cstdint>
#include <span>
#include <vector>

struct XPOS {
    int32_t x = -1;  // column
    int32_t y = -1;  // row

    constexpr XPOS() = default;
    constexpr XPOS(int32_t column, int32_t row) : x(column), y(row) {}

    friend bool operator==(const XPOS& a, const XPOS& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const XPOS& a, const XPOS& b) { return !(a == b); }
    // Row first, then column: the order of the countries' sorted hex lists. The ordering never
    // switches at run time, so comparisons need no shared state.
    friend bool operator<(const XPOS& a, const XPOS& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }
};

inline constexpr XPOS kNoPos{-1, -1};

using XPosList = std::vector<XPOS>;
// Start lists as the searches take them: a list, or one position without building a list.
using XPosSpan = std::span<const XPOS>;
