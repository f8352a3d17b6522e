#pragma once
// The entries of the in-game quick menu for the running game, in the order the menu shows them:
// one table for watching a replay, one for a local game and one for a network game.
#include <cstdint>
#include <vector>

struct XQuickMenuGame {
    int32_t modeFlags = 0;
    int32_t phase = 0;
    int32_t gameType = 0;
    int32_t localEndTurns = 0;
    int32_t sideOneEndTurnsBefore = 0;
    bool clockTimeLeft = true;
    // The folder of saves (or the older one in the game folder) holds a saved game.
    bool hasSavedGames = false;
};

// The text keys of the entries.
std::vector<const char*> QuickMenuEntries(const XQuickMenuGame& game);
