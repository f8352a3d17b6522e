/*
 * Checks how a layout string is split at spaces, commas and tabs, and how each token reads as a
 * number, a hexadecimal colour or text.
 */
#include "ingame/hud/tolv_layout.h"

#include <gtest/gtest.h>

TEST(TolvLayoutTest, ReadsNumbersColoursAndMissingTokens) {
    XTolvLayout layout(L" 12,  -7\t0xFF6901,ff880000  panel.dds ");
    ASSERT_EQ(layout.Count(), 5u);
    EXPECT_EQ(layout.Int(0), 12);
    EXPECT_EQ(layout.Int(1), -7);
    EXPECT_EQ(layout.Color(2), 0xFF6901u);
    EXPECT_EQ(layout.Color(3), 0xFF880000u);
    EXPECT_EQ(layout.Text(4), L"panel.dds");
    // Absent tokens read as zero, and a word reads as atoi would.
    EXPECT_EQ(layout.Int(5), 0);
    EXPECT_EQ(layout.Color(9), 0u);
    EXPECT_EQ(layout.Text(7), L"");
    EXPECT_EQ(layout.Int(4), 0);
    // A number too large for the type stops at INT32_MAX instead of wrapping.
    EXPECT_EQ(XTolvLayout(L"99999999999").Int(0), INT32_MAX);
    EXPECT_EQ(XTolvLayout(L"").Count(), 0u);
}
