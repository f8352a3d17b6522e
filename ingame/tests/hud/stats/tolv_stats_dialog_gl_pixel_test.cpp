// The statistics dialog on a 1024 x 768 screen, drawn by the renderer on the OpenGL drawing layer
// (SDL's offscreen driver, Mesa llvmpipe) and checked by its pixels: the four quarters of the
// panel, both unit tables' backgrounds with their icons, the country table's strips in the sides'
// order and the OK button's strip. The frame is written to tolv_stats_dialog_gl_pixel_test.png in
// the test's folder.
#include <gtest/gtest.h>

#include "core/base/texts/text_table.h"
#include "core/tests/gfx/device_test_support.h"
#include "ingame/hud/stats/tolv_country_stats_ctrl.h"
#include "ingame/hud/stats/tolv_stats_dialog.h"
#include "ingame/hud/stats/tolv_unit_stats_ctrl.h"
#include "model/tests/game_test_support.h"
#include "model/tests/history_records.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace stats_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
// The colours from here on are opaque and differ from one another, so a single pixel tells which
// picture covers it, or that nothing does.
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kQuarters[4] = {0xFF203040u, 0xFF304050u, 0xFF405060u, 0xFF506070u};
constexpr uint32_t kSide1Table = 0xFF602020u;
constexpr uint32_t kSide2Table = 0xFF206020u;
constexpr uint32_t kSide1Strip = 0xFFA04040u;
constexpr uint32_t kSide2Strip = 0xFF40A040u;
constexpr uint32_t kIcon = 0xFFE0C040u;
constexpr uint32_t kStrip = 0xFF602060u;

// Replaces the dialog's pictures with plain colours, which turns the question of where a picture
// lies into one of which colour a pixel has.
class StatsDialogGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        // The four quarters fill the 800 x 600 panel without a gap: 512 + 288 = 800 across and 512
        // + 88 = 600 down.
        WriteData("Stats_upper_left_background_ext.dds", SolidDds(512, 512, kQuarters[0]));
        WriteData("Stats_upper_right_background_ext.dds", SolidDds(288, 512, kQuarters[1]));
        WriteData("Stats_lower_left_background_ext.dds", SolidDds(512, 88, kQuarters[2]));
        WriteData("Stats_lower_right_background_ext.dds", SolidDds(288, 88, kQuarters[3]));
        WriteData("800c.dds", SolidDds(752, 84, kSide1Table));
        WriteData("800b.dds", SolidDds(752, 84, kSide2Table));
        WriteData("800F.dds", SolidDds(600, 22, kSide1Strip));
        WriteData("800E.dds", SolidDds(600, 22, kSide2Strip));
        WriteData("icon.dds", SolidDds(30, 30, kIcon));
        WriteData("button.dds", SolidDds(8, 40, 0xFF20A0A0u));
        WriteData(XButtonsBlock::kLeftTileName, SolidDds(32, 60, kStrip));
        WriteData(XButtonsBlock::kMiddleTileName, SolidDds(16, 60, kStrip));
        WriteData(XButtonsBlock::kRightTileName, SolidDds(32, 60, kStrip));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
        for (const auto& [key, text] : kTexts) gTextTable[key] = text;
        gametest::InstallUnitTypes();
        // Comes after InstallUnitTypes, so that the one icon file written above is used whatever
        // names the records were given there.
        for (int32_t type = 0; type < 43; ++type) logic_getUnitDescP(type)->small_icon_id = "icon.dds";
        gametest::SetUpBoard(game, 30, 20, 3);
        // The unit has id 5, one of the three ids recorded as set up below. Ids 3 and 4 have no
        // unit on the board, and that is what makes them lost.
        gametest::AddUnit(game, 1, 5, XPOS{2, 2});
        // Three tanks were set up; two of them are lost.
        for (int32_t id : {3, 4, 5}) gametest::RecordSetup(game.GetPreviousHistory(), 1, 1, id);
    }
    void TearDown() override {
        // Only the fixture's own keys are taken out again; the rest of the text table is left as
        // it is.
        for (const auto& [key, text] : kTexts) gTextTable.erase(key);
        UiGlPixelTest::TearDown();
    }

    // The number and kinds of the place holders matter: the title hands "stats_vs" three texts and
    // a number.
    const std::vector<std::pair<std::string, std::wstring>> kTexts = {
        {"stats_vs", L"%s VS %s %s %d"}, {"stddb_ok", L"OK"}, {"stats_army", L"ARMY"}, {"stats_cas", L"LOST"}};
    // The five pictures of a button are the same file, so its look does not depend on its state.
    uitest::ButtonRecords records{{
        L"tolv_round_lleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lmid 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
    }};
    XGameData game;
};

TEST_F(StatsDialogGlPixelTest, PanelTablesAndButton) {
    auto* dialog = new XTolvStatsDialog(1, &game);
    // The dialog is centred: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
    const int32_t left = (kWidth - 800) / 2, top = (kHeight - 600) / 2;
    ASSERT_EQ(dialog->rect.left, left);
    ASSERT_EQ(dialog->rect.top, top);
    // The button strip's width is not fixed here, so its place is read from the dialog. The check
    // at the end ties its top to 533 below the dialog's.
    const XRect block = dialog->Buttons()->rect;
    const std::vector<uint32_t> pixels = DrawFrame(*dialog, kClear, "tolv_stats_dialog_gl_pixel_test.png");
    // The offsets add up from the outside in: the dialog's corner, the table's place in it, the
    // place within the table and a few pixels to get clear of the edge. The icon is at 5 + 106 +
    // 10 = 121 across and 57 + 3 + 10 = 70 down; the last strip is at 247 + 60 + 148 + 10 = 465
    // down. The last probe lies outside the dialog and must show the clear colour.
    const uitest::PixelProbe probes[] = {
        {left + 3, top + 3, kQuarters[0], "the upper left quarter"},
        {left + 790, top + 20, kQuarters[1], "the upper right quarter"},
        {left + 3, top + 590, kQuarters[2], "the lower left quarter"},
        {left + 790, top + 590, kQuarters[3], "the lower right quarter"},
        {left + 5 + 40, top + 57 + 30, kSide1Table, "side 1's unit table"},
        {left + 5 + 40, top + 144 + 30, kSide2Table, "side 2's unit table"},
        {left + 5 + 106 + 10, top + 57 + 3 + 10, kIcon, "the first unit type's icon"},
        {left + 5 + 110, top + 247 + 36 + 10, kSide1Strip, "the local side's strip of row 0"},
        {left + 5 + 700, top + 247 + 60 + 148 + 10, kSide2Strip, "the other side's strip of row 3"},
        {block.left + 3, block.top + 3, kStrip, "the OK button's strip"},
        {left - 5, top + 100, kClear, "left of the dialog"},
    };
    ExpectPixels(pixels, probes);
    EXPECT_EQ(block.top - top, 533);
    dialog->Destroy();
}

}  // namespace stats_gl
