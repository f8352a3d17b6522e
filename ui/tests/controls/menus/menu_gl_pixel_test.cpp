// A universal menu of three entries on its tiled background, and a word-line list showing a
// markup chapter with a coloured word and a picture, drawn by the renderer on the OpenGL drawing
// layer (SDL's offscreen driver, Mesa llvmpipe) and checked by their pixels. The frame is written
// to menu_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/tests/gfx/device_test_support.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/lists/simple_container.h"
#include "ui/controls/lists/simple_line_ctrl.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/controls/text/markup_text.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace menu_gl {

using devtest::SolidDds;

// The frame holds both windows side by side: the menu covers x 10 to 237 and y 10 to 250, the
// panel x 260 to 410 and y 20 to 100.
constexpr int32_t kWidth = 420;
constexpr int32_t kHeight = 270;
constexpr uint32_t kClear = 0xFF000000u;
// Each picture is one flat colour of its own, so a single pixel tells which picture was drawn at
// that place.
constexpr uint32_t kUpper = 0xFF303080u;
constexpr uint32_t kMiddle = 0xFF806030u;
constexpr uint32_t kLower = 0xFF308030u;
constexpr uint32_t kNormal = 0xFF20A0A0u;
constexpr uint32_t kPressed = 0xFFC02020u;
constexpr uint32_t kPicture = 0xFF00FF00u;

// Supplies the pictures, fonts and button records the two controls load, then starts the renderer.
// The test itself builds the windows, draws one frame and compares single pixels.
class MenuGlPixelTest : public uitest::UiGlPixelTest {
protected:
    // Pictures and fonts are written before the renderer starts, so they are in place when the
    // test builds its windows. The tile heights 93, 16 and 99 are the ones the menu's height is
    // worked out from.
    void SetUp() override {
        WriteData("Menu_background_upper_tile.dds", SolidDds(227, 93, kUpper));
        WriteData("Menu_background_middle_tile.dds", SolidDds(227, 16, kMiddle));
        WriteData("Menu_background_lower_tile.dds", SolidDds(227, 99, kLower));
        WriteData("normal.dds", SolidDds(8, 32, kNormal));
        WriteData("pressed.dds", SolidDds(8, 32, kPressed));
        WriteData("pic.dds", SolidDds(12, 12, kPicture));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
    }

    // Left, middle and right parts use the same pictures, so an entry has one colour over its
    // whole width. Only the third picture of each record differs, which makes the pressed state
    // visible to a probe.
    uitest::ButtonRecords records{{
        L"tolv_ttb_left 0 0 8 32 normal.dds normal.dds pressed.dds normal.dds normal.dds",
        L"tolv_ttb_mid 0 0 8 32 normal.dds normal.dds pressed.dds normal.dds normal.dds",
        L"tolv_ttb_right 0 0 8 32 normal.dds normal.dds pressed.dds normal.dds normal.dds",
    }};
};

TEST_F(MenuGlPixelTest, MenuAndMarkupPanel) {
    // Checked before anything is built: without the menu font the caption probes would fail with
    // no hint of the cause.
    ASSERT_NE(gUIFonts[kMenuFont], nullptr);
    auto* screen = new XWin(XRect{0, 0, kWidth, kHeight});
    auto* menu = new XUniversalMenu(1, false, false);
    screen->AddChild(menu, false);
    menu->MoveTo(10, 10);
    // The 10 and 5 are the caption's offset within its entry. The probes count on them: the second
    // caption starts at x 37 + 10 and y 121 + 5.
    for (const wchar_t* caption : {L"AAA", L"BBB", L"CCC"})
        menu->AddTextItem(caption, XCallback<XCtrlItem*>(), 10, 5, 0);
    // Entries at (37, 89), (37, 121) and (37, 153), 32 high; three middle tiles make the menu
    // 93 + 48 + 99 high: tiles from y 103 to 151, the lower piece to 250.
    ASSERT_EQ(menu->GetTileCount(), 3);
    // The third entry starts two entries of 32 below the first: 89 + 64 = 153. If this fails, the
    // fixed probe points below don't hold.
    ASSERT_EQ(menu->items[2]->rect.top, 153);

    auto* panel = new XMultiLineCtrl(150, 80, gUIFonts[kSystemFont13], 0);
    screen->AddChild(panel, false);
    panel->MoveTo(260, 20);
    // The chapter has three items before the break and one after it. "blue" stands outside a
    // colour tag, so it shows the default colour, while the others have colours a probe can tell
    // apart.
    XMarkupText markup(
        L"[chapter A][color ffff0000]red[/color] blue [img pic.dds][br]"
        L"[color ff00ffff]end[/color][/chapter]",
        true);
    markup.RenderChapter(L"A", *panel);
    // The layout is brought up to date before any rectangle is read, since the probe points are
    // worked out from these rectangles.
    panel->Relayout();
    ASSERT_EQ(panel->GetLineCount(), 2);
    // The casts are unchecked and rely on the panel holding simple word lines; the count asserted
    // before them keeps both indexes in range.
    auto* first = static_cast<XSimpleLineCtrl*>(panel->GetItem(0));
    auto* second = static_cast<XSimpleLineCtrl*>(panel->GetItem(1));
    ASSERT_EQ(first->GetWords()->GetItemCount(), 3);
    const XRect red = first->GetWords()->items[0]->rect;
    const XRect blue = first->GetWords()->items[1]->rect;
    const XRect picture = first->GetWords()->items[2]->rect;
    const XRect end = second->GetWords()->items[0]->rect;
    EXPECT_EQ(picture.bottom, red.bottom) << "words share the line's bottom edge";
    // The glyphs are 10 pixels high from their item's top.
    ASSERT_LT(red.top + 10, end.top);
    // Halfway between the bottom of the glyphs and the top of the next line. The assertion before
    // it makes sure there is at least one free row: with glyphs ending at 40 and the next line at
    // 41 it gives 40, the first row below the glyphs.
    const int gap = (red.top + 10 + end.top) / 2;

    const std::vector<uint32_t> pixels = DrawFrame(*screen, kClear, "menu_gl_pixel_test.png");
    // Word probes lie 2 pixels in from the item's corner, inside the first glyph. Entry probes lie
    // 120 across and 25 down, away from the captions, so they meet the button's own colour. The
    // point (300, 250) is right of the menu and below the panel.
    const uitest::PixelProbe probes[] = {
        {20, 20, kUpper, "the upper piece"},
        {20, 120, kMiddle, "a middle tile"},
        {20, 200, kLower, "the lower piece"},
        {37 + 120, 89 + 25, kPressed, "the first entry, selected"},
        {37 + 120, 121 + 25, kNormal, "the second entry"},
        {37 + 120, 153 + 25, kNormal, "the third entry"},
        {37 + 10 + 1 + 2, 89 + 5 + 1 + 2, 0xFFFFFFFFu, "the first caption, pressed one pixel down and right"},
        {37 + 10 + 2, 121 + 5 + 2, 0xFFFFFFFFu, "the second caption"},
        {300, 250, kClear, "beside the menu"},
        {red.left + 2, red.top + 2, 0xFFFF0000u, "the red word"},
        {blue.left + 2, blue.top + 2, 0xFF67A3D4u, "the word in the default colour"},
        {picture.left + 6, picture.top + 6, kPicture, "the picture"},
        {end.left + 2, end.top + 2, 0xFF00FFFFu, "the word of the second line"},
        {end.left + 2, gap, kClear, "between the lines"},
    };
    ExpectPixels(pixels, probes);
    screen->Destroy();
}

}  // namespace menu_gl
