#pragma once
// The sound groups of game events: each group has a number of variants (sound kinds group + 0 to
// count - 1), and a group with more than one never plays the same variant twice in a row. The
// last variant of every group lives for the whole run.
#include <cstdint>

// The kind that means no sound.
inline constexpr int32_t kNoSoundVariant = 775;

// A variant of the group drawn from core's generator, or kNoSoundVariant for a group that is not
// in the table or has no variants. Queues nothing.
int32_t DrawSoundVariant(int32_t group);
// Whether the group falls silent in replays and while the opponent's moves are shown.
bool IsQuietInPlayback(int32_t group);
