// A named message box (its message, the "dont_show_msg" check box, an OK and a Cancel button on
// the dialog skin) drawn by the renderer on the OpenGL drawing layer (SDL's offscreen driver,
// Mesa llvmpipe) and checked by its pixels. The frame is written to message_box_gl_pixel_test.png
// in the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/tests/gfx/device_test_support.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace message_box_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 480;
constexpr int32_t kHeight = 320;
constexpr uint32_t kClear = 0xFF000000u;
// Corner, edge, centre and strip differ in colour, so a probe also notices a piece drawn in the
// wrong place, not only one left out.
constexpr uint32_t kCorner = 0xFF203060u;
constexpr uint32_t kEdge = 0xFF405080u;
constexpr uint32_t kCentre = 0xFF101828u;
constexpr uint32_t kStrip = 0xFF2040A0u;
constexpr uint32_t kButton = 0xFF20A040u;
constexpr uint32_t kCheck = 0xFFC0C020u;
constexpr uint32_t kText = 0xFF67A3D4u;

class MessageBoxGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        const XTiledSkin& skin = kTiledSkins[1];
        for (int i = 0; i < 9; ++i) {
            // The pieces count row by row through a 3 x 3 grid. Piece 4 is the middle, the other
            // even ones (0, 2, 6, 8) are corners and the odd ones (1, 3, 5, 7) are edges.
            const uint32_t color = i == 4 ? kCentre : (i % 2 == 0 ? kCorner : kEdge);
            WriteData(TiledPieceName(1, i),
                      SolidDds(static_cast<uint32_t>(skin.w[i]), static_cast<uint32_t>(skin.h[i]), color));
        }
        WriteData("button.dds", SolidDds(8, 40, kButton));
        WriteData(XButtonsBlock::kLeftTileName, SolidDds(32, 60, kStrip));
        WriteData(XButtonsBlock::kMiddleTileName, SolidDds(16, 60, kStrip));
        WriteData(XButtonsBlock::kRightTileName, SolidDds(32, 60, kStrip));
        WriteData("Checker_empty.dds", SolidDds(26, 26, kCheck));
        // The ticked picture is red, unlike the empty one, so the check box probe would fail if
        // the box opened already ticked.
        WriteData("Checker_enabled.dds", SolidDds(26, 26, 0xFFFF0000u));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
        // The captions are short plain words, so their first letters fall at places the probes can
        // count out.
        gTextTable["stddb_ok"] = L"OK";
        gTextTable["stddb_cancel"] = L"NO";
        gTextTable["dont_show_msg"] = L"HIDE";
    }
    void TearDown() override {
        // Only the three keys that SetUp added are taken out; the rest of the table is left as it
        // was.
        for (const char* key : {"stddb_ok", "stddb_cancel", "dont_show_msg"}) gTextTable.erase(key);
        UiGlPixelTest::TearDown();
    }

    uitest::ButtonRecords records{{
        L"tolv_round_lleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lmid 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
    }};
};

TEST_F(MessageBoxGlPixelTest, MessageCheckBoxAndButtons) {
    ASSERT_NE(gUIFonts[kSystemFont13], nullptr);
    // The name is what brings the check box: a box made with a null name has none, and the checks
    // below would stop the test.
    auto* box = new XMessageBox(L"AAAA", kStdOk | kStdCancel, "SureDisclose", 0);
    ASSERT_NE(box->CheckBox(), nullptr);
    // The background is the first child, so it is drawn before the others and they stand on top of
    // it. Its height is the measure for the rest of the layout.
    auto* background = dynamic_cast<XTiledWin*>(box->children.front());
    ASSERT_NE(background, nullptr);
    const int32_t h = background->GetHeight();
    const XRect b = box->rect;
    // This is (480 - 420) / 2 = 30, which puts the text at 60 and the check box at 30 + 183 = 213.
    ASSERT_EQ(b.left, (kWidth - 420) / 2);
    // The box is 74 pixels higher than its background. The vertical checks use h because it is
    // read from the background instead of being fixed here.
    ASSERT_EQ(b.top, (kHeight - (h + 74)) / 2);
    const XRect text = box->contentWindow->rect;
    const XRect check = box->CheckBox()->rect;
    const XRect block = box->Block()->rect;
    const XRect ok = box->Block()->GetButton(0)->button->rect;
    const XRect cancel = box->Block()->GetButton(1)->button->rect;
    // The text is centred: "AAAA" is 24 pixels of the 356.
    ASSERT_EQ(text.left, b.left + 30);
    ASSERT_EQ(check.left, b.left + (390 - 24) / 2);
    ASSERT_EQ(check.top, b.top + h - 57);

    const std::vector<uint32_t> pixels = DrawFrame(*box, kClear, "message_box_gl_pixel_test.png");

    // The margin is 332 / 2 = 166, so the first letter starts at 60 + 166 = 226 and is probed at
    // 228. Four letters of 6 pixels end at 250, so the probe at 252 has to show the skin again.
    // That catches text that is too wide or not centred.
    const int32_t centring = (356 - 24) / 2;
    // The Cancel button is measured from its right edge and the OK button from its left, so the
    // two probes cover both ends of the button row.
    const uitest::PixelProbe probes[] = {
        {b.left + 5, b.top + 5, kCorner, "the top-left corner of the skin"},
        {b.left + 200, b.top + 5, kEdge, "the top edge"},
        {b.left + 130, b.top + 70, kCentre, "the middle of the skin"},
        {b.left - 3, b.top + 20, kClear, "nothing left of the box"},
        {text.left + centring + 2, text.top + 2, kText, "the first letter, centred, in light blue"},
        {text.left + centring + 6 * 4 + 2, text.top + 2, kCentre, "behind the last letter"},
        {check.left + 13, check.top + 13, kCheck, "the empty check box"},
        {check.right + 4 + 2, check.top + 9, kText, "its caption, four pixels to its right"},
        {block.left + 5, block.top + 3, kStrip, "the button strip"},
        {ok.left + 3, ok.top + 3, kButton, "the OK button"},
        {ok.left + 22 + 2, ok.top + 16 + 2, 0xFFFFFFFF, "its caption"},
        {cancel.right - 3, cancel.top + 30, kButton, "the Cancel button"},
    };
    ExpectPixels(pixels, probes);
    // DrawFrame leaves the box alive, and with no modal loop to end it the test destroys it here.
    box->Destroy();
}

}  // namespace message_box_gl
