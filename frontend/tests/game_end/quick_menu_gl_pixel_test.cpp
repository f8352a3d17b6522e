// The quick menu of a training game slid into place on a 1024 x 768 screen, drawn by the renderer
// on the OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) and checked by its pixels:
// the column centred with its title in orange and its entries. The frame is written to
// quick_menu_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include "core/base/texts/text_table.h"
#include "core/tests/gfx/device_test_support.h"
#include "frontend/game_end/quick_menu.h"
#include "frontend/tests/files/file_browser_test_support.h"
#include "frontend/tests/game_end/game_end_test_support.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace quick_menu_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
// The clear colour and the four fills all differ, so a probed pixel tells which piece was drawn
// there.
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kUpper = 0xFF304050u;
constexpr uint32_t kMiddle = 0xFF405060u;
constexpr uint32_t kLower = 0xFF302010u;
constexpr uint32_t kEntry = 0xFF2060A0u;

// These are the entries of a training game without saved games, which is why menu_loadgame is
// absent. SetUp and TearDown both walk this list, so a key added here is also removed from the
// global text table.
const char* const kKeys[] = {"menu_help",        "menu_options",     "menu_savegame",   "menu_creatreplay",
                             "menu_restartscen", "menu_exitwindows", "menu_exittomenu", "menu_return"};

class QuickMenuGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        WriteData("Menu_background_upper_tile.dds", SolidDds(227, 93, kUpper));
        WriteData("Menu_background_middle_tile.dds", SolidDds(227, 16, kMiddle));
        WriteData("Menu_background_lower_tile.dds", SolidDds(227, 99, kLower));
        WriteData("entry.dds", SolidDds(8, 32, kEntry));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
        for (const char* key : kKeys) gTextTable[key] = L"ENTRY";
        gTextTable["menu_text"] = L"MENU";
        // The flags must be set before the test builds its menu, since the entries are chosen from
        // the running game at that time.
        link.modeFlags = 0x01;
    }
    void TearDown() override {
        for (const char* key : kKeys) gTextTable.erase(key);
        gTextTable.erase("menu_text");
        UiGlPixelTest::TearDown();
    }

    // All the image slots name the same file, so an entry has the same fill whichever of its
    // images is drawn.
    uitest::ButtonRecords records{{
        L"tolv_ttb_left 0 0 8 32 entry.dds entry.dds entry.dds entry.dds entry.dds",
        L"tolv_ttb_mid 0 0 8 32 entry.dds entry.dds entry.dds entry.dds entry.dds",
        L"tolv_ttb_right 0 0 8 32 entry.dds entry.dds entry.dds entry.dds entry.dds",
    }};
    uitest::FakeUIClock clock;
    fetest::RecordingGameEndLink link;
    fetest::FakeFolderLister lister;
};

TEST_F(QuickMenuGlPixelTest, TrainingGameMenu) {
    auto* menu = new XQuickMenu();
    // A step of 1.0 lets a single Draw carry the column to its resting place. The step is set back
    // to 0 before the frame is taken, so drawing it moves nothing further.
    clock.step = 1.0f;
    menu->Column()->Draw();  // the slide ends
    ASSERT_FALSE(menu->Column()->IsSliding());
    const int32_t left = (kWidth - XQuickMenu::kWidth) / 2;
    const int32_t top = (kHeight - menu->GetHeight()) / 2;
    ASSERT_EQ(menu->Column()->rect.left, left);
    ASSERT_EQ(menu->Column()->rect.top, top);
    clock.step = 0.0f;

    const std::vector<uint32_t> pixels = DrawFrame(*menu, kClear, "quick_menu_gl_pixel_test.png");
    const XRect title = menu->Title()->rect;
    // The first entry starts 27 right and 79 down from the column's corner, and its caption 33 and
    // 5 further in; the extra 2 pixels keep the probes off the edges. The lower piece is probed
    // from the bottom because the column's height depends on its entries.
    const uitest::PixelProbe probes[] = {
        {left + 4, top + 4, kUpper, "the column's upper piece"},
        {left + 4, menu->Column()->rect.bottom - 4, kLower, "the column's lower piece"},
        {left + 27 + 150, top + 79 + 2, kEntry, "the first entry"},
        {left - 10, top + 50, kClear, "left of the column"},
        {left + 27 + 33 + 2, top + 79 + 5 + 2, 0xFFFFFFFF, "the first entry's caption"},
    };
    ExpectPixels(pixels, probes);
    // The title's rectangle is searched until one orange pixel is found, so the check does not
    // depend on where a letter's strokes fall. The mask drops the alpha byte, and right and bottom
    // are exclusive.
    bool orange = false;
    for (int32_t x = title.left; x < title.right && !orange; ++x)
        for (int32_t y = title.top; y < title.bottom && !orange; ++y)
            orange = (pixels[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFF) == 0xFF6901;
    EXPECT_TRUE(orange) << "the title in orange";
    menu->Destroy();
}

}  // namespace quick_menu_gl
