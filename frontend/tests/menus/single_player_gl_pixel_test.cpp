// The single-player screen with three training scenarios, the name dialog and the profile list
// dialog, drawn by the renderer on the OpenGL drawing layer (SDL's offscreen driver, Mesa
// llvmpipe) at 1024 x 768 and checked by their pixels. The frames are written to
// single_player_gl_pixel_test.png, name_input_gl_pixel_test.png and more_players_gl_pixel_test.png
// in the test's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/tests/gfx/device_test_support.h"
#include "frontend/menus/train_with_ai_menu.h"
#include "frontend/profiles/more_players_dialog.h"
#include "frontend/profiles/name_input.h"
#include "frontend/scenarios/scenario_ctrl.h"
#include "frontend/scenarios/scenario_list.h"
#include "frontend/scenarios/tolv_list_win.h"
#include "frontend/tests/scenarios/scenario_test_support.h"
#include "script/host/script_hosts.h"
#include "script/scenario/scenario_info.h"
#include "script/scenario/scenario_paths.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/looks/tiled_win.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace single_player_gl {

using devtest::SolidDds;

// Writes single-colour textures, block fonts and captions into the test's folder, builds the real
// screens over them and reads the drawn frame back as pixels. Each texture group has its own
// colour, so a pixel's colour tells which part was drawn there. The fixture prepares the data,
// starts the renderer and points the scenario, completion and settings paths at the same folder
// before a test creates a screen. The tests then probe single points where a place is fixed, and
// measure a colour's share of a rectangle where glyphs or parts cover it only partly.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
// The frame's starting colour. A probe that expects it proves that nothing was drawn at that
// point.
constexpr uint32_t kClear = 0xFF000000u;
// Any two of the colours here differ by more than the tolerance of 4 in at least one channel, so
// that one part cannot pass for another. kUpper and kItem, for example, differ only in blue, 0x60
// against 0xA0. Keep that distance when adding a colour.
constexpr uint32_t kUpper = 0xFF204060u;
constexpr uint32_t kMiddle = 0xFF203040u;
constexpr uint32_t kLower = 0xFF402060u;
constexpr uint32_t kSlider = 0xFF606000u;
constexpr uint32_t kRow = 0xFF305070u;
constexpr uint32_t kRowSelected = 0xFF3070B0u;
constexpr uint32_t kFrame = 0xFF506070u;
constexpr uint32_t kSideBack = 0xFF402020u;
constexpr uint32_t kBadge = 0xFFC02020u;
constexpr uint32_t kItem = 0xFF2040A0u;
constexpr uint32_t kStrip = 0xFF101060u;
constexpr uint32_t kButton = 0xFF20A0A0u;
constexpr uint32_t kSkin = 0xFF203828u;
constexpr uint32_t kTyping = 0xFF506040u;
// Neither this colour nor kLabel is given to a texture, so pixels of them inside a text's
// rectangle count as its glyphs.
constexpr uint32_t kOrange = 0xFFFF6901u;
constexpr uint32_t kLabel = 0xFF67A3D4u;

// Replaces global state (paths, settings, the text table, the scenario cache) for one test and
// puts it back in TearDown. Whatever SetUp adds to a global needs its counterpart there, or later
// tests in the same run would see it.
class SinglePlayerGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        WriteData(XTolvListWin::kUpperTileName, SolidDds(249, 55, kUpper));
        WriteData(XTolvListWin::kMiddleTileName, SolidDds(249, 32, kMiddle));
        WriteData(XTolvListWin::kLowerTileName, SolidDds(249, 59, kLower));
        WriteData(XTolvListWin::kSliderBackgroundName, SolidDds(16, 16, kSlider));
        // The names and the 233 x 32 size are those of the tolv_std_item record below. Two colours
        // let a probe tell the chosen row from the others.
        WriteData("row.dds", SolidDds(233, 32, kRow));
        WriteData("row_selected.dds", SolidDds(233, 32, kRowSelected));
        WriteData(XScenarioCtrl::kFrameName, SolidDds(432, 392, kFrame));
        WriteData("Change_side_background.dds", SolidDds(250, 130, kSideBack));
        WriteData("League_badge.dds", SolidDds(96, 100, kBadge));
        WriteData("FNU_badge.dds", SolidDds(96, 100, kBadge));
        WriteData("item.dds", SolidDds(8, 32, kItem));
        WriteData("button.dds", SolidDds(8, 40, kButton));
        // The three tiles share one colour, so the strip can be measured as a whole, whichever
        // tile covers a pixel.
        for (const char* tile : {"Start-back_background_left_tile.dds", "Start-back_background_middle_tile.dds",
                                 "Start-back_background_right_tile.dds"})
            WriteData(tile, SolidDds(16, 60, kStrip));
        // The nine pieces of skin 1 take their sizes from the skin table, so the index here and in
        // TiledPieceName must stay the same. A piece listed with size 0 becomes 1 pixel, since a
        // texture needs at least one pixel each way.
        for (int i = 0; i < 9; ++i) {
            const XTiledSkin& s = kTiledSkins[1];
            WriteData(TiledPieceName(1, i), SolidDds(static_cast<uint32_t>(std::max(1, s.w[i])),
                                                     static_cast<uint32_t>(std::max(1, s.h[i])), kSkin));
        }
        for (const char* tile : {XTextInputCtrl::kLeftTileName, XTextInputCtrl::kMiddleTileName,
                                 XTextInputCtrl::kRightTileName})
            WriteData(tile, SolidDds(8, 20, kTyping));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);

        // From here on scenarios, completion data and settings come from the test's folder, so
        // neither the outcome nor the files of a real player are touched by what the tests store.
        SetScenarioRoot(dir.str());
        // Saved before the next line overwrites it; TearDown writes this value back.
        savedComplete_ = gUserPaths.completeFile;
        gUserPaths.completeFile = dir.str() + "/complete.bin";
        SetSettingsPath(dir.str() + "/settings.ini");
        // Values cached from an earlier settings file would otherwise answer for the new path.
        ClearSettingsCache();
        for (const auto& [key, text] : std::vector<std::pair<std::string, std::wstring>>{
                 {"menuca_seltr", L"TRAINING"}, {"ca_change", L"SIDE"},         {"stddb_back", L"BACK"},
                 {"ca_start", L"START"},        {"PL", L"LEAGUE"},              {"FNU", L"UNION"},
                 {"stddb_ok", L"OK"},           {"stddb_cancel", L"CANCEL"},    {"enter_your_name", L"YOUR NAME"},
                 {"menu_select_profile", L"PROFILES"}}) {
            gTextTable[key] = text;
            // Remembered so that TearDown removes exactly these keys. They are erased and not
            // restored: a text that stood under the same key before the test would be gone
            // afterwards.
            keys_.push_back(key);
        }
    }
    void TearDown() override {
        for (const std::string& key : keys_) gTextTable.erase(key);
        // Scenario data read from this test's scripts must not answer for a later test that uses
        // the same file names.
        gScenarioInfoCache.clear();
        // The root goes back to the working folder, a fixed value and not a saved one.
        SetScenarioRoot(".");
        gUserPaths.completeFile = savedComplete_;
        ResetSettingsPath();
        ClearSettingsCache();
        DeleteGameLuaVM();
        UiGlPixelTest::TearDown();
    }

    // The share of the rectangle's pixels that have the colour (within a small tolerance), 0 to 1.
    double ShareShown(const std::vector<uint32_t>& pixels, XRect r, uint32_t color) const {
        // Counts are 64-bit whole numbers, and the division comes only at the end, so no rounding
        // builds up over the pixels.
        int64_t matching = 0, all = 0;
        // The rectangle is cut to the frame, which keeps the index below in range even for a part
        // that sticks out: a left of -10 starts at column 0. Right and bottom are exclusive.
        for (int32_t y = std::max(0, r.top); y < std::min(kHeight, r.bottom); ++y)
            for (int32_t x = std::max(0, r.left); x < std::min(kWidth, r.right); ++x) {
                // Pixels lie row by row from the top, kWidth to a row: x 5 in row 2 is element 2 *
                // 1024 + 5 = 2053. The vector must hold a whole frame, which is why the tests stop
                // on an empty one first.
                const uint32_t seen = pixels[static_cast<size_t>(y) * kWidth + x];
                bool near = true;
                // Blue, green and red are compared one by one and the alpha byte is left out. A
                // channel of 0x40 accepts 0x3C to 0x44, which absorbs small rounding in the
                // renderer.
                for (int shift : {0, 8, 16})
                    near = near && std::abs(static_cast<int>((seen >> shift) & 0xFF) -
                                            static_cast<int>((color >> shift) & 0xFF)) <= 4;
                matching += near ? 1 : 0;
                ++all;
            }
        // A rectangle with no pixel inside the frame gives 0 instead of dividing by zero. It
        // therefore fails a check for a minimum share but passes a check for 0.0.
        return all > 0 ? static_cast<double>(matching) / static_cast<double>(all) : 0.0;
    }
    // A text of the colour in the rectangle: glyphs cover part of it, neither a stray pixel nor a
    // box filled with the colour.
    bool ShowsText(const std::vector<uint32_t>& pixels, XRect r, uint32_t color) const {
        // For the 225 x 19 title rectangle, 4275 pixels, this asks for at least 86 matching pixels
        // and at most about 2565.
        const double share = ShareShown(pixels, r, color);
        return share >= 0.02 && share <= 0.6;
    }
    // A skinned part of the colour: it covers much of the rectangle.
    bool ShowsPart(const std::vector<uint32_t>& pixels, XRect r, uint32_t color, double atLeast) const {
        // There is no upper bound, so a part that fills its rectangle passes too. Callers choose
        // the floor low enough for whatever is drawn over the part.
        return ShareShown(pixels, r, color) >= atLeast;
    }

    // Each record holds a name, four numbers and five pictures. Only the row's fifth picture
    // differs from its other four, and that is the colour the probes expect on a selected row. The
    // pictures named here must be among those SetUp writes.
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

// Lays out the whole training screen with three scripts, of which the first is chosen without any
// click, and checks the list, the frame, the side chooser and the buttons in a single drawn frame.
TEST_F(SinglePlayerGlPixelTest, TrainingScreenWithThreeScenarios) {
    // The scripts must exist before the screen is created, because the list is expected to be
    // filled right after construction. The first letter's code serves as the script's number: 'f'
    // is 102, 's' 115 and 't' 116, so the three differ.
    for (const auto& [file, title] : std::vector<std::pair<std::string, std::string>>{
             {"first.scl", "FIRST"}, {"second.scl", "SECOND"}, {"third.scl", "THIRD"}})
        fetest::WriteFileText(dir.path() / "scenarios/train" / file,
                              fetest::ScriptText(fetest::ScriptSpec(title, static_cast<int32_t>(file[0]))));
    // The screen takes its kind and side from the settings, so both are stored before it is
    // constructed.
    SetSettingInt("misc", "menu", 1);
    SetSettingInt("misc", "side", 0);

    auto* screen = new XTrainWithAIMenu();
    XScenarioCtrl* panel = screen->Panel();
    // Fatal, because the row probes further down only make sense with three rows and the first one
    // chosen.
    ASSERT_EQ(panel->GetList()->GetItemCount(), 3);
    ASSERT_EQ(panel->GetChosenScenario(), "first.scl");
    EXPECT_EQ(screen->rect.left, 0);
    EXPECT_EQ(screen->rect.top, 0);
    EXPECT_EQ(screen->GetWidth(), 510);
    EXPECT_EQ(screen->GetHeight(), 484);

    const std::vector<uint32_t> pixels = DrawFrame(*screen, kClear, "single_player_gl_pixel_test.png");
    ASSERT_FALSE(pixels.empty());
    // Rows begin at y 56 and are 32 high; each probe sits 20 pixels into its row, so the second is
    // hit at 56 + 32 + 20 = 108 and the third at 140. The side chooser starts at (430, 395), which
    // puts its probe at (670, 400), 10 pixels inside its 250-pixel width.
    const uitest::PixelProbe probes[] = {
        {240, 10, kUpper, "the list window's upper tile at the screen's corner"},
        {200, 56 + 20, kRowSelected, "the first row, chosen"},
        {200, 56 + 32 + 20, kRow, "the second row"},
        {200, 56 + 64 + 20, kRow, "the third row"},
        {100, 205, kLower, "the lower tile below the rows"},
        {275, 5, kFrame, "the picture frame"},
        {430 + 240, 395 + 5, kSideBack, "the side chooser"},
        {430 + 10 + 40, 395 + 15 + 40, kBadge, "the side's badge"},
    };
    ExpectPixels(pixels, probes);
    EXPECT_TRUE(ShowsText(pixels, XRect{9, 30, 9 + 225, 30 + 19}, kOrange))
        << "the list's title: " << ShareShown(pixels, XRect{9, 30, 9 + 225, 30 + 19}, kOrange);
    // Strip, buttons and captions share one rectangle and cover each other, so each is measured by
    // share. The strip's floor is the lowest of the two parts, as the buttons lie on top of it.
    XButtonsBlock* buttons = panel->GetButtons();
    ASSERT_EQ(buttons->GetButtonCount(), 2) << "back and start";
    EXPECT_TRUE(ShowsPart(pixels, buttons->rect, kStrip, 0.1)) << "the buttons' strip: " << ShareShown(pixels, buttons->rect, kStrip);
    EXPECT_TRUE(ShowsPart(pixels, buttons->rect, kButton, 0.2)) << "the buttons: " << ShareShown(pixels, buttons->rect, kButton);
    EXPECT_TRUE(ShowsText(pixels, buttons->rect, 0xFFFFFFFF)) << "their captions: " << ShareShown(pixels, buttons->rect, 0xFFFFFFFF);
    screen->Destroy();
}

// Draws the two profile dialogs one after the other. The first is destroyed before the second is
// created, and each gets a frame of its own.
TEST_F(SinglePlayerGlPixelTest, NameDialogAndProfileList) {
    auto* name = new XNameInput();
    // The dialog is centred by its 300 x 100 skin: left is (1024 - 300) / 2 = 362 and top is (768
    // - 100) / 2 = 334. The OK button below the skin does not count towards this height.
    const int32_t left = (kWidth - 300) / 2;
    const int32_t top = (kHeight - 100) / 2;
    ASSERT_EQ(name->rect.left, left);
    ASSERT_EQ(name->rect.top, top);
    std::vector<uint32_t> pixels = DrawFrame(*name, kClear, "name_input_gl_pixel_test.png");
    ASSERT_FALSE(pixels.empty());
    // The typing place is probed 60 right and 10 down from its corner, at (502, 414). The last
    // point lies 10 pixels outside the left edge, where the clear colour must have survived.
    const uitest::PixelProbe nameProbes[] = {
        {left + 20, top + 20, kSkin, "the dialog's skin"},
        {left + 80 + 60, top + 70 + 10, kTyping, "the name's typing place at (80, 70)"},
        {left - 10, top + 50, kClear, "nothing left of the dialog"},
    };
    ExpectPixels(pixels, nameProbes);
    // The test fonts' glyphs are solid blocks: the question fills most of its own rectangle and
    // nothing of its colour lies just below it.
    const XRect question = name->Label()->rect;
    EXPECT_TRUE(ShowsPart(pixels, question, kLabel, 0.5)) << "the question: " << ShareShown(pixels, question, kLabel);
    // Six pixel rows are examined, starting 2 below the label. A question that wrapped or was
    // drawn too low would leave its colour there, so even one matching pixel fails.
    EXPECT_EQ(ShareShown(pixels, XRect{question.left, question.bottom + 2, question.right, question.bottom + 8}, kLabel),
              0.0)
        << "below the question";
    EXPECT_TRUE(ShowsPart(pixels, name->Buttons()->rect, kButton, 0.2))
        << "OK below the skin: " << ShareShown(pixels, name->Buttons()->rect, kButton);
    // The button block starts 20 pixels below the 100-pixel skin.
    EXPECT_EQ(name->Buttons()->rect.top - top, 120);
    name->Destroy();

    auto* more = new XMorePlayersDialog();
    // The rows are added directly, so the test needs no stored profiles.
    for (const char* alias : {"CHARLIE", "DELTA", "ECHO"}) more->AddRow(alias);
    more->List()->SelectIndex(0);  // as showing it does
    // Taken after the rows are in, since the probes and the title are measured from the dialog's
    // corner.
    const XRect box = more->rect;
    ASSERT_EQ(box.right - box.left, 243);
    pixels = DrawFrame(*more, kClear, "more_players_gl_pixel_test.png");
    ASSERT_FALSE(pixels.empty());
    // The rows start below the 55-pixel upper tile. Three rows of 32 end at 55 + 96 = 151, so the
    // last probe, at 171, is 20 pixels into the lower tile. The first probe's x of 240 is just
    // inside the width of 243.
    const uitest::PixelProbe moreProbes[] = {
        {box.left + 240, box.top + 10, kUpper, "the upper tile"},
        {box.left + 200, box.top + 55 + 20, kRowSelected, "the first row, selected"},
        {box.left + 200, box.top + 55 + 32 + 20, kRow, "the second row"},
        {box.left + 200, box.top + 55 + 64 + 20, kRow, "the third row"},
        {box.left + 100, box.top + 55 + 96 + 20, kLower, "the lower tile below the rows"},
    };
    ExpectPixels(pixels, moreProbes);
    // The title has the same offset and the same 225 x 19 size as the one on the training screen.
    const XRect title{box.left + 9, box.top + 30, box.left + 234, box.top + 49};
    EXPECT_TRUE(ShowsText(pixels, title, kOrange)) << "the title: " << ShareShown(pixels, title, kOrange);
    EXPECT_TRUE(ShowsPart(pixels, more->Buttons()->rect, kButton, 0.2))
        << "OK and Cancel: " << ShareShown(pixels, more->Buttons()->rect, kButton);
    more->Destroy();
}

}  // namespace single_player_gl
