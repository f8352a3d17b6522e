// The training panel with three scenarios, the chosen one's picture and a won one's medal, drawn
// by the renderer on the OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) at
// 1024 x 768 and checked by its pixels. The frame is written to scenario_panel_gl_pixel_test.png
// in the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/tests/gfx/device_test_support.h"
#include "frontend/scenarios/completion_record.h"
#include "frontend/scenarios/scenario_ctrl.h"
#include "frontend/scenarios/scenario_list.h"
#include "frontend/scenarios/tolv_list_win.h"
#include "frontend/tests/scenarios/scenario_test_support.h"
#include "script/host/script_hosts.h"
#include "script/scenario/scenario_info.h"
#include "script/scenario/scenario_paths.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace scenario_panel_gl {

using devtest::SolidDds;

// Draws the training panel once through the real renderer and judges the frame by its colours.
// SetUp writes images of flat colours, so the colour at a point tells which piece is seen there,
// and points the scenario, settings and completion paths at the test's folder. The test has to
// write its scripts, settings and win before it builds the panel, whose list and choice are read
// at once. Fixed points are then probed, and areas are searched where the exact place of a glyph
// or piece does not matter. TearDown puts the shared paths and caches back.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
// Colours are alpha, red, green, blue from the highest byte down. This one is opaque black, so a
// pixel nothing has drawn on stays recognisable.
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kUpper = 0xFF204060u;
constexpr uint32_t kMiddle = 0xFF203040u;
constexpr uint32_t kLower = 0xFF402060u;
constexpr uint32_t kSlider = 0xFF606000u;
constexpr uint32_t kRow = 0xFF305070u;
constexpr uint32_t kRowSelected = 0xFF3070B0u;
constexpr uint32_t kFrame = 0xFF506070u;
constexpr uint32_t kPicture = 0xFF20A040u;
constexpr uint32_t kMedal = 0xFFE0B020u;
constexpr uint32_t kSideBack = 0xFF402020u;
constexpr uint32_t kBadge = 0xFFC02020u;
constexpr uint32_t kItem = 0xFF2040A0u;
constexpr uint32_t kStrip = 0xFF101060u;
constexpr uint32_t kButton = 0xFF20A0A0u;
// This and the next are text colours: no image is written in them, and the test looks for them
// where the titles and the description should stand.
constexpr uint32_t kOrange = 0xFFFF6901u;
constexpr uint32_t kDescription = 0xFF60CEF4u;

// A frame whose picture window (24, 23 to 408, 251) is clear.
std::vector<uint8_t> FrameWithWindow() {
    devtest::gfx::Image image;
    image.format = devtest::gfx::kFmtA8R8G8B8;
    image.width = 432;
    image.height = 392;
    image.data.resize(static_cast<size_t>(432) * 392 * 4);
    for (uint32_t y = 0; y < 392; ++y)
        for (uint32_t x = 0; x < 432; ++x) {
            // Right and bottom are exclusive: 408 - 24 = 384 and 251 - 23 = 228, exactly the size
            // of the picture SetUp writes as pic.dds.
            const bool window = x >= 24 && x < 408 && y >= 23 && y < 251;
            // The window is 0 in alpha as well as in colour, so that the picture can be seen
            // through it.
            const uint32_t argb = window ? 0u : kFrame;
            uint8_t* p = &image.data[(static_cast<size_t>(y) * 432 + x) * 4];
            // Lowest byte first, that is blue, green, red, alpha: kFrame 0xFF506070 becomes 70 60
            // 50 FF.
            p[0] = static_cast<uint8_t>(argb), p[1] = static_cast<uint8_t>(argb >> 8);
            p[2] = static_cast<uint8_t>(argb >> 16), p[3] = static_cast<uint8_t>(argb >> 24);
        }
    std::vector<uint8_t> bytes;
    devtest::gfx::EncodeDds(image, &bytes);
    return bytes;
}

class ScenarioPanelGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        // The tile heights make up the list window: 55 above, 32 for each row and 59 below, so
        // three rows give 55 + 96 + 59 = 210.
        WriteData(XTolvListWin::kUpperTileName, SolidDds(249, 55, kUpper));
        WriteData(XTolvListWin::kMiddleTileName, SolidDds(249, 32, kMiddle));
        WriteData(XTolvListWin::kLowerTileName, SolidDds(249, 59, kLower));
        WriteData(XTolvListWin::kSliderBackgroundName, SolidDds(16, 16, kSlider));
        // A row of 233 and the slider's 16 together fill the tiles' width of 249.
        WriteData("row.dds", SolidDds(233, 32, kRow));
        WriteData("row_selected.dds", SolidDds(233, 32, kRowSelected));
        WriteData(XScenarioCtrl::kFrameName, FrameWithWindow());
        WriteData("8507.dds", SolidDds(20, 30, kMedal));
        WriteData("Change_side_background.dds", SolidDds(250, 130, kSideBack));
        WriteData("League_badge.dds", SolidDds(96, 100, kBadge));
        WriteData("item.dds", SolidDds(8, 32, kItem));
        WriteData("button.dds", SolidDds(8, 40, kButton));
        WriteData("Start-back_background_left_tile.dds", SolidDds(32, 60, kStrip));
        WriteData("Start-back_background_middle_tile.dds", SolidDds(16, 60, kStrip));
        WriteData("Start-back_background_right_tile.dds", SolidDds(32, 60, kStrip));
        // The chosen scenario's picture beside its script.
        fetest::WriteBytes(dir.path() / "scenarios/train/pic.dds", SolidDds(384, 228, kPicture));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);

        SetScenarioRoot(dir.str());
        // The old path has to be kept before the next line overwrites it, since TearDown puts it
        // back.
        savedComplete_ = gUserPaths.completeFile;
        gUserPaths.completeFile = dir.str() + "/complete.bin";
        SetSettingsPath(dir.str() + "/settings.ini");
        // Values cached from another settings file would otherwise hide those of the new path.
        ClearSettingsCache();
        for (const auto& [key, text] : std::vector<std::pair<std::string, std::wstring>>{
                 {"menuca_seltr", L"TRAINING"},
                 {"ca_change", L"SIDE"},
                 {"stddb_back", L"BACK"},
                 {"ca_start", L"START"},
                 {"PL", L"LEAGUE"},
                 {"FNU", L"UNION"}}) {
            gTextTable[key] = text;
            // Remembered so that TearDown can erase these texts again.
            keys_.push_back(key);
        }
    }
    void TearDown() override {
        for (const std::string& key : keys_) gTextTable.erase(key);
        // The cache outlives the test, so entries for this folder's scripts have to go before
        // another test uses the same names.
        gScenarioInfoCache.clear();
        SetScenarioRoot(".");
        gUserPaths.completeFile = savedComplete_;
        ResetSettingsPath();
        ClearSettingsCache();
        DeleteGameLuaVM();
        UiGlPixelTest::TearDown();
    }

    // Whether some pixel of the rectangle has the colour (within a small tolerance).
    bool Shows(const std::vector<uint32_t>& pixels, XRect r, uint32_t color) const {
        // Right and bottom are exclusive, and an empty rectangle gives false. The rectangle has to
        // lie inside the frame, because pixels is indexed without a range check.
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) {
                const uint32_t seen = pixels[static_cast<size_t>(y) * kWidth + x];
                bool near = true;
                // Compares blue, green and red and ignores alpha. Each may be off by 4: 0xFB still
                // passes for 0xFF, 0xFA does not.
                for (int shift : {0, 8, 16})
                    near = near && std::abs(static_cast<int>((seen >> shift) & 0xFF) -
                                            static_cast<int>((color >> shift) & 0xFF)) <= 4;
                if (near) return true;
            }
        return false;
    }

    // Five pictures follow the four numbers of a record. Only the list row has a different fifth
    // one, row_selected.dds, which lets a probe tell the selected row from the others.
    uitest::ButtonRecords records{{
        L"tolv_std_item 0 0 233 32 row.dds row.dds row.dds row.dds row_selected.dds",
        L"tolv_ttb_left 0 0 12 32 item.dds item.dds item.dds item.dds item.dds",
        L"tolv_ttb_mid 0 0 8 32 item.dds item.dds item.dds item.dds item.dds",
        L"tolv_ttb_right 0 0 12 32 item.dds item.dds item.dds item.dds item.dds",
        L"tolv_round_lleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lmid 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
    }};

private:
    std::string savedComplete_;
    std::vector<std::string> keys_;
};

TEST_F(ScenarioPanelGlPixelTest, TrainingPanelWithThreeScenariosAndAPicture) {
    // The extra lines come after the default description in the script, so the description set
    // here replaces it.
    fetest::WriteFileText(dir.path() / "scenarios/train/first.scl",
                          fetest::ScriptText(fetest::ScriptSpec("FIRST", 1).Picture("pic.dds").Extra(
                              "p.Description = 'ABOUT THE FIRST'\nPlayer(0, 1)\nPlayer(1, 0)\n")));
    fetest::WriteFileText(dir.path() / "scenarios/train/second.scl",
                          fetest::ScriptText(fetest::ScriptSpec("SECOND", 2)));
    fetest::WriteFileText(dir.path() / "scenarios/train/third.scl", fetest::ScriptText(fetest::ScriptSpec("THIRD", 3)));
    // Stored before the win is marked, so that the win counts for this level. Its medal, 8507.dds,
    // is the one medal image SetUp writes.
    SetSettingInt("misc", "AILevel", 1);
    MarkScenarioCompleted("second.scl");
    // Side 0 is stored on purpose: the League badge expected below must then come from the first
    // script's Player lines and not from this setting.
    SetSettingInt("misc", "side", 0);

    auto* panel = new XScenarioCtrl(1);
    // The callbacks are empty because the buttons are only drawn, never pressed.
    panel->SetButtons(XCallback<>(), XCallback<>());
    ASSERT_EQ(panel->GetList()->GetItemCount(), 3);
    // Nothing has been clicked, so the panel itself must have chosen the first row, and with it
    // the picture and side probed below.
    ASSERT_EQ(panel->GetChosenScenario(), "first.scl");
    ASSERT_NE(panel->GetPreview(), nullptr);

    const std::vector<uint32_t> pixels = DrawFrame(*panel, kClear, "scenario_panel_gl_pixel_test.png");
    // Stops here on an empty frame, which Shows would otherwise index out of range.
    ASSERT_FALSE(pixels.empty());

    // Rows start one pixel below the list's top (55); the list window is 3 x 32 + 114 = 210 high.
    const uitest::PixelProbe probes[] = {
        {240, 10, kUpper, "the list window's upper tile"},
        {200, 56 + 20, kRowSelected, "the first row, selected"},
        {200, 56 + 32 + 20, kRow, "the second row"},
        {200, 56 + 64 + 20, kRow, "the third row"},
        {240, 60, kSlider, "the slider pieces: every row fits"},
        {240, 150, kSlider, "the last slider piece"},
        {100, 160, kLower, "the lower tile below the rows"},
        {100, 205, kLower, "the lower tile's foot at 209"},
        {100, 215, kClear, "nothing below the list window"},
        {22, 56 + 32 - 3 + 5, kMedal, "the training medal of the won second row"},
        {35 + 2, 56 + 7 + 2, 0xFFFFFFFF, "the selected row's caption, a pixel down and right"},
        {45 + 2, 56 + 32 + 6 + 2, 0xFFFFFFFF, "the second row's caption after its medal"},
        {34 + 2, 56 + 64 + 6 + 2, 0xFFFFFFFF, "the third row's caption without a medal"},
        {275, 5, kFrame, "the frame"},
        {294 + 100, 23 + 100, kPicture, "the picture in the frame's window"},
        {270 + 431, 200, kFrame, "the frame's right edge"},
        {270 + 433, 200, kClear, "beyond the frame"},
        {430 + 240, 395 + 5, kSideBack, "the side chooser's background"},
        {430 + 10 + 40, 395 + 15 + 40, kBadge, "the first scenario's side: the League"},
    };
    // Probes are written as a piece's origin plus an offset. The second row starts at 55 + 1 + 32
    // = 88, so it is probed at 108. The frame starts at x 270 and is 432 wide, so 270 + 431 is its
    // last column and 270 + 433 lies outside; its window starts at 270 + 24 = 294.
    ExpectPixels(pixels, probes);
    // Text is searched for by area, since which pixels a glyph covers depends on the font.
    EXPECT_TRUE(Shows(pixels, XRect{9, 30, 9 + 225, 30 + 19}, kOrange)) << "the list's title";
    EXPECT_TRUE(Shows(pixels, XRect{300, 261, 300 + 381, 261 + 110}, kDescription)) << "the description";
    EXPECT_TRUE(Shows(pixels, XRect{430 + 113, 395 + 41, 430 + 241, 395 + 77}, kOrange)) << "the side's name";
    // A button made of item.dds would show this colour here; a side fixed by the script must leave
    // none of it.
    EXPECT_FALSE(Shows(pixels, XRect{548, 484, 660, 516}, kItem)) << "no side change for a fixed side";
    // The strip is 60 high, 538 to 598, and the button images are 40, so both colours can be found
    // in the same area.
    EXPECT_TRUE(Shows(pixels, XRect{0, 538, kWidth, 598}, kStrip)) << "the buttons' strip";
    EXPECT_TRUE(Shows(pixels, XRect{0, 538, kWidth, 598}, kButton)) << "the buttons";
    // Destroyed inside the test body, while the drawing layer started in SetUp is still up.
    panel->Destroy();
}

}  // namespace scenario_panel_gl
