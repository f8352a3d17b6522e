// A speech balloon with a unit's picture and its left tail, and the brief panel with three
// objectives, drawn by the renderer on the OpenGL drawing layer (SDL's offscreen driver, Mesa
// llvmpipe) and checked by their pixels. The frames are written to balloon_gl_pixel_test.png and
// brief_panel_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/tests/gfx/device_test_support.h"
#include "model/tests/game_test_support.h"
#include "model/units/unit_desc.h"
#include "ui/controls/dialogs/dialog.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/scripted_scene/ballon_box.h"
#include "ui/scripted_scene/scenario_brief_description.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace scene_gl_pixel_test {

using devtest::SolidDds;

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kText = 0xFF67A3D4u;
constexpr uint32_t kBody = 0xFF142436u;
constexpr uint32_t kCentre = 0xFF1C3048u;
constexpr uint32_t kButton = 0xFF2B4A6Bu;
constexpr uint32_t kTail = 0xFFE0C040u;
constexpr uint32_t kIcon = 0xFF40E060u;
constexpr uint32_t kBackdrop = 0xFF203040u;

class SceneGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        // Skin style 1 in the dark of its body; the centre piece a shade lighter, to see it.
        const XTiledSkin& skin = kTiledSkins[1];
        // The images take their sizes from the skin table, so they match the pieces they replace.
        // Piece 4 is the centre.
        for (int i = 0; i < 9; ++i)
            WriteData(TiledPieceName(1, i),
                      SolidDds(static_cast<uint32_t>(skin.w[i]), static_cast<uint32_t>(skin.h[i]),
                               i == 4 ? kCentre : kBody));
        // The middle piece is 8 wide and the ends 14, the same sizes as in the button records
        // below.
        for (const char* piece : {"left", "mid", "right"})
            WriteData(std::string("briefing_") + piece + ".dds",
                      SolidDds(piece[0] == 'm' ? 8 : 14, 32, kButton));
        WriteData(XBallonBox::kLeftArrowName, SolidDds(32, 45, kTail));
        WriteData(XBallonBox::kRightArrowName, SolidDds(32, 45, kTail));
        WriteData("icon13.dds", SolidDds(56, 56, kIcon));
        WriteData(XDialog::kBackdropName, SolidDds(8, 8, kBackdrop));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
        gametest::InstallUnitTypes();
        // Needs the unit types installed first. The balloon is later built with unit 13 and finds
        // its picture through this name.
        logic_getUnitDescP(13)->unit_icon_id = "icon13.dds";
        savedTexts = std::move(gTextTable);
        // A moved-from table may still hold entries, so it is emptied before the test's own texts
        // go in.
        gTextTable.clear();
        const std::string texts =
            "mob_brief_subscr \"OBJECTIVES\"\nmob_brief_notice \"ENTER CLOSES\"\nstddb_ok OK\n";
        ParseTextFile(gTextTable, std::vector<uint8_t>(texts.begin(), texts.end()), "texts.txt");
    }
    void TearDown() override {
        gTextTable = std::move(savedTexts);
        UiGlPixelTest::TearDown();
    }

    XTextTable savedTexts;
    // One image fills all five slots of a record, so the button has the same colour whichever of
    // them is drawn.
    uitest::ButtonRecords records{{
        L"briefing_left 0 0 14 32 briefing_left.dds briefing_left.dds briefing_left.dds briefing_left.dds "
        L"briefing_left.dds",
        L"briefing_mid 0 0 8 32 briefing_mid.dds briefing_mid.dds briefing_mid.dds briefing_mid.dds "
        L"briefing_mid.dds",
        L"briefing_right 0 0 14 32 briefing_right.dds briefing_right.dds briefing_right.dds "
        L"briefing_right.dds "
        L"briefing_right.dds",
    }};
};

TEST_F(SceneGlPixelTest, BalloonWithPictureAndLeftTail) {
    // Without the font there would be no glyph pixels to probe, so the test stops here.
    ASSERT_NE(gUIFonts[kSystemFont13], nullptr);
    auto* screen = new XWin(XRect{0, 0, kWidth, kHeight});
    auto* balloon =
        new XBallonBox(L"[br]VANGUARD HERE. WE ARE DOWN ON THE BORDER.", XBallonBox::kArrowLeft, 13);
    screen->AddChild(balloon, false);
    // The frame starts 20 to the right of the requested x, at 120, and its width of 320 takes it
    // to 440. Downwards it runs from 100 to 242.
    balloon->MoveTo(100, 100);
    ASSERT_EQ(balloon->GetWidth(), 320);
    ASSERT_EQ(balloon->GetHeight(), 142);

    const std::vector<uint32_t> pixels = DrawFrame(*screen, kClear, "balloon_gl_pixel_test.png");

    // Frame from (120, 100) to (440, 242); text box from (214, 132), 78 high; icon at (148, 130);
    // tail at (94, 217), 32 x 45.
    const uitest::PixelProbe probes[] = {
        {110, 150, kClear, "left of the frame, above the tail"},
        {121, 101, kBody, "the frame's top-left corner"},
        {438, 240, kBody, "the frame's bottom-right corner"},
        {300, 200, kBody, "the body"},
        {160, 140, kIcon, "the unit's picture"},
        {210, 200, kBody, "right of the picture"},
        {216, 158, kText, "the first glyph of the text, the two lines centred in the box"},
        {216, 174, kText, "the second line"},
        {216, 190, kBody, "no third line"},
        {96, 255, kTail, "the tail below the frame"},
        {96, 263, kClear, "below the tail"},
        {450, 150, kClear, "right of the frame"},
    };
    // Two lines of 16 pixels in a box 78 high leave 23 above them: 132 + 23 = 155 for the first
    // line and 171 for the second. The probes at 158 and 174 sit 3 pixels into them, and 190 would
    // hit a third. The icon ends at x 204, before the probe at 210, and the tail ends at y 262,
    // between the probes at 255 and 263.
    ExpectPixels(pixels, probes);
    screen->Destroy();
}

TEST_F(SceneGlPixelTest, BriefPanelWithThreeObjectives) {
    ASSERT_NE(gUIFonts[kSystemFont13], nullptr);
    auto* screen = new XWin(XRect{0, 0, kWidth, kHeight});
    auto* panel = new XScenarioBriefDescription(500, 200);
    screen->AddChild(panel, false);
    // Puts the panel at the foot of the frame, from (5, 280) to (505, 480). Its text area is inset
    // by 5 and 35, which gives the (10, 315) used below.
    panel->MoveTo(5, kHeight - 200);
    for (const char* objective : {"TAKE THE CAPITAL", "KEEP THE VANGUARD", "WIN IN TEN TURNS"})
        panel->AddText(objective);

    const std::vector<uint32_t> pixels = DrawFrame(*screen, kClear, "brief_panel_gl_pixel_test.png");

    // Lines of 16 pixels from (10, 315); glyphs 6 x 10 in the objectives' orange.
    const uitest::PixelProbe probes[] = {
        {2, 400, kClear, "left of the panel"},
        {300, 300, kBackdrop, "the panel's background"},
        {229, 289, kText, "the caption, centred"},
        {12, 463, kText, "the notice at the bottom left"},
        {420, 450, kButton, "the OK button at the bottom right"},
        {498, 478, kBackdrop, "5 pixels right of the button"},
        {12, 318, 0xFFFF6901, "first objective"},
        {12, 334, 0xFFFF6901, "second objective"},
        {12, 350, 0xFFFF6901, "third objective"},
        {12, 366, kBackdrop, "no fourth line"},
        {300, 200, kClear, "above the panel"},
    };
    // Lines start at 315, 331 and 347, and the probes lie 3 pixels below those tops. A fourth line
    // would start at 363, so backdrop at 366 shows there is none.
    ExpectPixels(pixels, probes);
    // The panel is a child of this window, so just the root is destroyed.
    screen->Destroy();
}

}  // namespace scene_gl_pixel_test
