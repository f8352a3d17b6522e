#pragma once
// The pacing of the player-list request while the store has no players. The lobby's pages ask on
// every frame; against a game server that does not answer or refuses the list, asking that often
// would log in ten times a second for as long as the lobby is open. So the first try goes at once
// and each later one waits twice as long as the one before, up to a cap; the log is told once
// that the list does not come. A list that arrives, or the player's own refresh, starts afresh.
#include <cstdint>

class XPlayerListRetry {
public:
    static constexpr uint32_t kFirstPauseMs = 2000;
    static constexpr uint32_t kLongestPauseMs = 60000;

    // Whether the list may be asked for at this time (milliseconds of the injectable clock); each
    // true answer counts as a try.
    bool TryNow(uint32_t nowMs);
    // The store has players, or the player asked for a refresh: the next try goes at once.
    void Reset();
    // Tries since the last reset.
    uint32_t Tries() const { return tries_; }
    // The pause before the try after the given number of tries.
    static uint32_t PauseAfter(uint32_t tries);

private:
    uint32_t tries_ = 0;
    uint32_t lastTryMs_ = 0;
};

// The lobby's one pacing, shared by all its pages.
XPlayerListRetry& PlayerListRetry();
