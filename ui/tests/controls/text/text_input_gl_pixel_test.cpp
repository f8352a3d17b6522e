// A one-line input on its typing-place tiles, holding a password, drawn by the renderer on the
// OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) and checked by its pixels. The
// frame is written to text_input_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/tests/gfx/device_test_support.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace text_input_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 60;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kLeft = 0xFF800000u;
constexpr uint32_t kMiddle = 0xFF204060u;
constexpr uint32_t kRight = 0xFF008000u;
constexpr uint32_t kInk = 0xFFE0E040u;

class TextInputGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        WriteData(XTextInputCtrl::kLeftTileName, SolidDds(8, 24, kLeft));
        WriteData(XTextInputCtrl::kMiddleTileName, SolidDds(8, 24, kMiddle));
        WriteData(XTextInputCtrl::kRightTileName, SolidDds(8, 24, kRight));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
    }
};

TEST_F(TextInputGlPixelTest, PasswordOnTheTypingPlace) {
    ASSERT_NE(gUIFonts[kSystemFont13], nullptr);
    auto* input = new XTextInputCtrl(128, 20, true, XTextInputCtrl::kTiles);
    input->MoveTo(20, 20);
    input->textColor = kInk;
    input->SetText(L"abc");

    const std::vector<uint32_t> pixels = DrawFrame(*input, kClear, "text_input_gl_pixel_test.png");

    // The input is 120 x 20; the right tile ends 16 beyond it. Stars of 6 x 10 from x 24, y 24.
    const uitest::PixelProbe probes[] = {
        {22, 30, kLeft, "the left tile"},
        {100, 40, kMiddle, "the middle, stretched"},
        {150, 30, kRight, "the right tile, at width + 16 - 8"},
        {160, 30, kClear, "nothing beyond it"},
        {26, 28, kInk, "the first star"},
        {26 + 12, 28, kInk, "the third star"},
        {26 + 18, 28, kMiddle, "no fourth"},
        {100, 48, kClear, "below the tiles' height"},
    };
    ExpectPixels(pixels, probes);
    input->Destroy();
}

}  // namespace text_input_gl
