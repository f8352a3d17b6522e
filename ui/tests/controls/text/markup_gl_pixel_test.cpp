// A markup text with a coloured word and a picture, rendered into a panel by a plain flow of
// items, drawn by the renderer on the OpenGL drawing layer (SDL's offscreen driver, Mesa
// llvmpipe) and checked by its pixels. The frame is written to markup_gl_pixel_test.png in the
// test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/tests/gfx/device_test_support.h"
#include "ui/controls/buttons/ctrl_item.h"
#include "ui/controls/text/markup_text.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/support/ui_gl_fixture.h"
#include "ui/win.h"

namespace markup_gl_pixel_test {

constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 80;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kPictureColor = 0xFF00FF00u;

// Items side by side from the panel's top-left corner, a new row of 17 pixels when one does not fit.
class FlowWordLines : public XMarkupWordLines {
public:
    explicit FlowWordLines(XWin& panel) : panel_(panel) {}
    int32_t MarkupWidth() override { return panel_.GetWidth(); }
    enFont* MarkupFont() override { return gUIFonts[kSystemFont13]; }
    void NewLine() override {
        x_ = 0;
        y_ += 17;
    }
    int AddWord(XCtrlItem* item) override {
        if (x_ > 0 && x_ + item->GetWidth() > panel_.GetWidth()) NewLine();
        panel_.AddChildAt(x_, y_, item, false);
        x_ += item->GetWidth();
        return 1;
    }

private:
    XWin& panel_;
    int32_t x_ = 0;
    int32_t y_ = 0;
};

class MarkupGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        WriteData("markup_pic.dds", devtest::SolidDds(12, 12, kPictureColor));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
    }
};

// Block glyphs 6 wide plus the blank: "red " is 24 pixels from x 10, "blue " 30 from x 34, the
// picture 12 from x 64; "[br]" puts "end " on the next row, 17 lower.
TEST_F(MarkupGlPixelTest, ColouredWordAndPicture) {
    ASSERT_NE(gUIFonts[kSystemFont13], nullptr);
    auto* panel = new XWin();
    panel->SetSize(180, 60);
    panel->MoveTo(10, 10);
    XMarkupText markup(L"[chapter A][color ffff0000]red[/color] blue [img markup_pic.dds][br]"
                       L"[color ff00ffff]end[/color][/chapter]",
                       true);
    FlowWordLines lines(*panel);
    markup.RenderChapter(L"A", lines);
    ASSERT_EQ(panel->children.size(), 4u);

    const std::vector<uint32_t> pixels = DrawFrame(*panel, kClear, "markup_gl_pixel_test.png");
    const uitest::PixelProbe probes[] = {
        {12, 14, 0xFFFF0000u, "the first glyph of red, in red"},
        {36, 14, 0xFF67A3D4u, "the first glyph of blue, in the default colour"},
        {70, 15, kPictureColor, "the picture"},
        {12, 31, 0xFF00FFFFu, "end, on the next row"},
        {5, 5, kClear, "outside the panel"},
        {150, 15, kClear, "after the picture"},
    };
    ExpectPixels(pixels, probes);
    panel->Destroy();
}

}  // namespace markup_gl_pixel_test
