#pragma once
// Unit types whose presence on a hex changes the hex grid.
#include <cstdint>

// A living one adds an aura zone of its side (or of its carrier's side while carried).
constexpr bool IsAuraUnitType(int32_t type) {
    return type == 30 || type == 31;
}

// Unit types that hold other units, the base among them.
constexpr bool IsCarrierUnitType(int32_t type) {
    return type == 12 || type == 25 || type == 29 || type == 32 || type == 37 || type == 39 || type == 99;
}

// Carriers whose living aura passengers project their zones from the carrier's hex.
constexpr bool IsAuraCarrierType(int32_t type) { return IsCarrierUnitType(type); }

// Stands on three hexes in a line and turns each into pontoon terrain while alive.
inline constexpr int32_t kPontoonUnitType = 88;

// Cargo slots of every unit.
inline constexpr int kCargoSlots = 8;
