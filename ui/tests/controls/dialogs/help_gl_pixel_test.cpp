// The help browser on the sample help file at the players' window size of 1024 x 768: its frame,
// its menu of chapters and the first chapter with its orange title, drawn by the renderer on the
// OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) and checked by their pixels. The
// frame is written to help_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fstream>
#include <iterator>

#include "core/base/texts/text_table.h"
#include "core/tests/gfx/device_test_support.h"
#include "platform/tests/source_tree.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/dialogs/help_ctrl.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/lists/simple_container.h"
#include "ui/controls/lists/simple_line_ctrl.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace help_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
// Each kind of surface has an opaque colour of its own, so a single pixel tells which picture was
// drawn at that place.
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kFrame = 0xFF202840u;
constexpr uint32_t kMenuBack = 0xFF403020u;
constexpr uint32_t kEntry = 0xFF205050u;
constexpr uint32_t kStrip = 0xFF2040A0u;
constexpr uint32_t kButton = 0xFF20A040u;

class HelpGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        // All nine pieces of the skin get the same colour, so the frame's probe holds whichever
        // piece it falls on. Each piece keeps the size given in the skin table.
        for (int piece = 0; piece < 9; ++piece)
            WriteData(TiledPieceName(1, piece),
                      SolidDds(kTiledSkins[1].w[piece], kTiledSkins[1].h[piece], kFrame));
        WriteData("Menu_background_upper_tile.dds", SolidDds(227, 93, kMenuBack));
        WriteData("Menu_background_middle_tile.dds", SolidDds(227, 16, kMenuBack));
        WriteData("Menu_background_lower_tile.dds", SolidDds(227, 99, kMenuBack));
        WriteData("entry.dds", SolidDds(8, 32, kEntry));
        WriteData("button.dds", SolidDds(8, 40, kButton));
        WriteData(XButtonsBlock::kLeftTileName, SolidDds(32, 60, kStrip));
        WriteData(XButtonsBlock::kMiddleTileName, SolidDds(16, 60, kStrip));
        WriteData(XButtonsBlock::kRightTileName, SolidDds(32, 60, kStrip));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
        savedFolder_ = gHelpFolder;
        // The browser reads the help file straight from the source tree. Nothing is written there,
        // so no scratch copy is needed.
        gHelpFolder = qrvtest::SourcePath("content/local").string() + "/";
        savedTexts_ = std::move(gTextTable);
        // The table is emptied after the move, so that only the sample texts are in it when the
        // browser looks up its captions.
        gTextTable.clear();
        std::ifstream in(qrvtest::SourcePath("content/local/misc.txt"), std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ParseTextFile(gTextTable, bytes, "misc.txt");
    }
    void TearDown() override {
        gTextTable = std::move(savedTexts_);
        gHelpFolder = savedFolder_;
        UiGlPixelTest::TearDown();
    }

    // The same picture is named in all five places of a record, so an entry has the same colour
    // whichever of them is drawn.
    uitest::ButtonRecords records{{
        L"tolv_ttb_left 0 0 8 32 entry.dds entry.dds entry.dds entry.dds entry.dds",
        L"tolv_ttb_mid 0 0 8 32 entry.dds entry.dds entry.dds entry.dds entry.dds",
        L"tolv_ttb_right 0 0 8 32 entry.dds entry.dds entry.dds entry.dds entry.dds",
    }};
    uitest::ButtonRecords blockRecords{{
        L"tolv_round_lleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lmid 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
    }};
    std::string savedFolder_;
    XTextTable savedTexts_;
};

TEST_F(HelpGlPixelTest, InGameHelpOnItsFirstChapter) {
    ASSERT_NE(gUIFonts[kSystemFont13], nullptr);
    auto* help = new XHelpCtrl("help.txt", XHelpCtrl::kIngameHelp, 0);
    // Centred less 20 pixels.
    const int32_t left = (kWidth - 768) / 2 - 20;
    // With 1024 x 768 the browser's corner is at 108, 128: (1024 - 768) / 2 - 20 and (768 - 512) /
    // 2. The probe at 50, 50 is therefore outside it.
    const int32_t top = (kHeight - 512) / 2;
    ASSERT_EQ(help->rect.left, left);
    ASSERT_EQ(help->rect.top, top);
    XMultiLineCtrl* text = help->TextCtrl();
    // These two checks stop the test before it reaches for the first line and its first word,
    // which an empty chapter would not have.
    ASSERT_GT(text->GetLineCount(), 3);
    auto* firstLine = static_cast<XSimpleLineCtrl*>(text->GetItem(0));
    ASSERT_GT(firstLine->GetWords()->GetItemCount(), 0);
    // The rectangles are copied from the finished layout, so the title, entry and button probes
    // follow the controls instead of repeating their places on the screen.
    const XRect title = firstLine->GetWords()->items[0]->rect;
    const XRect entry = help->Menu()->items[1]->rect;
    const XRect ok = help->Buttons()->rect;

    // Pixels that nothing draws on keep kClear, which is how the last probe recognises the outside
    // of the browser.
    const std::vector<uint32_t> pixels = DrawFrame(*help, kClear, "help_gl_pixel_test.png");
    // Where a place is not read from a control it is counted from the corner: the frame probe is
    // at 108 + 237 + 200 = 545 and 128 + 20 + 300 = 448. The menu's title is at 108 + 9 + 112 =
    // 229, as 225 / 2 rounds down. The extra 2 pixels on the title and caption probes step from a
    // letter's corner into its body. The OK button begins 13 pixels right of its strip's corner
    // and 7 below it.
    const uitest::PixelProbe probes[] = {
        {title.left + 2, title.top + 2, 0xFFFF6901u, "the chapter's title in orange"},
        {left + 237 + 200, top + 20 + 300, kFrame, "the frame behind the text"},
        {left + 10, top + 10, kMenuBack, "the menu's background"},
        {left + 9 + 225 / 2, top + 33 + 5, 0xFFFF6901u, "the menu's title, centred in its label"},
        {entry.right - 20, entry.top + 25, kEntry, "a menu entry"},
        {entry.left + 33 + 2, entry.top + 5 + 2, 0xFFFFFFFFu, "a menu entry's caption"},
        {ok.left + 5, ok.top + 3, kStrip, "the strip of the OK button"},
        {ok.left + 13 + 3, ok.top + 7 + 20, kButton, "the OK button"},
        {50, 50, kClear, "outside the browser"},
    };
    ExpectPixels(pixels, probes);
    // The browser has no parent and ran no modal loop, so the test destroys it itself, while the
    // drawing layer is still up.
    help->Destroy();
}

}  // namespace help_gl
