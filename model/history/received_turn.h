#pragma once
// Bounds of one turn received from the opponent: checked on its bytes, before anything is built
// from them. A peer that sends more than any honest turn holds is refused with one log line,
// instead of costing the receiver memory for every frame it packed.
#include <cstdint>
#include <span>

// A side's turn moves, fires and loads each of its units a few times; no honest turn comes near.
inline constexpr int32_t kMaxTurnCommands = 20000;
// That many frames of ordinary size; the block's uncompressed size is checked before inflating.
inline constexpr int32_t kMaxTurnBytes = 4 << 20;

// True when the bytes are whole command frames, at most kMaxTurnCommands of them and at most
// kMaxTurnBytes in all; otherwise false with one error line naming the game and the reason.
bool CheckReceivedTurn(std::span<const uint8_t> frames, int32_t gameId);
// The same limit on a block's announced size, for a caller that has not yet unpacked it.
bool CheckReceivedTurnSize(int64_t bytes, int32_t gameId);
