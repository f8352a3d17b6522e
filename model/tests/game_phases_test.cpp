/*
 * Pins the lookups that turn a phase into a name and a game type into a column of allowed unit
 * types, values that the game's purchase rules build on.
 */
#include <gtest/gtest.h>

#include "model/game_phases.h"

namespace {

// An unknown phase gives an empty string, not null, so callers can print it unchecked.
TEST(GamePhases, Names) {
    EXPECT_STREQ(GetPhaseName(1), "GUERILLA");
    EXPECT_STREQ(GetPhaseName(2), "COMBAT");
    EXPECT_STREQ(GetPhaseName(5), "DEPLOYMENT");
    EXPECT_STREQ(GetPhaseName(7), "SHOW MOVEMENT");
    EXPECT_STREQ(GetPhaseName(8), "SHOW REPLAY");
    EXPECT_STREQ(GetPhaseName(0), "");
    EXPECT_STREQ(GetPhaseName(9), "");
    EXPECT_STREQ(GetPhaseName(-1000), "");
}

// Two of the unit-set bits together fall back to column 0, as 24 = 8 + 16 does; so does 2 beside
// 8, while 0x80 and 1 leave the column alone.
TEST(GameType, UnitSetColumns) {
    const struct {
        int32_t gameType, column;
    } cases[] = {{8, 1},  {16, 2}, {32, 3}, {64, 4},        {0, 0},
                 {10, 0}, {2, 0},  {24, 0}, {32 | 0x80, 3}, {64 | 1, 4}};
    for (const auto& tc : cases) EXPECT_EQ(GetUnitSetColumn(tc.gameType), tc.column) << tc.gameType;
}

// The types sit at the ends of their ranges, such as 27 and 35; 42, 43 and -1 are refused in all
// columns.
TEST(GameType, AvailabilityTable) {
    // One type of each row of the table, for columns 0..4 (game types 0, 8, 16, 32, 64).
    const struct {
        int32_t type;
        bool allowed[5];
    } rows[] = {
        {0, {1, 1, 1, 1, 1}},  {24, {1, 1, 1, 1, 1}}, {7, {0, 1, 1, 1, 1}},  {25, {0, 1, 1, 1, 1}},
        {26, {1, 0, 1, 1, 1}}, {31, {1, 0, 1, 1, 1}}, {27, {0, 0, 0, 1, 1}}, {35, {0, 0, 0, 1, 1}},
        {36, {0, 0, 0, 0, 1}}, {41, {0, 0, 0, 0, 1}}, {42, {0, 0, 0, 0, 0}}, {43, {0, 0, 0, 0, 0}},
        {-1, {0, 0, 0, 0, 0}},
    };
    const int32_t gameTypes[5] = {0, 8, 16, 32, 64};
    for (const auto& row : rows) {
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(IsUnitTypeAllowed(row.type, gameTypes[c]), row.allowed[c]) << row.type << " col " << c;
        }
    }
}

}  // namespace
