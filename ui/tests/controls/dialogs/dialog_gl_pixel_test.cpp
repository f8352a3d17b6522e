// A dialog with a tiled background, a wrapped label and a picture, drawn by the renderer on the
// OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) and checked by its pixels. The
// frame is written to dialog_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/tests/gfx/device_test_support.h"
#include "ui/controls/dialogs/dialog.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace dialog_gl_pixel_test {

using devtest::SolidDds;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr uint32_t kClear = 0xFF808080u;

class PlainDialog : public XDialog {};

class DialogGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        // The pieces of skin style 2 in nine colours: corners 32 x 32, edges 8 wide or high.
        const uint32_t colors[9] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF404040,
                                    0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF, 0xFFFF8000};
        for (int i = 0; i < 9; ++i) {
            const XTiledSkin& s = kTiledSkins[2];
            WriteData(TiledPieceName(2, i),
                      SolidDds(static_cast<uint32_t>(s.w[i]), static_cast<uint32_t>(s.h[i]), colors[i]));
        }
        WriteData("picture.dds", SolidDds(24, 24, 0xFF00FF80u));
        WriteData(XDialog::kBackdropName, SolidDds(8, 8, 0x80000000u));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
    }
};

TEST_F(DialogGlPixelTest, TiledBackgroundWrappedLabelAndPicture) {
    ASSERT_NE(gUIFonts[kSystemFont13], nullptr);
    auto* dialog = new PlainDialog();
    dialog->SetSize(kWidth, kHeight);
    dialog->AddChildAt(40, 30, new XTiledWin(240, 160, 2), false);
    // "AAAA BBBB CCCC" in 60 pixels (10 characters of 6): "AAAA BBBB" and "CCCC" 15 apart.
    auto* label = new XTextCtrlEx(L"AAAA BBBB CCCC", 0xFFFFFFFF, 60, 60, gUIFonts[kSystemFont13], 0);
    dialog->AddChildAt(90, 80, label, false);
    dialog->AddChildAt(200, 120, new XIcon("picture.dds", nullptr), false);
    dialog->backdrop = LoadSprite(XDialog::kBackdropName);
    ASSERT_EQ(label->GetLineCount(), 2);

    const std::vector<uint32_t> pixels = DrawFrame(*dialog, kClear, "dialog_gl_pixel_test.png");

    const uitest::PixelProbe probes[] = {
        {5, 5, 0xFF404040, "the backdrop halves the screen"},
        {50, 40, 0xFFFF0000, "top-left corner"},
        {150, 40, 0xFF00FF00, "top edge, repeated"},
        {270, 40, 0xFF0000FF, "top-right corner"},
        {50, 110, 0xFFFFFF00, "left edge"},
        {150, 140, 0xFF404040, "centre"},
        {270, 110, 0xFF00FFFF, "right edge"},
        {50, 180, 0xFFFF00FF, "bottom-left corner"},
        {150, 180, 0xFFFFFFFF, "bottom edge"},
        {270, 180, 0xFFFF8000, "bottom-right corner"},
        {92, 84, 0xFFFFFFFF, "first line, first glyph"},
        {116, 84, 0xFF404040, "the blank between the words"},
        {92, 99, 0xFFFFFFFF, "second line, one step below"},
        {92, 94, 0xFF404040, "between the lines"},
        {150, 84, 0xFF404040, "nothing beyond the wrapped line"},
        {210, 130, 0xFF00FF80, "the picture"},
    };
    ExpectPixels(pixels, probes);
    dialog->Destroy();
}

// A box opened over a page (as a modal dialog over the desktop) hides the page's texts as well as
// its pictures: texts and pictures of windows are drawn in one order, the order the windows draw.
TEST_F(DialogGlPixelTest, AWindowDrawnLaterCoversTheTextsOfTheWindowsBelow) {
    ASSERT_NE(gUIFonts[kSystemFont13], nullptr);
    auto* screen = new PlainDialog();
    screen->SetSize(kWidth, kHeight);
    auto* page = new XWin();
    page->SetSize(kWidth, kHeight);
    screen->AddChildAt(0, 0, page, false);
    page->AddChildAt(20, 20, new XTiledWin(120, 80, 2), false);
    page->AddChildAt(100, 100, new XTextCtrlEx(L"AAAA", 0xFFFFFFFF, 60, 20, gUIFonts[kSystemFont13], 0), false);
    auto* box = new XWin();
    box->SetSize(200, 120);
    screen->AddChildAt(40, 50, box, false);
    box->AddChildAt(0, 0, new XTiledWin(200, 120, 2), false);
    box->AddChildAt(40, 70, new XTextCtrlEx(L"BBBB", 0xFFFFFFFF, 60, 20, gUIFonts[kSystemFont13], 0), false);

    const std::vector<uint32_t> pixels = DrawFrame(*screen, kClear, "dialog_cover_gl_pixel_test.png");

    const uitest::PixelProbe probes[] = {
        {102, 104, 0xFF404040, "the page's text under the box's centre does not show"},
        {25, 25, 0xFFFF0000, "the page's own frame beside the box"},
        {82, 124, 0xFFFFFFFF, "the box's own text over its centre"},
        {130, 124, 0xFF404040, "beside it, the box's centre"},
    };
    ExpectPixels(pixels, probes);
    screen->Destroy();
}

}  // namespace dialog_gl_pixel_test
