/*
 * Checks the icon fillers of the player tables and the width of the cell that holds their icons.
 * The table-driven tests give a fresh entry to one filler per case and compare the texture, size
 * and visibility it wrote with the expected values. Player records come from the helper below,
 * which sets just alias, victories and status. The last test passes filled entries on to the width
 * calculation, so it also depends on the sizes the fillers set.
 */
#include "lobby/window/player_icons.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/texts/text_table.h"

namespace {

XNetPlayerRecord Player(const char* alias, int32_t victories, int32_t status) {
    XNetPlayerRecord record;
    // The last byte of alias is not written here, so the end of an over-long name rests on what a
    // new record holds there.
    std::strncpy(record.alias, alias, sizeof record.alias - 1);
    record.victories = victories;
    record.accountStatus = status;
    return record;
}

// States outside 0 to 5, here 7 and -1, must give the same picture as state 2 and still report
// success.
TEST(PlayerIconsTest, OpponentStateTable) {
    const struct {
        int32_t state;
        const char* texture;
    } cases[] = {{0, "8519.dds"}, {1, "8521.dds"}, {2, "8517.dds"}, {3, "8520.dds"},
                 {4, "8518.dds"}, {5, "8516.dds"}, {7, "8517.dds"}, {-1, "8517.dds"}};
    for (const auto& tc : cases) {
        XTableIconEntry entry;
        EXPECT_TRUE(FillOpponentStateIcon(entry, tc.state));
        EXPECT_EQ(entry.texture, tc.texture) << tc.state;
        EXPECT_TRUE(entry.visible);
        EXPECT_EQ(entry.width, 14);
        EXPECT_EQ(entry.height, 14);
    }
}

TEST(PlayerIconsTest, StatusIconsAndTheBuiltInOpponents) {
    // The text table is global, so the entry is erased again at the end of the test.
    gTextTable["oren_ai_tooltip"] = L"Oren plays the computer's game";
    const struct {
        const char* alias;
        int32_t status;
        const char* texture;
    } cases[] = {{"Anna", 1, "Icon_yellow_busy.dds"},   {"Anna", 2, "Icon_red_DND.dds"},
                 {"Anna", 0, "Icon_green_ready.dds"},   {"Anna", 9, "Icon_green_ready.dds"},
                 {"Oren_AI", 2, "oren_ai_icon.dds"},     {"Tavi_AI", 1, "tavi_ai_icon.dds"},
                 {"oren_ai", 2, "Icon_red_DND.dds"}};
    // A built-in opponent's name outranks the status, and its case matters: Oren_AI with status 2
    // gets its own icon, oren_ai with status 2 the red one.
    for (const auto& tc : cases) {
        XTableIconEntry entry;
        EXPECT_TRUE(FillPlayerStatusIcon(entry, Player(tc.alias, 0, tc.status)));
        EXPECT_EQ(entry.texture, tc.texture) << tc.alias << " " << tc.status;
        EXPECT_EQ(entry.width, 20);
        EXPECT_EQ(entry.height, 22);
    }
    XTableIconEntry oren;
    FillPlayerStatusIcon(oren, Player("Oren_AI", 0, 0));
    EXPECT_EQ(oren.tooltip, L"Oren plays the computer's game");
    gTextTable.erase("oren_ai_tooltip");
}

TEST(PlayerIconsTest, AwardsFromTwentyFiveVictories) {
    const struct {
        int32_t victories;
        bool shown;
        int32_t width, height;
    } cases[] = {{0, false, 0, 0}, {24, false, 0, 0}, {25, true, 20, 20}, {99, true, 20, 20}, {100, true, 14, 24}};
    for (const auto& tc : cases) {
        XTableIconEntry entry;
        EXPECT_EQ(FillAwardIcon(entry, Player("Anna", tc.victories, 0)), tc.shown) << tc.victories;
        // Below 25 victories the filler returns false and the entry must stay invisible, with zero
        // size and no texture.
        EXPECT_EQ(entry.visible, tc.shown);
        EXPECT_EQ(entry.width, tc.width);
        EXPECT_EQ(entry.height, tc.height);
        EXPECT_EQ(entry.texture.empty(), !tc.shown);
    }
}

TEST(PlayerIconsTest, PendingTurnAndCellWidth) {
    XTableIconEntry turn;
    EXPECT_TRUE(FillPendingTurnIcon(turn));
    EXPECT_EQ(turn.texture, "8409.dds");
    EXPECT_EQ(turn.width, 26);
    EXPECT_EQ(turn.height, 21);
    XTableIconEntry state, status;
    FillOpponentStateIcon(state, 2);
    FillPlayerStatusIcon(status, Player("Anna", 0, 0));
    EXPECT_EQ(IconCellWidth({}), kMinIconCellWidth);
    EXPECT_EQ(IconCellWidth({state, status}), kMinIconCellWidth);  // 14 + 20 + 2
    // 14 + 20 + 26 is 60, and the extra 2 is added once for the cell, not per icon.
    EXPECT_EQ(IconCellWidth({state, status, turn}), 62);
    turn.Clear();
    EXPECT_FALSE(turn.visible);
    EXPECT_EQ(turn.width, 0);
    EXPECT_TRUE(turn.texture.empty());
    EXPECT_TRUE(turn.tooltip.empty());
}

}  // namespace
