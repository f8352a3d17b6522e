#pragma once
// The two sides of a game. 0 stands for none; units, players and countries use 1 and 2.
#include <cstdint>

inline constexpr int32_t kSideNone = 0;
inline constexpr int32_t kSide1 = 1;
inline constexpr int32_t kSide2 = 2;
// Unit-store selections take this for "every side".
inline constexpr int32_t kAnySide = 7;

// 1 and 2 swap; any other value stays.
constexpr int32_t OppositeSide(int32_t side) {
    return side == kSide1 ? kSide2 : side == kSide2 ? kSide1 : side;
}
