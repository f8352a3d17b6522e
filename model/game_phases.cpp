/*
 * Answers two small questions about a running game: what a phase is called, and whether a unit
 * type is on sale. For a sale, the game type's bits pick a column, the unit type picks a row of
 * flags, and the flag where they meet decides. Phase numbers and unit types outside their ranges
 * get an empty name or false.
 */
#include "model/game_phases.h"

namespace {

// Indexed directly by phase number, so the order must match the phase constants; the empty entry
// at 0 puts phase 1 at index 1.
constexpr const char* kPhaseNames[] = {
    "",           "GUERILLA", "COMBAT",        "CONTRIBUTION", "DISCLOSE",
    "DEPLOYMENT", "END TURN", "SHOW MOVEMENT", "SHOW REPLAY",
};

// Rows of unit types sharing their availability; columns 0..4.
struct XAvailabilityRow {
    bool column[5];
};

constexpr XAvailabilityRow kAllSets{{true, true, true, true, true}};
constexpr XAvailabilityRow kSets1To4{{false, true, true, true, true}};
constexpr XAvailabilityRow kSets0And2To4{{true, false, true, true, true}};
constexpr XAvailabilityRow kSets3And4{{false, false, false, true, true}};
constexpr XAvailabilityRow kSet4{{false, false, false, false, true}};
constexpr XAvailabilityRow kNoSet{{false, false, false, false, false}};

constexpr XAvailabilityRow RowOf(int32_t type) {
    switch (type) {
        case 7:
        case 8:
        case 9:
        case 10:
        case 12:
        case 20:
        case 21:
        case 22:
        case 23:
        case 25:
            return kSets1To4;
        case 26:
        case 28:
        case 30:
        case 31:
            return kSets0And2To4;
        case 27:
        case 29:
        case 32:
        case 33:
        case 34:
        case 35:
            return kSets3And4;
        case 36:
        case 37:
        case 38:
        case 39:
        case 40:
        case 41:
            return kSet4;
        case 42:
            return kNoSet;
        default:
            return kAllSets;  // 0-6, 11, 13-19, 24
    }
}

}  // namespace

const char* GetPhaseName(int32_t phase) {
    return IsValidPhase(phase) ? kPhaseNames[phase] : "";
}

// Masks first, so unrelated bits don't matter: 0x88 becomes 8, column 1. Combined bits match no
// case: 8 with 16, or 2 with 8, falls back to column 0.
int32_t GetUnitSetColumn(int32_t gameType) {
    switch (gameType & (2 | 8 | 16 | 32 | 64)) {
        case kGameTypeUnitSet1:
            return 1;
        case kGameTypeUnitSet2:
            return 2;
        case kGameTypeUnitSet3:
            return 3;
        case kGameTypeUnitSet4:
            return 4;
        default:
            return 0;
    }
}

bool IsUnitTypeAllowed(int32_t unitType, int32_t gameType) {
    if (unitType < 0 || unitType > kLastBuyableUnitType) return false;
    return RowOf(unitType).column[GetUnitSetColumn(gameType)];
}
