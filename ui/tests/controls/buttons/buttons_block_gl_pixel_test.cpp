// A block of three buttons in their normal, pressed and disabled looks, drawn by the renderer on
// the OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) and checked by its pixels.
// The frame is written to buttons_block_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/tests/gfx/device_test_support.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace block_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 120;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kStrip = 0xFF2040A0u;
// The button looks: normal, hover, pressed, disabled, focused.
constexpr uint32_t kLookColors[5] = {0xFF20A040u, 0xFFC0C020u, 0xFFC02020u, 0xFF606060u, 0xFF20C0C0u};
const char* const kLookNames[5] = {"normal", "hover", "pressed", "disabled", "focused"};

class ButtonsBlockGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        // Every piece of the round skins 8 x 40 in the colour of its look; the strip blue.
        for (int look = 0; look < 5; ++look)
            WriteData(std::string(kLookNames[look]) + ".dds", SolidDds(8, 40, kLookColors[look]));
        WriteData(XButtonsBlock::kLeftTileName, SolidDds(32, 60, kStrip));
        WriteData(XButtonsBlock::kMiddleTileName, SolidDds(16, 60, kStrip));
        WriteData(XButtonsBlock::kRightTileName, SolidDds(32, 60, kStrip));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
    }

    uitest::ButtonRecords records{{
        L"tolv_round_lleft 0 0 8 40 normal.dds hover.dds pressed.dds disabled.dds focused.dds",
        L"tolv_round_lmid 0 0 8 40 normal.dds hover.dds pressed.dds disabled.dds focused.dds",
        L"tolv_round_lright 0 0 8 40 normal.dds hover.dds pressed.dds disabled.dds focused.dds",
        L"tolv_round_rleft 0 0 8 40 normal.dds hover.dds pressed.dds disabled.dds focused.dds",
        L"tolv_round_rright 0 0 8 40 normal.dds hover.dds pressed.dds disabled.dds focused.dds",
    }};
};

TEST_F(ButtonsBlockGlPixelTest, NormalPressedAndDisabledButtons) {
    ASSERT_NE(gUIFonts[kMenuFont], nullptr);
    auto* block = new XButtonsBlock(3);
    // Captions of 3 characters of 6 pixels: buttons 63 wide, at 13, 75 and 137 in the block.
    for (const wchar_t* caption : {L"AAA", L"BBB", L"CCC"}) block->AddButton(caption, XCallback<>());
    block->MoveTo(40, 30);
    block->OnScreenResize();
    ASSERT_EQ(block->GetWidth(), 3 * 62 + 23);
    block->GetButton(1)->button->SetState(XCtrlItem::kPressed);
    block->EnableButton(2, false);

    const std::vector<uint32_t> pixels = DrawFrame(*block, kClear, "buttons_block_gl_pixel_test.png");

    // Buttons stand at block y 7 to 47; their captions at x 22 (23 when pressed), y 16 (17).
    const int top = 30 + 7;
    const uitest::PixelProbe probes[] = {
        {45, 32, kStrip, "the strip's left end"},
        {150, 33, kStrip, "the strip above the buttons"},
        {150, 85, kStrip, "the strip below the buttons"},
        {243, 32, kStrip, "the strip's right end"},
        {20, 50, kClear, "nothing left of the block"},
        {40 + 13 + 3, top + 5, kLookColors[0], "first button, left cap, normal"},
        {40 + 13 + 30, top + 5, kLookColors[0], "first button, middle, normal"},
        {40 + 13 + 60, top + 35, kLookColors[0], "first button, right cap, normal"},
        {40 + 13 + 22 + 2, top + 16 + 2, 0xFFFFFFFF, "first caption"},
        {40 + 13 + 22 + 2, top + 16 + 12, kLookColors[0], "below the first caption"},
        {40 + 75 + 3, top + 5, kLookColors[2], "second button, pressed"},
        {40 + 75 + 30, top + 35, kLookColors[2], "second button, middle, pressed"},
        {40 + 75 + 23, top + 17, 0xFFFFFFFF, "pressed caption, one pixel down and right"},
        {40 + 75 + 22, top + 16, kLookColors[2], "where an unpressed caption would begin"},
        {40 + 137 + 3, top + 5, kLookColors[3], "third button, disabled"},
        {40 + 137 + 59, top + 35, kLookColors[3], "third button, right cap, disabled"},
        {40 + 137 + 22 + 2, top + 16 + 2, 0xFFFFFFFF, "the disabled caption"},
    };
    ExpectPixels(pixels, probes);
    block->Destroy();
}

}  // namespace block_gl
