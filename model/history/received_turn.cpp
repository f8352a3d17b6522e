/*
 * Accepts a received turn only if its frames fill the bytes exactly. The total size is checked
 * first, then the walk goes from header to header without looking into the bodies; the first
 * failure is logged and ends the check.
 */
#include "model/history/received_turn.h"

#include "core/base/user_data/log.h"
#include "model/commands/basic_cmd.h"
#include "platform/sys/byte_order.h"

namespace {

// type, version and body size, each int32 little-endian.
constexpr size_t kFrameHeader = 12;

}  // namespace

bool CheckReceivedTurnSize(int64_t bytes, int32_t gameId) {
    if (bytes >= 0 && bytes <= kMaxTurnBytes) return true;
    LogError("The turn received in game %d is refused: %lld bytes, more than any turn holds (%d)", gameId,
             static_cast<long long>(bytes), kMaxTurnBytes);
    return false;
}

bool CheckReceivedTurn(std::span<const uint8_t> frames, int32_t gameId) {
    if (!CheckReceivedTurnSize(static_cast<int64_t>(frames.size()), gameId)) return false;
    size_t at = 0;
    int32_t count = 0;
    while (at < frames.size()) {
        if (count == kMaxTurnCommands) {
            LogError("The turn received in game %d is refused: more than %d commands", gameId, kMaxTurnCommands);
            return false;
        }
        if (frames.size() - at < kFrameHeader) {
            LogError("The turn received in game %d is refused: command %d is cut short", gameId, count + 1);
            return false;
        }
        const int32_t body = plat::LoadLeInt32(frames.data() + at + 8);
        // The order matters: a negative body is ruled out before the cast to size_t, and the
        // header check above keeps the subtraction from wrapping. With 20 bytes left, a body may
        // have at most 20 - 12 = 8.
        if (body < 0 || body > kMaxCommandBody ||
            frames.size() - at - kFrameHeader < static_cast<size_t>(body)) {
            LogError("The turn received in game %d is refused: command %d has a body of %d bytes", gameId,
                     count + 1, body);
            return false;
        }
        at += kFrameHeader + static_cast<size_t>(body);
        ++count;
    }
    return true;
}
