/*
 * Paces repeated requests by a count of tries and the time of the last one.
 */
#include "lobby/window/player_list_retry.h"

#include "core/base/elapsed_ticks.h"
#include "core/base/user_data/log.h"

uint32_t XPlayerListRetry::PauseAfter(uint32_t tries) {
    uint32_t pause = kFirstPauseMs;
    // One try gives 2000 ms, two give 4000, five 32000; six reach 64000 and are cut to 60000.
    // Stopping at the cap keeps the doubling from overflowing.
    for (uint32_t i = 1; i < tries && pause < kLongestPauseMs; ++i) pause *= 2;
    return pause < kLongestPauseMs ? pause : kLongestPauseMs;
}

bool XPlayerListRetry::TryNow(uint32_t nowMs) {
    if (tries_ > 0 && ElapsedTicks(lastTryMs_, nowMs) < PauseAfter(tries_)) return false;
    // True only on the second try, so the warning comes once per reset.
    if (tries_ == 1) {
        LogWarning("The game server sent no player list; asking again after pauses growing to %u s",
                   kLongestPauseMs / 1000);
    }
    // The count stops at its maximum; wrapping to 0 would look like a first try.
    if (tries_ < UINT32_MAX) ++tries_;
    lastTryMs_ = nowMs;
    return true;
}

void XPlayerListRetry::Reset() {
    tries_ = 0;
}

XPlayerListRetry& PlayerListRetry() {
    static XPlayerListRetry retry;
    return retry;
}
