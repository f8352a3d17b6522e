// The victory screen of a won campaign on a 1024 x 768 screen, drawn by the renderer on the OpenGL
// drawing layer (SDL's offscreen driver, Mesa llvmpipe) and checked by its pixels: the picture
// centred, the campaign text over it, the row of three buttons at 325. The frame is written to
// victory_dialog_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include "core/base/texts/text_table.h"
#include "core/tests/gfx/device_test_support.h"
#include "frontend/game_end/victory_dialog.h"
#include "frontend/tests/game_end/game_end_test_support.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace victory_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
// Each part has its own flat colour, so one probed pixel tells which part was drawn there, and the
// clear colour tells that nothing was.
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kPicture = 0xFF3060A0u;
constexpr uint32_t kStrip = 0xFF602060u;
constexpr uint32_t kButton = 0xFF20A0A0u;

class VictoryDialogGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        WriteData(XVictoryDialog::kVictoryPictureName, SolidDds(440, 390, kPicture));
        WriteData("button.dds", SolidDds(8, 40, kButton));
        WriteData(XButtonsBlock::kLeftTileName, SolidDds(32, 60, kStrip));
        WriteData(XButtonsBlock::kMiddleTileName, SolidDds(16, 60, kStrip));
        WriteData(XButtonsBlock::kRightTileName, SolidDds(32, 60, kStrip));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
        for (const auto& [key, text] : kTexts) gTextTable[key] = text;
    }
    void TearDown() override {
        // The text table is global and outlives the test, so the keys put in by SetUp are taken
        // out again.
        for (const auto& [key, text] : kTexts) gTextTable.erase(key);
        UiGlPixelTest::TearDown();
    }

    const std::vector<std::pair<std::string, std::wstring>> kTexts = {
        {"menu_creatreplay", L"Save replay"}, {"menu_statistics", L"Statistics"}, {"v_exit", L"Exit"},
        {"warning_083", L"WON"}};
    // Every piece names the same picture five times, so the colour under the button probe does not
    // depend on which of the five is drawn.
    uitest::ButtonRecords records{{
        L"tolv_round_lleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lmid 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
    }};
    fetest::RecordingGameEndLink link;
};

TEST_F(VictoryDialogGlPixelTest, WonCampaign) {
    // In the flags, 0x025 asks for the three buttons and 0x100 for the campaign text, which also
    // needs the victory passed as true.
    auto* dialog = new XVictoryDialog(0x125, L"Tester", true);
    // The picture is 440 x 390, so its corner is at (1024 - 440) / 2 = 292 and (768 - 390) / 2 =
    // 189.
    const int32_t left = (kWidth - 440) / 2;
    const int32_t top = (kHeight - 390) / 2;
    ASSERT_EQ(dialog->rect.left, left);
    ASSERT_EQ(dialog->rect.top, top);
    XButtonsBlock* block = dialog->Buttons();
    ASSERT_EQ(block->GetButtonCount(), 3);
    ASSERT_NE(dialog->CampaignText(), nullptr);
    const XRect text = dialog->CampaignText()->rect;

    const std::vector<uint32_t> pixels = DrawFrame(*dialog, kClear, "victory_dialog_gl_pixel_test.png");
    // Probes are in screen coordinates. The button probe steps 13 and 7 pixels in from the strip's
    // corner, then 3 and 30 more to land inside the 8 x 40 piece. The last two lie 10 pixels
    // outside the picture and must keep the clear colour.
    const uitest::PixelProbe probes[] = {
        {left + 5, top + 5, kPicture, "the picture's top-left corner"},
        {left + 435, top + 200, kPicture, "the picture's right side"},
        {left + 220, top + 150, kPicture, "the picture's middle"},
        {text.left + 2, text.top + 2, 0xFFFFFFFF, "the campaign text in white"},
        {block->rect.left + 3, block->rect.top + 3, kStrip, "the buttons' strip"},
        {block->rect.left + 13 + 3, block->rect.top + 7 + 30, kButton, "the first button"},
        {left - 10, top + 100, kClear, "left of the screen"},
        {left + 220, top - 10, kClear, "above the screen"},
    };
    ExpectPixels(pixels, probes);
    // Both offsets count from the picture's top at 189, so the strip starts at 514 on the screen
    // and the text at 439.
    EXPECT_EQ(block->rect.top - top, 325);
    EXPECT_EQ(text.top - top, 250);
    // The test gave the dialog no parent, so it destroys the dialog itself.
    dialog->Destroy();
}

}  // namespace victory_gl
