#pragma once
// The file name proposed for the replay of a network deathmatch: the game id, the map's
// abbreviation, the two players' names (with "W" or "L" when the outcome is known) and the turn
// reached. Player names come from the other side: characters that could leave the replays folder
// or hide in a listing ('/', '\', ':', control characters) are dropped.
#include <cstdint>
#include <string>

#include "ingame/network/net_play.h"

struct XReplayNameFacts {
    int32_t gameId = 0;
    int32_t scenarioType = 0;
    int32_t modeFlags = 0;
    std::string title;
    std::wstring side1Name;
    std::wstring side2Name;
    int32_t localSide = 1;
    // The stored game record's results (1 playing, 2 won, 4 lost, 5 surrendered), when known.
    bool hasRecord = false;
    XNetGameStates results;
    // The scenario's own victory check for the local side: 0 none, 1 won, 2 lost.
    int32_t scenarioVictory = 0;
    int32_t endTurnsSide1 = 0;
    int32_t endTurnsSide2 = 0;
};

// The title's abbreviation: the first letter of each blank-separated word when it has a blank,
// else its first three characters; upper case.
std::string ReplayMapAbbreviation(const std::string& title);
// 1 the local side won, 2 it lost, 0 not decided.
int32_t ReplayOutcome(const XReplayNameFacts& facts);
// Empty unless the game is a network deathmatch.
std::string ProposeReplayName(const XReplayNameFacts& facts);

// The watched start of a replay lies in the first three quarters of its commands.
inline constexpr double kWatchSkipShare = 0.75;
inline constexpr double kRandomRange = 32767.0;
// The commands skipped at once for a random number of the generator (0..32767).
int32_t ReplayWatchSkip(int32_t random, int32_t commandCount);
