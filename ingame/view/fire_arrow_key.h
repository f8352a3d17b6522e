#pragma once
// The id of a fire arrow in the world: the weapon in bits 30 and 31, the shooter's unit id in
// bits 16 to 29 and the target's unit id in bits 0 to 15. A shooter id that does not fit its 14
// bits would spill into the weapon bits and name another arrow: such a shooter gets no arrow.
#include <cstdint>

inline constexpr int32_t kFireArrowShooterLimit = 1 << 14;
inline constexpr int32_t kFireArrowTargetLimit = 1 << 16;

// Whether the ids fit their fields, and the key they make.
constexpr bool FitsFireArrowKey(int32_t shooter, int32_t target, int32_t weapon) {
    return shooter >= 0 && shooter < kFireArrowShooterLimit && target >= 0 && target < kFireArrowTargetLimit &&
           weapon >= 0 && weapon <= 3;
}
constexpr int32_t FireArrowKey(int32_t shooter, int32_t target, int32_t weapon) {
    return static_cast<int32_t>((static_cast<uint32_t>(weapon) << 30) | (static_cast<uint32_t>(shooter) << 16) |
                                static_cast<uint32_t>(target));
}

// The key of the arrow, or false (one log line for the whole run) when the shooter does not fit.
bool PackFireArrowKey(int32_t weapon, int32_t shooter, int32_t target, int32_t* key);
// The shooter's and the target's unit ids of a key.
inline int32_t FireArrowShooter(int32_t key) {
    return static_cast<int32_t>((static_cast<uint32_t>(key) >> 16) & 0x3FFFu);
}
inline int32_t FireArrowTarget(int32_t key) {
    return static_cast<int32_t>(static_cast<uint32_t>(key) & 0xFFFFu);
}
