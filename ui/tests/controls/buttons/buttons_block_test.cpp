// The button block: automatic kinds of every style, widths and layout, presses that act at once,
// disabled buttons, insertion, removal, the background tiles and connectors, and a callback that
// ends the block.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

using uitest::ButtonRecords;
using uitest::ControlsFixture;

// Gives the tests what they share: a 10-pixel font so that caption widths can be worked out by
// hand, sizes for the background tiles, and the five round records the buttons are cut from. A
// test makes a block with Block(), hands its buttons callbacks from Noting() and then reads
// pressed, Kinds() and Widths().
class ButtonsBlockTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // Captions measure 10 pixels a character here.
        enFont* font = uitest::FixedFont(10);
        SetUIFont(kMenuFont, font);
        // The slot is filled before the test lets go of its own reference, so the font is still
        // there when captions are measured.
        font->Release();
        sprites.sizes[XButtonsBlock::kLeftTileName] = {30, 60};
        sprites.sizes[XButtonsBlock::kMiddleTileName] = {16, 60};
        sprites.sizes[XButtonsBlock::kRightTileName] = {30, 60};
    }
    XButtonsBlock* Block(int32_t style) {
        auto* block = new XButtonsBlock(style);
        // The absolute coordinates in the background test start from this 100,200, so a change
        // here shifts them.
        root->AddChildAt(100, 200, block, false);
        return block;
    }
    // A callback that notes its name and the block's clicked index at the call.
    XCallback<> Noting(const std::string& name, XButtonsBlock*& block) {
        // The block variable is captured by reference and read only at the press, so it must
        // outlive the callback and point at a live block by then; the name is copied. An entry
        // such as "maybe@1" therefore also shows that the block sets its clicked index before it
        // calls.
        return XCallback<>(std::function<int()>([this, name, &block] {
            pressed.push_back(name + "@" + std::to_string(block->GetClickedIndex()));
            return 0;
        }));
    }
    // Skin numbers as the block chose them. The tests expect 4 for a button alone, 1 for the first
    // of a row, 3 for one in the middle and 2 for the one that closes the row.
    std::vector<int32_t> Kinds(XButtonsBlock* block) {
        std::vector<int32_t> kinds;
        for (int32_t i = 0; i < block->GetButtonCount(); ++i) kinds.push_back(block->GetButton(i)->button->GetSkin());
        return kinds;
    }
    std::vector<int32_t> Widths(XButtonsBlock* block) {
        std::vector<int32_t> widths;
        for (int32_t i = 0; i < block->GetButtonCount(); ++i)
            widths.push_back(block->GetButton(i)->button->GetWidth());
        return widths;
    }

    ButtonRecords records{{
        L"tolv_round_lleft 0 0 20 40 a b c d e",
        L"tolv_round_lmid 0 0 8 40 a b c d e",
        L"tolv_round_lright 0 0 6 40 a b c d e",
        L"tolv_round_rleft 0 0 6 40 a b c d e",
        L"tolv_round_rright 0 0 20 40 a b c d e",
    }};
    // Entries stand in call order, so comparing the whole vector catches a missing, a doubled and
    // a misdirected call alike.
    std::vector<std::string> pressed;
};

TEST_F(ButtonsBlockTest, AutomaticKindsOfEveryStyle) {
    const struct {
        int32_t style;
        int additions;
        // The width asked for, -1 for automatic. "Yes" measures 30 and comes out 75 wide in a row,
        // 45 more than its caption; alone it is 131 in style 0 and 111 in style 1. Style 0 ignores
        // the 60 asked for its lone button, while style 1 takes the 150.
        int32_t width;
        std::vector<int32_t> kinds;
        std::vector<int32_t> widths;
    } rows[] = {
        {0, 1, -1, {4}, {131}},
        {0, 2, -1, {1, 2}, {75, 75}},
        {0, 3, -1, {1, 3, 2}, {75, 75, 75}},
        {0, 1, 60, {4}, {131}},
        {1, 1, -1, {4}, {111}},
        {1, 1, 150, {4}, {150}},
        {2, 2, -1, {1, 2}, {75, 75}},
        {3, 3, -1, {1, 3, 2}, {75, 75, 75}},
        {3, 4, -1, {1, 3, 2, 3}, {75, 75, 75, 75}},
        {-1, 2, -1, {3, 3}, {75, 75}},
    };
    for (const auto& row : rows) {
        XButtonsBlock* block = Block(row.style);
        for (int i = 0; i < row.additions; ++i)
            EXPECT_EQ(block->AddButton(L"Yes", Noting("b", block), -1, -1, row.width), i);
        EXPECT_EQ(Kinds(block), row.kinds) << "style " << row.style << ", " << row.additions;
        EXPECT_EQ(Widths(block), row.widths) << "style " << row.style << ", " << row.additions;
        // Takes this row's block off the root, so the next one, made at the same place, does not
        // share it.
        block->RemoveFromParent();
    }
}

// In style 0 the last button's look closes the row and no longer fits once another follows, so
// AddButton makes that button anew: "One" goes from kind 4 to 1 when "Two" arrives, and "Two" from
// 2 to 3 when "Three" does. Caption, callback and data word have to move to the new button.
TEST_F(ButtonsBlockTest, AnOpenRowRebuildsItsLastButtonKeepingCallbackAndData) {
    XButtonsBlock* block = Block(0);
    block->AddButton(L"One", Noting("one", block));
    // Set while "One" is still the last button, so the value has to survive the rebuild that the
    // next AddButton brings.
    block->SetButtonIcon(0, 11);
    block->AddButton(L"Two", Noting("two", block));
    block->SetButtonIcon(1, 22);
    block->AddButton(L"Three", Noting("three", block));
    EXPECT_EQ(Kinds(block), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(block->GetButton(0)->data, 11);
    EXPECT_EQ(block->GetButton(1)->data, 22);
    EXPECT_EQ(block->GetButton(2)->data, 0);
    std::wstring caption;
    block->GetButton(1)->button->GetText(caption);
    EXPECT_EQ(caption, L"Two");
    for (int i = 0; i < 3; ++i) block->GetButton(i)->button->OnLButtonDown({});
    EXPECT_EQ(pressed, (std::vector<std::string>{"one@0", "two@1", "three@2"}));
    // Two buttons were rebuilt, so old ones left in the child list would make 5.
    EXPECT_EQ(block->children.size(), 3u) << "the rebuilt buttons replaced the old ones";
}

TEST_F(ButtonsBlockTest, WidthsAndLayout) {
    XButtonsBlock* block = Block(2);
    EXPECT_EQ(block->GetWidth(), 0) << "empty until the first layout";
    block->AddButton(L"ABCD", Noting("a", block));
    XTiledLocalCtrlItem* first = block->GetButton(0)->button;
    EXPECT_EQ(first->GetWidth(), 85) << "a 40-pixel caption";
    EXPECT_EQ(first->GetCaptionX(), 22);
    EXPECT_EQ(first->GetCaptionY(), 16);

    XButtonsBlock* pair = Block(2);
    pair->AddButton(L"Left", Noting("l", pair), -1, -1, 100);
    pair->AddButton(L"Right", Noting("r", pair), -1, -1, 80);
    // The first button stands 13 in. Neighbours overlap by one pixel, so the second begins at 13 +
    // 100 - 1 = 112, and the block is (100 - 1) + (80 - 1) + 23 = 201 wide. The 23 is what remains
    // when the block has no buttons.
    EXPECT_EQ(pair->GetButton(0)->button->rect.left - pair->rect.left, 13);
    EXPECT_EQ(pair->GetButton(1)->button->rect.left - pair->rect.left, 112);
    EXPECT_EQ(pair->GetButton(1)->button->rect.top - pair->rect.top, 7);
    EXPECT_EQ(pair->GetWidth(), 201);
    EXPECT_EQ(pair->GetHeight(), 60);

    // An index beyond the last button is ignored. The two removals after it both use index 0,
    // because the remaining button moves down.
    pair->RemoveButton(5);
    EXPECT_EQ(pair->GetButtonCount(), 2);
    pair->RemoveButton(0);
    pair->RemoveButton(0);
    EXPECT_EQ(pair->GetWidth(), 23) << "a block without buttons";
    EXPECT_EQ(pair->GetHeight(), 60);

    // Moving the block moves its buttons; a screen-size change lays it out again.
    pair->AddButton(L"Go", Noting("g", pair), 4, -1, 50);
    // Button rects are not relative to the block: with the block at 0 the button's left is just
    // the inset of 13.
    pair->MoveTo(0, 0);
    EXPECT_EQ(pair->GetButton(0)->button->rect.left, 13);
    SetScreenSize(1024, 768);
    EXPECT_EQ(pair->GetButton(0)->button->rect.left, 13);
}

TEST_F(ButtonsBlockTest, PressesActAtOnceAndDisabledButtonsIgnoreThem) {
    XButtonsBlock* block = Block(3);
    block->AddButton(L"Yes", Noting("yes", block), -1, -1, 100);
    block->AddButton(L"Maybe", Noting("maybe", block), -1, -1, 100);
    block->AddButton(L"No", Noting("no", block), -1, -1, 100);
    EXPECT_EQ(block->GetClickedIndex(), -1);
    // The mouse goes down on the second button and stays down.
    XTiledLocalCtrlItem* second = block->GetButton(1)->button;
    // The press goes through the dispatcher here and is handled when Frame runs. The callback is
    // expected after the press frame alone, before the release.
    Mouse(second->rect.left + 10, second->rect.top + 10);
    Button(kMouseLeft, true);
    Frame();
    EXPECT_EQ(pressed, (std::vector<std::string>{"maybe@1"}));
    EXPECT_FALSE(second->IsSelected()) << "selected and cleared again";
    Button(kMouseLeft, false);
    Frame();

    block->EnableButton(2, false);
    XTiledLocalCtrlItem* third = block->GetButton(2)->button;
    Mouse(third->rect.left + 10, third->rect.top + 10);
    Button(kMouseLeft, true);
    Frame();
    EXPECT_EQ(pressed.size(), 1u) << "a disabled button calls nothing";
    // The index still names the last button that acted, since a press on a disabled one does not
    // change it.
    EXPECT_EQ(block->GetClickedIndex(), 1);
    block->EnableButton(2, true);
    EXPECT_TRUE(third->IsEnabled());
    // Indexes past either end have to pass without a crash and without touching the buttons there
    // are.
    block->EnableButton(7, false);
    block->SetButtonIcon(-1, 5);

    // Removing the last of three leaves the middle one with its middle look.
    block->RemoveButton(2);
    EXPECT_EQ(Kinds(block), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(block->GetClickedIndex(), 1) << "kept across removals";
    EXPECT_EQ(block->GetButton(2), nullptr);
    EXPECT_EQ(block->GetButton(-1), nullptr);
}

TEST_F(ButtonsBlockTest, InsertingReplacingAndPlacesBeyondTheEnd) {
    XButtonsBlock* block = Block(0);
    EXPECT_EQ(block->AddButton(L"B", Noting("b", block), 3), 0);
    // The arguments after the callback are kind, place and width. Place 0 pushes "B" to 1, place 2
    // equals the count and so appends, and place 9 lies beyond it and gives -1.
    EXPECT_EQ(block->AddButton(L"A", Noting("a", block), 3, 0), 0);
    EXPECT_EQ(block->AddButton(L"C", Noting("c", block), 3, 2), 2);
    EXPECT_EQ(block->AddButton(L"Z", Noting("z", block), 3, 9), -1);
    EXPECT_EQ(block->GetButtonCount(), 3);
    EXPECT_EQ(block->children.size(), 3u) << "nothing made for a place beyond the end";
    std::wstring caption;
    block->GetButton(0)->button->GetText(caption);
    EXPECT_EQ(caption, L"A");
    block->SetButtonIcon(1, 9);
    // ReplaceButton takes the kind and then the width. Unlike the rebuild of an open row's last
    // button, it starts with a data word of 0 and uses the callback it is given, which reports
    // index 1.
    EXPECT_EQ(block->ReplaceButton(1, L"New", Noting("new", block), 3, -1), 1);
    EXPECT_EQ(block->GetButton(1)->data, 0) << "the data word is not carried over";
    block->GetButton(1)->button->GetText(caption);
    EXPECT_EQ(caption, L"New");
    block->GetButton(1)->button->OnLButtonDown({});
    EXPECT_EQ(pressed, (std::vector<std::string>{"new@1"}));
}

TEST_F(ButtonsBlockTest, BackgroundTilesAndConnectors) {
    XButtonsBlock* block = Block(2);
    target.draws.clear();
    block->Draw();
    block->PlaceConnector();
    block->DrawInvertedConnector();
    EXPECT_TRUE(target.draws.empty()) << "a block without buttons draws nothing";

    block->AddButton(L"Left", Noting("l", block), -1, -1, 100);
    block->AddButton(L"Right", Noting("r", block), -1, -1, 80);
    target.draws.clear();
    block->Draw();
    // 201 wide: (201 - 30 - 30 + 17) / 16 = 9 middle tiles.
    ASSERT_GE(target.draws.size(), 3u);
    EXPECT_EQ(target.draws[0], "sprite Start-back_background_left_tile.dds at 100,200");
    // The 9 tiles cover 9 * 16 = 144 pixels, from 130 to 274, in a single stretch. The right tile
    // starts where they end and reaches 304, 3 past the block's own edge at 301.
    EXPECT_EQ(target.draws[1], "stretch Start-back_background_middle_tile.dds 130,200-274,260");
    EXPECT_EQ(target.draws[2], "sprite Start-back_background_right_tile.dds at 274,200");
    EXPECT_EQ(target.Starting("text").size(), 2u) << "then the buttons";
    target.draws.clear();
    // Both connectors stand 17 in from the block's left: the plain one 23 above its top, at 177,
    // the inverted one 50 below its top, at 250.
    block->PlaceConnector();
    block->DrawInvertedConnector();
    EXPECT_EQ(target.draws, (std::vector<std::string>{"sprite Tube_connectors.dds at 117,177",
                                                      "sprite Tube_connectors_inverted.dds at 117,250"}));

    // A block narrower than its end tiles draws no middle.
    sprites.sizes[XButtonsBlock::kLeftTileName] = {200, 60};
    XButtonsBlock* narrow = Block(1);
    narrow->AddButton(L"X", Noting("x", narrow), -1, -1, 20);
    target.draws.clear();
    narrow->Draw();
    EXPECT_TRUE(target.Starting("stretch").empty());
}

TEST_F(ButtonsBlockTest, ACallbackThatEndsTheBlockIsSafe) {
    // The destructor reports through a flag outside the block, because the block itself cannot be
    // asked once it is gone.
    struct Watched : XButtonsBlock {
        explicit Watched(bool* f) : XButtonsBlock(2), flag(f) {}
        ~Watched() override { *flag = true; }
        bool* flag;
    };
    bool freed = false;
    auto* block = new Watched(&freed);
    root->AddChild(block, false);
    int calls = 0;
    block->AddButton(L"Close", XCallback<>(std::function<int()>([&] {
                         ++calls;
                         // This ends the block, and the button being pressed with it, while the
                         // callback is still running. The press handler may use afterwards only
                         // what it has kept alive itself.
                         block->RemoveFromParent();  // the dialog closes and its block goes
                         return 0;
                     })));
    block->AddButton(L"Other", XCallback<>());
    XTiledLocalCtrlItem* button = block->GetButton(0)->button;
    button->OnLButtonDown({});  // directly: no dispatcher holds the button or the block
    // From here on block and button point at freed objects; only the locals calls and freed may be
    // read.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(freed);

    // A callback that replaces its own button.
    XButtonsBlock* open = Block(2);
    open->AddButton(L"Again", XCallback<>(std::function<int()>([&] {
                        ++calls;
                        // Swaps out the very button whose callback is running. The press still has
                        // to return normally, and index 0 must then hold the new button, whose own
                        // callback is empty.
                        open->ReplaceButton(0, L"Done", XCallback<>(), 1, -1);
                        return 0;
                    })));
    open->GetButton(0)->button->OnLButtonDown({});
    EXPECT_EQ(calls, 2);
    std::wstring caption;
    open->GetButton(0)->button->GetText(caption);
    EXPECT_EQ(caption, L"Done");
}

}  // namespace
