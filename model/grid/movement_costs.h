#pragma once
// What entering a hex costs, by terrain and movement class. The table is a compile-time constant:
// every thread reads it without a lock.
#include <array>
#include <cstdint>

// Impassable in the cost table and unreached in cost maps (every byte 1, so a byte fill of 1
// sets it). Any sum containing it exceeds every move budget.
inline constexpr int32_t kImpassable = 16843009;

inline constexpr int kTerrainCount = 13;
inline constexpr int kMoveClassCount = 9;

// Terrains with fixed roles.
inline constexpr int32_t kTerrainWater = 1;    // a fresh grid, a hex freed by a pontoon
inline constexpr int32_t kTerrainPontoon = 5;  // under a living pontoon unit
inline constexpr int32_t kTerrainNoCountry11 = 11;
inline constexpr int32_t kTerrainNoCountry12 = 12;
// What GetTerrainAt answers for a position that is not a hex.
inline constexpr int32_t kTerrainNone = 65535;

// Movement classes with fixed roles.
inline constexpr int32_t kMoveClassAircraft = 4;   // steps of 10 on every terrain
inline constexpr int32_t kMoveClassFlight2 = 5;    // side 2's flights: barred by side 1's aura
inline constexpr int32_t kMoveClassFlight1 = 6;    // side 1's flights: barred by side 2's aura
inline constexpr int32_t kMoveClassPassBlock = 8;  // passes blocked hexes, never ends on one

constexpr bool IsFlightClass(int32_t moveClass) {
    return moveClass == kMoveClassFlight2 || moveClass == kMoveClassFlight1;
}
constexpr bool IsValidMoveClass(int32_t moveClass) {
    return moveClass >= 0 && moveClass < kMoveClassCount;
}
constexpr bool IsValidTerrain(int32_t terrain) {
    return terrain >= 0 && terrain < kTerrainCount;
}

using XMoveCostRow = std::array<int32_t, kMoveClassCount>;

namespace move_cost_detail {
constexpr std::array<XMoveCostRow, kTerrainCount> MakeMoveCostTable() {
    constexpr int32_t X = kImpassable;
    return {{
        {10, 10, 2, 3, 10, X, X, 10, X},       // 0
        {X, X, 10, 10, 10, 10, 10, 10, 10},    // 1 water
        {10, 10, 10, 10, 10, 10, 10, 10, 10},  // 2
        {10, 10, 10, X, 10, 10, 10, 10, X},    // 3
        {5, 10, 10, X, 10, 10, 10, 10, X},     // 4
        {X, X, X, X, 10, X, X, X, X},          // 5 pontoon
        {10, 20, X, X, 10, 10, 10, 10, X},     // 6
        {10, 20, 10, X, 10, 10, 10, 10, X},    // 7
        {10, 20, 10, X, 10, 10, 10, 20, X},    // 8
        {10, 20, 10, X, 10, 10, 10, 10, X},    // 9
        {X, X, 10, X, 10, X, X, 10, X},        // 10
        {X, X, X, X, 10, X, X, X, X},          // 11
        {10, 20, 10, X, 10, 10, 10, 10, X},    // 12
    }};
}
}  // namespace move_cost_detail

// gMoveCostTable[terrain][class].
inline constexpr std::array<XMoveCostRow, kTerrainCount> gMoveCostTable =
    move_cost_detail::MakeMoveCostTable();

// The nine costs of a terrain; a terrain outside 0..12 is impassable for every class.
const XMoveCostRow& GetMoveCostRow(int32_t terrain);

// The table entry, impassable for a terrain or class out of range.
constexpr int32_t MoveCostFor(int32_t terrain, int32_t moveClass) {
    return (IsValidTerrain(terrain) && IsValidMoveClass(moveClass)) ? gMoveCostTable[terrain][moveClass]
                                                                    : kImpassable;
}
