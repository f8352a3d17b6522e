#pragma once
// The rules of the end of a turn that depend on the kind of game alone.
#include <cstdint>
#include <string>

// Mode bits as the end of a turn reads them: a career game, and the two LAN bits (tested
// together).
inline constexpr int32_t kModeCareerGame = 0x40;
inline constexpr int32_t kModesLan = 0x200 | 0x400;

// The automatic save's path for the game's mode flags (in the folder of its saves), or empty when
// none is written (a LAN game whose local side has not ended a turn yet, network games).
std::string AutosavePathFor(int32_t modeFlags, int32_t localEndTurns);
// misc "HideAIThinking": 1 minimises a windowed game while the computer plays, 2 a full-screen
// one, 3 any, 0 (and any other value) none.
bool HidesWhileComputerPlays(int32_t hideSetting, bool windowed);
