#pragma once
// The unit type the player has picked in the new-unit chooser for the next set-up click; the
// chooser writes it, the screen's click, hover and phase handlers read it.
#include <cstdint>

// The value of gChosenUnitType while no type is chosen (one past the last buyable type).
inline constexpr int32_t kNoChosenUnitType = 43;

extern int32_t gChosenUnitType;
