#pragma once
// The victory screen's choices and the next scenario, as the facts of the ended game decide them.
#include <cstdint>
#include <string>
#include <vector>

#include "ingame/front_end_link.h"

// Buttons (and marks) of the victory screen; its result is the flag of the pressed button.
inline constexpr uint32_t kVictoryReplay = 0x1;
inline constexpr uint32_t kVictoryPlayAgain = 0x2;
inline constexpr uint32_t kVictoryExit = 0x4;
inline constexpr uint32_t kVictoryNext = 0x10;
inline constexpr uint32_t kVictoryStatistics = 0x20;
inline constexpr uint32_t kVictoryContinue = 0x40;
inline constexpr uint32_t kVictoryRevenge = 0x80;
inline constexpr uint32_t kVictorySurrenderText = 0x100;
inline constexpr uint32_t kVictoryNextCareer = 0x200;
inline constexpr uint32_t kVictoryLoad = 0x400;
inline constexpr uint32_t kVictoryNoTurnOnServer = 0x800;

struct XVictoryFacts {
    int32_t modeFlags = 0;
    int32_t phase = 0;
    bool victory = false;
    bool opponentIsComputer = false;
    bool opponentSurrendered = false;
    bool noTurnOnServer = false;
};

// The victory screen's flags; sets markCompleted when the won scenario is to be recorded.
uint32_t VictoryDialogFlags(const XVictoryFacts& facts, bool* markCompleted);

// The catalogue entry to start after the current scenario (the scenario file name of the game):
// the current one is the entry whose name is the file's base name, else the first whose name
// occurs in the file name; the first entry after it that is not completed, searching on from the
// beginning (as far as the current one). -1 when none qualifies.
int32_t FindNextScenario(const std::vector<XScenarioMark>& catalogue, const std::string& scenarioFile);
