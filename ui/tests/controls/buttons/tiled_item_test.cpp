// Items drawn from button records: the record item's looks, and the tiled item's metrics (width,
// caption place and cut, middle tiles), its looks, blinking, width changes and missing records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gfx/shaders/vertex_shader.h"
#include "core/render/complex_sprite.h"
#include "core/tests/support/log_capture.h"
#include "ui/controls/buttons/local_ctrl_item.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

using uitest::ButtonRecords;
using uitest::ControlsFixture;

// The records member parses its lines into the button table when the fixture is constructed, so
// they are in place before SetUp runs, and it puts the old table back on destruction. The lines
// hold the left cap, middle tile and right cap of two skins: the round names serve skin 1 and the
// grey names skin 12.
class TiledItemTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        for (int look = 0; look < 5; ++look) {
            // The fake middle sprites get the same sizes as their records below, 8 x 40 and 8 x
            // 30, so sprite and record agree on the tile.
            sprites.sizes["M" + std::to_string(look)] = {8, 40};
            sprites.sizes["GM" + std::to_string(look)] = {8, 30};
        }
    }
    // The fixed place 100,50 is the offset in the draw positions the tests expect: a caption at
    // 22,16 inside the item is drawn at 122,66. A width, x or y of -1 leaves that value to the
    // item.
    XTiledLocalCtrlItem* Make(const std::wstring& caption, int32_t width, int32_t x, int32_t y, int32_t skin) {
        auto* item = new XTiledLocalCtrlItem(caption, width, x, y, skin);
        root->AddChildAt(100, 50, item, false);
        return item;
    }
    // In a line the third and fourth numbers are the width and height, and the sprite names after
    // them are the looks by index. The grey lines stop at index 2, which gives the tests a skin
    // without a disabled look.
    ButtonRecords records{{
        L"row 0 0 100 20 r0 r1 r2 r3 r4",
        L"tolv_round_lleft 0 0 20 40 L0 L1 L2 L3 L4",
        L"tolv_round_lmid 0 0 8 40 M0 M1 M2 M3 M4",
        L"tolv_round_lright 0 0 6 40 R0 R1 R2 R3 R4",
        L"tab_grey_left 0 0 14 30 GL0 GL1 GL2",
        L"tab_grey_mid 0 0 8 30 GM0 GM1 GM2",
        L"tab_grey_right 0 0 32 30 GR0 GR1 GR2",
    }};
};

// One item runs through the rows, so both state and selection are set each time; a selection left
// over from an earlier row would hide the look of the state. Selection wins over the state: state
// 3 draws r3, but r4 once selected.
TEST_F(TiledItemTest, ARecordItemDrawsTheLookOfItsState) {
    auto* item = new XLocalCtrlItem("row");
    root->AddChildAt(10, 10, item, false);
    EXPECT_EQ(item->GetWidth(), 100);
    EXPECT_EQ(item->GetHeight(), 20);
    const struct {
        int32_t state;
        bool selected;
        const char* look;
    } rows[] = {{0, false, "r0"}, {1, false, "r1"}, {2, false, "r2"}, {3, false, "r3"}, {0, true, "r4"}, {3, true, "r4"}};
    for (const auto& row : rows) {
        item->SetState(row.state);
        if (row.selected)
            item->Select();
        else
            item->Deselect();
        // The recorded draws are emptied before each Draw so that the comparison sees a single
        // sprite.
        target.draws.clear();
        item->Draw();
        EXPECT_EQ(target.draws, (std::vector<std::string>{std::string("sprite ") + row.look + " at 10,10"}));
    }

    qrvtest::TempDir dir;
    // The log writes into the folder, so the folder is declared first and, destroyed in reverse
    // order, outlives the capture.
    qrvtest::LogCapture log(dir.str());
    // A key without a record still gives a usable item: it has no width, draws nothing and logs
    // the error once.
    auto* missing = new XLocalCtrlItem("no_row");
    root->AddChild(missing, false);
    target.draws.clear();
    missing->Draw();
    EXPECT_TRUE(target.draws.empty());
    EXPECT_EQ(missing->GetWidth(), 0);
    EXPECT_EQ(log.Count("ERROR: Record for 'no_row' key not found!"), 1);
}

// Each row builds a fresh item and checks its layout against numbers worked out from the font and
// the skin's pieces.
TEST_F(TiledItemTest, Metrics) {
    // The menu font is 9 pixels a character; skin 1 has caps of 20 and 6 and tiles of 8, 40 high;
    // skin 12 caps of 14 and 32 and tiles of 8, 30 high.
    const struct {
        const wchar_t* caption;
        // A width of -1 fits the item to its caption: "Save" is 4 x 9 = 36 pixels, plus 30 makes
        // 66. A negative x centres it, (66 - 36) / 2 = 15.
        int32_t width, x, y, skin;
        // The middle count rounds up so that the tiles leave no gap between the caps: at width 85,
        // 85 - 20 - 6 = 59 pixels need 8 tiles of 8, while width 26 is used up by the caps and
        // needs none. With a given x in skin 1 the limit is the rest of the width, 85 - 22 = 63.
        int32_t itemWidth, height, captionX, captionY, limit, middle;
        bool cut;
    } rows[] = {
        {L"Save", -1, -1, -1, 1, 66, 40, 15, 14, 0, 5, false},
        {L"Save", 85, 22, 16, 1, 85, 40, 22, 16, 63, 8, false},
        {L"Go", 26, 0, 0, 1, 26, 40, 0, 0, 26, 0, false},
        {L"Reinforcements", 80, 10, 16, 1, 80, 40, 10, 16, 70, 7, true},
        {L"Chat", 120, -1, -1, 12, 120, 30, 31, 11, 84, 10, false},
        {L"Reinforcements", 100, 10, 3, 12, 100, 30, 10, 3, 53, 7, true},
    };
    for (const auto& row : rows) {
        XTiledLocalCtrlItem* item = Make(row.caption, row.width, row.x, row.y, row.skin);
        const std::wstring name = row.caption + std::to_wstring(row.width);
        EXPECT_EQ(item->GetWidth(), row.itemWidth) << name.size();
        EXPECT_EQ(item->GetHeight(), row.height);
        EXPECT_EQ(item->GetCaptionX(), row.captionX) << row.width;
        EXPECT_EQ(item->GetCaptionY(), row.captionY) << row.width;
        EXPECT_EQ(item->GetCaptionLimit(), row.limit) << row.width;
        EXPECT_EQ(item->GetMiddleCount(), row.middle) << row.width;
        EXPECT_EQ(item->IsTextCentred(), row.x < 0);
        std::wstring full;
        item->GetText(full);
        EXPECT_EQ(full, row.caption);
        const std::wstring shown = item->GetShownText();
        // "Reinforcements" is 14 x 9 = 126 pixels, too long for limits of 70 and 53. The dots
        // count towards the limit, so at most 7 and 5 characters can be shown.
        if (row.cut) {
            EXPECT_NE(shown, full);
            // Both limits leave room for the 27 pixels of the three dots, so the shown text has at
            // least the three characters this needs.
            EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
            EXPECT_LE(static_cast<int32_t>(shown.size()) * 9, row.limit);
            ASSERT_NE(item->GetHelpText(), nullptr);
            EXPECT_EQ(std::wstring(item->GetHelpText()), full) << "the whole caption is the tooltip";
        } else {
            EXPECT_EQ(shown, full);
            // A caption that fits sets no tooltip, so a help text here would mean the item took it
            // for a cut one.
            EXPECT_EQ(item->GetHelpText(), nullptr);
        }
        // Piece takes the piece first (0 is the left cap) and the look second.
        EXPECT_EQ(item->Piece(0, 0)->material, kTintedSpriteMaterial) << "the normal looks are tinted";
        EXPECT_EQ(item->Piece(0, 1)->material, kInterfaceSpriteMaterial);
        item->RemoveFromParent();
    }
}

// The looks do not simply follow the state number: hover draws look 4, and a selected item draws
// the pressed look 2 with the caption moved one pixel right and down.
TEST_F(TiledItemTest, LooksAndCaptionOfEachState) {
    XTiledLocalCtrlItem* item = Make(L"Save", 85, 22, 16, 1);
    const struct {
        int32_t state;
        bool selected;
        const char* look;
        int shift;
    } rows[] = {{0, false, "0", 0}, {1, false, "4", 0}, {2, false, "2", 1}, {0, true, "2", 1}, {3, false, "3", 0}};
    for (const auto& row : rows) {
        item->SetState(row.state);
        if (row.selected)
            item->Select();
        else
            item->Deselect();
        target.draws.clear();
        item->Draw();
        const std::string look = row.look;
        // The item stands at 100,50, so the middle begins at 100 + 20 = 120 and ends where the
        // right cap starts, 100 + 85 - 6 = 179. The caps and the caption are placed from the same
        // corner, and the caption comes last to lie on top.
        EXPECT_EQ(target.draws, (std::vector<std::string>{
                                    "sprite L" + look + " at 100,50",
                                    "stretch M" + look + " 120,50-179,90",
                                    "sprite R" + look + " at 179,50",
                                    "text \"Save\" at " + std::to_string(122 + row.shift) + "," +
                                        std::to_string(66 + row.shift) + " #FFFFFFFF",
                                }))
            << row.state;
    }
    // A skin without a disabled look draws only the caption when disabled.
    XTiledLocalCtrlItem* grey = Make(L"Chat", 120, -1, -1, 12);
    // The disabled look would have index 3, which the grey records lack, so no piece is drawn
    // while the caption still is, at 100 + 31 and 50 + 11.
    grey->Disable();
    target.draws.clear();
    grey->Draw();
    EXPECT_EQ(target.draws, (std::vector<std::string>{"text \"Chat\" at 131,61 #FFFFFFFF"}));

    // The material tints every piece.
    plat::gfx::Material red;
    // The last four values are the ones expected back as the colour of the pieces.
    initMaterialRGBA(red, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0.5f);
    item->SetCaptionData(red);
    // The rows above left the item disabled; the normal state brings back look 0, whose colours
    // are read below.
    item->SetState(0);
    item->Draw();
    for (int piece = 0; piece < 3; ++piece) {
        const float* c = item->Piece(piece, 0)->color;
        EXPECT_EQ((std::vector<float>{c[0], c[1], c[2], c[3]}), (std::vector<float>{1, 0, 0, 0.5f}));
    }
}

TEST_F(TiledItemTest, WidthChangesAndNewCaptions) {
    XTiledLocalCtrlItem* item = Make(L"Reinforcements", 200, 10, 16, 1);
    EXPECT_EQ(item->GetShownText(), L"Reinforcements");
    item->SetWidth(200);
    EXPECT_EQ(item->GetCaptionLimit(), 190) << "an unchanged width changes nothing";
    // At 60 the caption has 60 - 10 = 50 pixels, so its 126 no longer fit, and the middle of 60 -
    // 26 = 34 pixels takes 5 tiles.
    item->SetWidth(60);
    EXPECT_EQ(item->GetWidth(), 60);
    EXPECT_EQ(item->GetCaptionLimit(), 50);
    EXPECT_EQ(item->GetMiddleCount(), 5);
    EXPECT_NE(item->GetShownText(), L"Reinforcements");
    ASSERT_NE(item->GetHelpText(), nullptr);
    EXPECT_EQ(std::wstring(item->GetHelpText()), L"Reinforcements");
    // The item must keep the whole caption beside the cut one, or widening could not bring it
    // back.
    item->SetWidth(300);
    EXPECT_EQ(item->GetShownText(), L"Reinforcements") << "a widened item shows what fits again";
    EXPECT_EQ(item->GetMiddleCount(), 35);

    // A centred caption follows the width.
    XTiledLocalCtrlItem* centred = Make(L"Save", -1, -1, -1, 1);
    centred->SetWidth(100);
    EXPECT_EQ(centred->GetCaptionX(), 32);
    EXPECT_EQ(centred->GetCaptionLimit(), 68);
    // Centring 36 pixels in 20 would give (20 - 36) / 2 = -8, which is held at 0.
    centred->SetWidth(20);
    EXPECT_EQ(centred->GetCaptionX(), 0) << "never negative";

    // New captions: the tooltip follows only when a help text is given.
    item->SetHelpText(L"kept");
    item->SetText(L"Go", nullptr);
    EXPECT_EQ(std::wstring(item->GetHelpText()), L"kept");
    item->SetText(L"Go", L"help");
    EXPECT_EQ(std::wstring(item->GetHelpText()), L"help");
    // 60 characters need 540 pixels and 290 are free, so the caption is cut and its full text
    // takes the place of the given help.
    item->SetText(std::wstring(60, L'x'), L"help");
    EXPECT_EQ(std::wstring(item->GetHelpText()), std::wstring(60, L'x'));
    // Three dots need 27 pixels and the item has 20, so nothing is shown; the empty text is
    // centred at 20 / 2 = 10.
    centred->SetText(L"Cancel", nullptr);
    EXPECT_EQ(centred->GetShownText(), L"") << "no room for even the dots";
    EXPECT_EQ(centred->GetCaptionX(), 10) << "centred again on what is shown";
}

TEST_F(TiledItemTest, BlinkingAndAPressThatStopsIt) {
    XTiledLocalCtrlItem* item = Make(L"Tab", 60, 5, 5, 1);
    // Blinking advances by the frame step at each Draw, so six draws cover 1.2 seconds.
    clock.step = 0.2f;
    item->SetChecked();
    EXPECT_TRUE(item->IsChecked());
    std::vector<int32_t> states;
    for (int i = 0; i < 6; ++i) {
        item->Draw();
        states.push_back(item->state);
    }
    EXPECT_EQ(states, (std::vector<int32_t>{0, 0, 0, 1, 1, 0}));
    // Two more draws bring the blink back to its hover phase, so the press below has to replace a
    // state that the blink itself set.
    item->Draw();
    item->Draw();
    EXPECT_EQ(item->state, XCtrlItem::kHover);
    item->OnLButtonDown({});
    EXPECT_FALSE(item->IsChecked());
    EXPECT_EQ(item->state, XCtrlItem::kPressed) << "pressed at once";
    item->SetChecked();
    item->Disable();
    // Four draws were enough for the first change of state above, so a blink that ignored the
    // disabled state would show here.
    for (int i = 0; i < 4; ++i) item->Draw();
    EXPECT_EQ(item->state, XCtrlItem::kDisabled);
    item->ClearChecked();
    EXPECT_EQ(item->state, XCtrlItem::kDisabled);
    EXPECT_FALSE(item->IsChecked());
}

// The item looks its records up again on width changes and draws, yet each missing name may be
// logged once only.
TEST_F(TiledItemTest, MissingRecordsAreLoggedOnceAndDrawNoSkin) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    XTiledLocalCtrlItem* item = Make(L"Level", -1, -1, -1, 5);
    // Without caps to measure, the fitted width is still the caption's 5 x 9 = 45 plus 30.
    EXPECT_EQ(item->GetWidth(), 45 + 30);
    item->SetWidth(120);
    item->SetWidth(40);
    target.draws.clear();
    item->Draw();
    EXPECT_EQ(target.draws.size(), 1u) << "the caption alone";
    for (const char* name : {"tolv_ailevel_left", "tolv_ailevel_mid", "tolv_ailevel_right"})
        EXPECT_EQ(log.Count(std::string("Record for '") + name + "' key not found!"), 1) << name;
    // The total shows that the three messages above are the whole log.
    EXPECT_EQ(log.Lines().size(), 3u);

    // For a skin number that is not known the width stays at 50, but the caption's limit still
    // follows SetWidth to 70.
    XTiledLocalCtrlItem* unknown = Make(L"Odd", 50, 0, 0, 13);
    unknown->SetWidth(70);
    unknown->Draw();
    EXPECT_EQ(unknown->GetWidth(), 50) << "an unknown skin only changes the caption's room";
    EXPECT_EQ(unknown->GetCaptionLimit(), 70);
    EXPECT_EQ(log.Count("no skin style 13"), 1);
}

}  // namespace
