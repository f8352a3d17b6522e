#pragma once
// Values every part of the computer player shares: the unreached cost of its integer grids, the
// "never" of its turn grids, its comparison threshold and the size of its kind tables.
#include <cstdint>

// Every byte 1: the grid searches' impassable cost, and "not reached" in the player's cost grids.
inline constexpr int32_t kAiUnreached = 16843009;
// Turns that mean never, in turn grids and in the inverse of the turn discount.
inline constexpr double kAiNeverTurns = 168430.0;
// Below this a value counts as nothing; a candidate must beat another by more to replace it.
inline constexpr double kAiEpsilon = 0.0001;
// Kinds 0..21; 22 stands for no kind.
inline constexpr int32_t kAiKindCount = 22;
inline constexpr int32_t kAiNoKind = 22;
// Purchase slots: guerilla money (phase 1), deployment money (phase 5), disclose money (phase 4);
// 3 is no slot (the combat phase and the others buy nothing).
inline constexpr int32_t kAiSlotGuerilla = 0;
inline constexpr int32_t kAiSlotDeployment = 1;
inline constexpr int32_t kAiSlotDisclose = 2;
inline constexpr int32_t kAiNoSlot = 3;
