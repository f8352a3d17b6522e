// The file browser with three replays on a 1024 x 768 screen, drawn by the renderer on the OpenGL
// drawing layer (SDL's offscreen driver, Mesa llvmpipe) and checked by its pixels: the frame's
// tiles around three rows, the slider's place filled, the typing frame, the buttons. The frame is
// written to file_dialog_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include "core/base/texts/text_table.h"
#include "core/tests/gfx/device_test_support.h"
#include "frontend/files/file_dialog.h"
#include "frontend/tests/files/file_browser_test_support.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace file_dialog_gl {

using devtest::SolidDds;

// With the 249 wide dialog this screen puts its left edge at (1024 - 249) / 2 = 387, the half
// pixel being cut off.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kRow = 32;
// Opaque colours as 0xAARRGGBB, no two alike, so that a probe's colour tells which picture was
// drawn at its place and black means that nothing was.
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kUpper = 0xFF304050u;
constexpr uint32_t kMiddle = 0xFF506070u;
constexpr uint32_t kLower = 0xFF403020u;
constexpr uint32_t kSlider = 0xFF80A0C0u;
constexpr uint32_t kFrame = 0xFF206020u;
constexpr uint32_t kRowNormal = 0xFF2050A0u;
constexpr uint32_t kRowOther = 0xFFA05020u;
constexpr uint32_t kStrip = 0xFF602060u;
constexpr uint32_t kButton = 0xFF20A0A0u;

// Draws a whole dialog with flat coloured pictures in place of the real art. SetUp provides the
// pictures, the fonts, the OpenGL layer and the texts; a test then fills the lister, builds its
// dialog and reads the frame back through DrawFrame as one row-by-row array of pixels. The members
// exist before SetUp and outlive TearDown, so the dialog can use the lister and the host for as
// long as it lives.
class FileDialogGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        WriteData(XFileDialog::kUpperTileName, SolidDds(249, 55, kUpper));
        WriteData(XFileDialog::kMiddleTileName, SolidDds(249, kRow, kMiddle));
        WriteData(XFileDialog::kLowerTileName, SolidDds(249, 60, kLower));
        WriteData(XFileDialog::kSliderName, SolidDds(14, 16, kSlider));
        WriteData(XFileDialog::kTypingFrameName, SolidDds(245, 30, kFrame));
        // Two colours for the same row: the test tells an ordinary row from a selected one by them
        // alone.
        WriteData("row.dds", SolidDds(235, kRow, kRowNormal));
        WriteData("row_other.dds", SolidDds(235, kRow, kRowOther));
        WriteData("button.dds", SolidDds(8, 40, kButton));
        WriteData(XButtonsBlock::kLeftTileName, SolidDds(32, 60, kStrip));
        WriteData(XButtonsBlock::kMiddleTileName, SolidDds(16, 60, kStrip));
        WriteData(XButtonsBlock::kRightTileName, SolidDds(32, 60, kStrip));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
        gTextTable["menu_replay"] = L"Replays";
        gTextTable["stddb_ok"] = L"OK";
        gTextTable["stddb_delete"] = L"Delete";
        gTextTable["stddb_cancel"] = L"Cancel";
        gTextTable["file_modified"] = L"Modified";
    }
    // The text table is global and outlives the fixture, so the keys set in SetUp are taken out
    // again for the tests that follow in the same process. A key added there has to be added to
    // this list too.
    void TearDown() override {
        for (const char* key : {"menu_replay", "stddb_ok", "stddb_delete", "stddb_cancel", "file_modified"})
            gTextTable.erase(key);
        UiGlPixelTest::TearDown();
    }

    // Only the first of a row's five pictures is row.dds, so a row drawn in one of its other
    // states comes out in kRowOther. The button parts use one picture for all five, which makes
    // the button probe independent of the button's state.
    uitest::ButtonRecords records{{
        L"tolv_std_item 0 0 235 32 row.dds row_other.dds row_other.dds row_other.dds row_other.dds",
        L"tolv_round_lleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lmid 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
    }};
    fetest::FakeFolderLister lister;
    fetest::RecordingFileBrowserHost host;
};

TEST_F(FileDialogGlPixelTest, ThreeRows) {
    // The times fall from 300 to 100, so a.rep is the newest file and takes the first, preselected
    // row.
    lister.File("/replays", "a.rep", 300);
    lister.File("/replays", "b.rep", 200);
    lister.File("/replays", "c.rep", 100);
    auto* dialog = new XFileDialog("*.*", "/replays", 0x15, ".rep");
    ASSERT_EQ(dialog->GetVisibleRows(), 3);
    const int32_t left = (kWidth - 249) / 2;
    const int32_t height = 60 + 3 * kRow + 146;
    const int32_t top = (kHeight - height) / 2;
    ASSERT_EQ(dialog->rect.left, left);
    ASSERT_EQ(dialog->rect.top, top);
    XButtonsBlock* block = dialog->Buttons();
    ASSERT_EQ(block->rect.top, top + 3 * kRow + 145);

    const std::vector<uint32_t> pixels = DrawFrame(*dialog, kClear, "file_dialog_gl_pixel_test.png");
    // The rows start 55 below the top, right under the upper tile, and 16 more is the middle of a
    // row: the second row is probed at 233 + 55 + 32 + 16 = 336. The first row is left out because
    // it is selected and has its own check below. The last two probes lie 10 pixels outside the
    // dialog and would catch a frame drawn too wide or too high.
    const uitest::PixelProbe probes[] = {
        {left + 4, top + 10, kUpper, "the upper tile"},
        {left + 240, top + 40, kUpper, "the upper tile right of the title"},
        {left + 200, top + 55 + kRow + 16, kRowNormal, "the second row"},
        {left + 200, top + 55 + 2 * kRow + 16, kRowNormal, "the third row"},
        {left + 242, top + 55 + 40, kSlider, "the slider's place filled"},
        {left + 150, top + 55 + 3 * kRow + 25, kFrame, "the typing frame under the rows"},
        {left + 5, top + 87 + 3 * kRow + 30, kLower, "the lower tile"},
        {block->rect.left + 3, block->rect.top + 3, kStrip, "the buttons' strip"},
        {block->rect.left + 13 + 3, block->rect.top + 7 + 30, kButton, "the first button"},
        {left - 10, top + 100, kClear, "left of the dialog"},
        {left + 100, top + height + 10, kClear, "below the dialog"},
    };
    ExpectPixels(pixels, probes);
    const uint32_t first = pixels[static_cast<size_t>(top + 55 + 16) * kWidth + left + 200];
    EXPECT_NE(first & 0xFFFFFF, kRowNormal & 0xFFFFFF) << "the preselected newest row looks selected";
    dialog->Destroy();
}

}  // namespace file_dialog_gl
