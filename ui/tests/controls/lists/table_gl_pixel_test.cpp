// A table sorted by its first column (descending), with its header and sort arrow, a scroll bar
// and a selected row, drawn by the renderer on the OpenGL drawing layer (SDL's offscreen driver,
// Mesa llvmpipe) and checked by its pixels. The frame is written to table_gl_pixel_test.png in
// the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/tests/gfx/device_test_support.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/table.h"
#include "ui/controls/lists/table_item.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace table_gl_pixel_test {

using devtest::SolidDds;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr uint32_t kClear = 0xFF000000u;

// The skin textures are solid and their colours differ from one another, so one pixel is enough to
// tell which piece covers a spot.
constexpr uint32_t kHeaderColor = 0xFF203060u;
constexpr uint32_t kRowColor = 0xFF404040u;
constexpr uint32_t kSelectedColor = 0xFF00A000u;
constexpr uint32_t kButtonColor = 0xFF0000FFu;
constexpr uint32_t kKnobColor = 0xFFFFFF00u;
constexpr uint32_t kTrackColor = 0xFF800080u;
constexpr uint32_t kFrameColor = 0xFF00C0C0u;
constexpr uint32_t kArrowColor = 0xFFFF0000u;

// Builds a complete skin from generated textures in SetUp, then starts the renderer. Button
// records go into a global table, so the fixture remembers their names and takes them out again
// afterwards.
class TableGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        // Each record: name, size, normal colour, pressed colour (the selected row).
        const struct {
            const char* name;
            uint32_t w, h, normal, pressed;
        } pieces[] = {
            {"sort_left", 6, 20, kHeaderColor, kHeaderColor},
            {"sort_mid", 8, 20, kHeaderColor, kHeaderColor},
            {"sort_right", 6, 20, kHeaderColor, kHeaderColor},
            {"tolv_listitem_left", 8, 29, kRowColor, kSelectedColor},
            {"tolv_listitem_mid", 8, 29, kRowColor, kSelectedColor},
            {"tolv_listitem_right", 8, 29, kRowColor, kSelectedColor},
            {"tolv_scroll_up", 20, 20, kButtonColor, kButtonColor},
            {"tolv_scroll_down", 20, 20, kButtonColor, kButtonColor},
            {"tolv_brief_slider", 20, 20, kKnobColor, kKnobColor},
        };
        for (const auto& p : pieces) {
            const std::string base = p.name;
            // A record line is the name, two zeros, the size and then five texture names in the
            // order of the looks below. Widening character by character is enough because the
            // names are plain ASCII.
            std::wstring line = std::wstring(base.begin(), base.end()) + L" 0 0 " + std::to_wstring(p.w) + L" " +
                                std::to_wstring(p.h);
            for (const char* look : {"_n.dds", "_h.dds", "_p.dds", "_d.dds", "_f.dds"}) {
                const std::string texture = base + look;
                // Only the "_p" look takes the pressed colour, so a row in kSelectedColor proves
                // that it is drawn pressed.
                WriteData(texture, SolidDds(p.w, p.h, std::string(look) == "_p.dds" ? p.pressed : p.normal));
                line += L" " + std::wstring(texture.begin(), texture.end());
            }
            ASSERT_TRUE(ParseButtonLine(line));
            // Reached only after the line was parsed, so the list holds just names that TearDown
            // has to erase.
            names.push_back(base);
        }
        WriteData("Multiplayer_slider_middletile.dds", SolidDds(20, 8, kTrackColor));
        WriteData("sort_arrow_down.tga", SolidDds(6, 6, kArrowColor));
        // White, unlike the red down arrow: the two arrows overlap on screen, so the probe tells
        // the direction by colour and not by place.
        WriteData("sort_arrow_up.tga", SolidDds(6, 6, 0xFFFFFFFFu));
        // The border is made of nine pieces whose sizes come from the skin's own table, so the
        // textures follow if that style changes.
        const XTiledSkin& frame = kTiledSkins[XBorderWithBg::kFrameStyle];
        for (int i = 0; i < 9; ++i)
            WriteData(TiledPieceName(XBorderWithBg::kFrameStyle, i),
                      SolidDds(static_cast<uint32_t>(frame.w[i]), static_cast<uint32_t>(frame.h[i]), kFrameColor));
        WriteBlockFonts();
        // Comes last, once the textures, button records and fonts are in place.
        StartGl(kWidth, kHeight);
    }

    // Erases the records before the base class shuts down; left in the global table they would be
    // visible to later tests.
    void TearDown() override {
        for (const std::string& name : names) gButtonTable.erase(name);
        UiGlPixelTest::TearDown();
    }

    std::vector<std::string> names;
};

// Table at (10, 10), 300 wide: header 276 x 20 (captions of 164 and 108), panel from y 32, list
// rows of 29 from (14, 36), 268 wide; the scroll bar at x 290..309 from y 36.
TEST_F(TableGlPixelTest, SortedTableWithHeaderScrollBarAndSelectedRow) {
    ASSERT_NE(gUIFonts[kMenuFont], nullptr);
    const char* const keys[] = {"gl_name", "gl_rank"};
    const int32_t widths[] = {60, 40};
    const int32_t align[] = {kCellLeft, kCellRight};
    // The captions' texts are entered before the table is built with their keys, and erased at the
    // end because the text table is global.
    gTextTable["gl_name"] = L"Name";
    gTextTable["gl_rank"] = L"Rank";
    auto* table = new XTable(2, 300, 200, keys, widths, false);
    table->MoveTo(10, 10);
    // Hides the fixture's member of the same name inside this test. The names are added in
    // ascending order, so a descending result can't come from the order of insertion.
    const wchar_t* names[] = {L"A", L"BB", L"CCC", L"DDDD", L"EEEEE", L"FFFFFF", L"GGGGGGG", L"HHHHHHHH"};
    for (int i = 0; i < 8; ++i) {
        XListItemData cells[2];
        cells[0].SetText(names[i], kNoGroup, 0);
        cells[1].SetInt(i);
        table->AddRow(cells, align);
    }
    table->SortBy(0, 2);  // H, G, F, E, D, C, B, A
    // Selects row 1 without moving the view: row 0 (H) is still probed at the top of the list.
    table->ScrollTo(1);   // G selected
    ASSERT_EQ(table->GetSelectedRow()->text, L"GGGGGGG");
    // Of the 200 asked for, 30 go to the header, gap and panel frame; 170 / 29 = 5.86 is rounded
    // to 6 rows, which makes 174.
    ASSERT_EQ(table->List()->GetHeight(), 174);
    // Eight rows need 8 * 29 = 232 pixels, more than 174, so the scroll bar must be attached.
    ASSERT_NE(table->List()->GetScrollBar()->parent, nullptr);

    const std::vector<uint32_t> pixels = DrawFrame(*table, kClear, "table_gl_pixel_test.png");

    // The points follow from the layout. The first caption is 60% of 276, rounded to 166, less a
    // gap of 2, so it covers x 10 to 173 and the gap is 174 and 175. The down arrow starts 10
    // inside the caption's right edge and 10 below its top, at (164, 20), and is 6 x 6. Row n
    // starts at y 36 + 29n, so the selected row 1 covers 65 to 93.
    const uitest::PixelProbe probes[] = {
        {12, 12, kHeaderColor, "first caption"},
        {85, 22, 0xFFFFFFFFu, "the first caption's text, centred, 8 below the top"},
        {85, 13, kHeaderColor, "above the caption's text"},
        {250, 12, kHeaderColor, "second caption"},
        {175, 12, kClear, "the gap between the captions"},
        {166, 22, kArrowColor, "the descending arrow of the sorted column"},
        {11, 33, kFrameColor, "the panel's frame"},
        {100, 40, kRowColor, "first row: H"},
        {20, 40, kRowColor, "first row, left of its label"},
        {22, 46, 0xFFFFFFFFu, "first row's label (H) in white"},
        {70, 46, kRowColor, "after one glyph of H"},
        {150, 70, kSelectedColor, "the selected row, G"},
        {24, 75, 0xFFFFFFFFu, "the selected row's label, one pixel further"},
        {100, 100, kRowColor, "third row: F"},
        {299, 40, kButtonColor, "the up arrow button"},
        {299, 60, kKnobColor, "the knob at the start of the track"},
        {299, 150, kTrackColor, "the track"},
        {299, 200, kButtonColor, "the down arrow button"},
    };
    ExpectPixels(pixels, probes);
    // The test never gives the table a parent, so it destroys the table itself.
    table->Destroy();
    gTextTable.erase("gl_name");
    gTextTable.erase("gl_rank");
}

}  // namespace table_gl_pixel_test
