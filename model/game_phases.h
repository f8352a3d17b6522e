#pragma once
// The vocabularies of a running game: phase numbers, mode flags (how the game is played) and
// game-type bits (unit set and options), with the unit-type availability of each unit set.
#include <cstdint>

// A side's turn runs guerilla, combat, deployment, disclose, end turn while the other side stands
// in the movement display.
inline constexpr int32_t kPhaseGuerilla = 1;
inline constexpr int32_t kPhaseCombat = 2;
inline constexpr int32_t kPhaseContribution = 3;  // not entered by the turn sequence
inline constexpr int32_t kPhaseDisclose = 4;
inline constexpr int32_t kPhaseDeployment = 5;
inline constexpr int32_t kPhaseEndTurn = 6;
inline constexpr int32_t kPhaseShowMovement = 7;
inline constexpr int32_t kPhaseShowReplay = 8;  // not entered by the turn sequence

constexpr bool IsValidPhase(int32_t phase) {
    return phase >= kPhaseGuerilla && phase <= kPhaseShowReplay;
}

// "GUERILLA" ... "SHOW REPLAY"; an empty text for a number that is not a phase.
const char* GetPhaseName(int32_t phase);

// Mode flags: bits given to a game by whoever starts it.
inline constexpr int32_t kModeTraining = 0x1;
inline constexpr int32_t kModeSingle = 0x2;
inline constexpr int32_t kModeRandomCountries = 0x4;
inline constexpr int32_t kModeCampaign = 0x8;
inline constexpr int32_t kModeReplay = 0x10;
inline constexpr int32_t kModeHotSeat = 0x20;
inline constexpr int32_t kModeRandomOrder = 0x40;
inline constexpr int32_t kModeAssault = 0x80;
inline constexpr int32_t kModeNetwork = 0x100;
inline constexpr int32_t kModeHotSeatNoCopy = 0x200;
inline constexpr int32_t kModeHotSeatDealt = 0x400;
inline constexpr int32_t kModeObserving = 0x800;
// Groups tested as a whole.
inline constexpr int32_t kModesSideFromScenario = 0x8B;
inline constexpr int32_t kModesWithComputer = 0xCE;
inline constexpr int32_t kModesNoComputerCopy = 0x600;
inline constexpr int32_t kModesLocal = 0xFF;

// Game type: exactly one of the unit-set bits picks a column of the availability table.
inline constexpr int32_t kGameTypeUnitSet1 = 8;
inline constexpr int32_t kGameTypeUnitSet2 = 16;
inline constexpr int32_t kGameTypeUnitSet3 = 32;
inline constexpr int32_t kGameTypeUnitSet4 = 64;
inline constexpr int32_t kGameTypeChessClock = 0x80;
inline constexpr int32_t kGameTypeLocal = kGameTypeUnitSet3;
inline constexpr int32_t kGameTypeLocalGodMode = kGameTypeUnitSet4;

// Types above this one are never for sale.
inline constexpr int32_t kLastBuyableUnitType = 42;

// 1..4 for exactly one of the bits 8, 16, 32, 64 among the bits 2, 8, 16, 32, 64; 0 otherwise.
int32_t GetUnitSetColumn(int32_t gameType);
// Whether the unit set of the game type lets the type be bought; false above type 42.
bool IsUnitTypeAllowed(int32_t unitType, int32_t gameType);
