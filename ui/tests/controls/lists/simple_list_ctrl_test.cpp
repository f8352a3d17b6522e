// The simple list: layout from the first visible item, the scroll bar only on overflow, the
// wheel, keyboard moves that stop at the end and at disabled items, scrolling the current item
// into view, type-ahead on the fake clock, and the framed list's search by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/scan_codes.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/lists/tolv_list_ctrl.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"
#include "ui/tests/controls/lists/list_test_items.h"

namespace simple_list_ctrl_test {

using listtest::TextItem;

// Lists of 200 x 100 at (10, 20); items are 20 high, so five fit.
class SimpleListCtrlTest : public uitest::ControlsFixture {
protected:
    // The list covers x 10 to 210 and y 20 to 120, which the expected rectangles below are counted
    // from. It is moved before the items are added.
    XSimpleListCtrl* Make(int count, bool showBar = true) {
        auto* list = new XSimpleListCtrl(200, 100, showBar, 0, false);
        root->AddChild(list, false);
        list->MoveTo(10, 20);
        for (int i = 0; i < count; ++i) list->AddItem(new TextItem(std::to_string(i)));
        return list;
    }
    void Key(uint8_t code, bool down) {
        engine->inputSystem().keyEvent(code, down);
        engine->input->keyboard.poll();
    }
    // Presses the key, lets the list handle it, releases it.
    void Press(XSimpleListCtrl* list, uint8_t code) {
        // OnKeyDown takes no key code, so the key must be down in the keyboard state while it runs
        // and is released only afterwards.
        Key(code, true);
        list->OnKeyDown();
        Key(code, false);
    }
    // Reads the items laid out in the view, not all the items held.
    static std::string Shown(XSimpleListCtrl* list) {
        std::string out;
        for (XCtrlItem* item : list->shown) out += (out.empty() ? "" : " ") + std::string(item->GetTextA());
        return out;
    }
    listtest::ListButtonRecords records;
};

TEST_F(SimpleListCtrlTest, ItemsStackFromTheFirstVisibleOne) {
    XSimpleListCtrl* list = Make(3);
    EXPECT_EQ(Shown(list), "0 1 2");
    EXPECT_FALSE(list->IsOverflowing());
    EXPECT_EQ(list->scrollBar->parent, nullptr) << "everything fits: no scroll bar";
    // The bar's width is kept free even while the bar is detached, so items do not change width
    // when it appears.
    const int32_t itemWidth = 200 - list->scrollBar->GetWidth();
    EXPECT_EQ(list->GetItemWidth(), itemWidth);
    // The list's top at 20, the 20 pixels of the first item and a gap of 1.
    EXPECT_EQ(list->items[1]->rect.top, 20 + 20 + 1);
    EXPECT_EQ(list->items[1]->rect.left, 10);
    EXPECT_EQ(list->items[1]->GetWidth(), itemWidth);
    EXPECT_EQ(list->items[1]->parent, list);

    for (int i = 3; i < 8; ++i) list->AddItem(new TextItem(std::to_string(i)));
    EXPECT_EQ(Shown(list), "0 1 2 3 4");
    EXPECT_TRUE(list->IsOverflowing());
    ASSERT_EQ(list->scrollBar->parent, list);
    EXPECT_EQ(list->children.front(), list->scrollBar) << "the bar is the first child";
    EXPECT_EQ(list->scrollBar->rect.left, 210 - list->scrollBar->GetWidth() + 1);
    EXPECT_EQ(list->scrollBar->GetPage(), 5);
    // The bar counts scroll steps, not items: 8 items less a page of 5 leaves 3.
    EXPECT_EQ(list->scrollBar->GetCount(), 3);
    EXPECT_EQ(list->items[6]->parent, nullptr) << "items out of view are detached, not destroyed";

    // The value acts as the index of the first visible item: from 4 on, only four items are left
    // to show.
    list->SetColumnCount(4);
    EXPECT_EQ(Shown(list), "4 5 6 7");
    EXPECT_TRUE(list->IsOverflowing()) << "scrolled down, the rest fits, and the flag stays";
    EXPECT_TRUE(list->IsItemVisible(list->items[7]));
    EXPECT_FALSE(list->IsItemVisible(list->items[3]));

    // The offsets add to the bar's usual place, 5 to the right and 7 down from the list's top of
    // 20. Relayout runs before the rectangle is read.
    list->SetScrollBarOffset(5, 7);
    list->Relayout();
    EXPECT_EQ(list->scrollBar->rect.left, 210 - list->scrollBar->GetWidth() + 1 + 5);
    EXPECT_EQ(list->scrollBar->rect.top, 27);
}

TEST_F(SimpleListCtrlTest, WheelScrollsOnlyAnOverflowingList) {
    XSimpleListCtrl* short_ = Make(2);
    // OnMouseWheel is given only a position, so the wheel movement is put into the mouse state
    // first. A negative value scrolls down, here by one item.
    engine->input->mouse.z = -120;
    short_->OnMouseWheel({20, 30});
    EXPECT_EQ(short_->GetFirstVisible(), 0);
    // Taken out before the second list is made at the same place.
    short_->RemoveFromParent();

    XSimpleListCtrl* list = Make(8);
    engine->input->mouse.z = -120;
    list->OnMouseWheel({20, 30});
    EXPECT_EQ(list->GetFirstVisible(), 1);
    EXPECT_EQ(Shown(list), "1 2 3 4 5");
    engine->input->mouse.z = 0;
}

TEST_F(SimpleListCtrlTest, KeysMoveTheSelectionAndStop) {
    XSimpleListCtrl* list = Make(8);
    list->SelectIndex(0);
    Press(list, plat::kScanDown);
    EXPECT_EQ(list->GetCurrentIndex(), 1);
    // From 1 the move of 3 lands on 4, which is still in view, so nothing needs to scroll.
    Press(list, plat::kScanPageDown);
    EXPECT_EQ(list->GetCurrentIndex(), 4) << "a page of 5 moves 3";
    // Three steps lead from 4 to 7. For 7 to be the last of five shown, the view has to start at 7
    // - 5 + 1 = 3.
    Press(list, plat::kScanDown);
    Press(list, plat::kScanDown);
    Press(list, plat::kScanDown);
    EXPECT_EQ(list->GetCurrentIndex(), 7);
    EXPECT_EQ(Shown(list), "3 4 5 6 7") << "the current item scrolled into view at the bottom";
    Press(list, plat::kScanDown);
    EXPECT_EQ(list->GetCurrentIndex(), 7) << "no wrap past the last item";
    // From 7 back by 3 to 4. A view starting at 0 ends exactly at 4, so it goes all the way to the
    // top.
    Press(list, plat::kScanPageUp);
    EXPECT_EQ(list->GetCurrentIndex(), 4);
    EXPECT_EQ(Shown(list), "0 1 2 3 4") << "the view starts as early as still shows the current item";
    // Up from 4 would land on 3. Being disabled, it blocks the move; the selection does not skip
    // on to 2.
    list->items[3]->Disable();
    Press(list, plat::kScanUp);
    EXPECT_EQ(list->GetCurrentIndex(), 4) << "a disabled neighbour stops the move";
    EXPECT_TRUE(list->items[4]->selected);
    // Only the target counts for a page move: 4 - 3 = 1 is enabled, so the disabled item 3 on the
    // way does not stop it.
    Press(list, plat::kScanPageUp);
    EXPECT_EQ(list->GetCurrentIndex(), 1);
    EXPECT_EQ(Shown(list), "0 1 2 3 4");

    // The button is polled into the mouse state just as keys are, because the list reads the held
    // buttons while it handles a key.
    engine->inputSystem().mouseButtonEvent(kMouseLeft, true);
    engine->input->mouse.poll();
    Press(list, plat::kScanDown);
    EXPECT_EQ(list->GetCurrentIndex(), 1) << "keys do not move while a mouse button is held";
    engine->inputSystem().mouseButtonEvent(kMouseLeft, false);
    engine->input->mouse.poll();
}

TEST_F(SimpleListCtrlTest, TypeAheadStartsAfreshAfterASecond) {
    XSimpleListCtrl* list = Make(2);
    std::vector<std::string> typed;
    // The handler gets the whole text typed so far, not just the new character, so "a" is followed
    // by "ab".
    list->SetScrollHandler(XCallback<const std::string&>([&typed](const std::string& text) {
        typed.push_back(text);
        return 0;
    }));
    clock.now = 10.0f;
    list->OnChar('a');
    clock.now = 10.5f;
    list->Tick();
    list->OnChar('b');
    // The pause is measured from the last character: "a" is already 1.49 s old here, yet the text
    // stays because "b" came 0.99 s ago.
    clock.now = 11.49f;
    list->Tick();
    EXPECT_EQ(list->GetTypedText(), "ab") << "0.99 s after the last character";
    // Exactly 1 s after "b" the pause is over. The Tick has to run before the next character for
    // "c" to start a new text.
    clock.now = 11.5f;
    list->Tick();
    list->OnChar('c');
    EXPECT_EQ(typed, (std::vector<std::string>{"a", "ab", "c"}));
}

TEST_F(SimpleListCtrlTest, EnterEscapeAndSpaceGoToTheParent) {
    XSimpleListCtrl* list = Make(1);
    std::vector<std::string> typed;
    list->SetScrollHandler(XCallback<const std::string&>([&typed](const std::string& text) {
        typed.push_back(text);
        return 0;
    }));
    // These three codes neither enter the typed text nor reach the handler; the root receives each
    // of them once.
    for (uint32_t c : {13u, 27u, 32u}) list->OnChar(c);
    EXPECT_TRUE(typed.empty());
    EXPECT_EQ(journal.Count("root char 13"), 1);
    EXPECT_EQ(journal.Count("root char 27"), 1);
    EXPECT_EQ(journal.Count("root char 32"), 1);
}

TEST_F(SimpleListCtrlTest, ATypeAheadBufferThatIsFullStillCallsBack) {
    XSimpleListCtrl* list = Make(1);
    int calls = 0;
    list->SetScrollHandler(XCallback<const std::string&>([&calls](const std::string&) {
        ++calls;
        return 0;
    }));
    // The clock stands still, so no pause empties the text. Once the limit is reached further
    // characters are dropped, but the handler still runs for each one, 2100 times in all.
    for (int i = 0; i < 2100; ++i) list->OnChar('x');
    EXPECT_EQ(list->GetTypedText().size(), XSimpleListCtrl::kMaxTypeAhead);
    EXPECT_EQ(calls, 2100);
}

TEST_F(SimpleListCtrlTest, RemoveClearAndSortLayOutAgain) {
    XSimpleListCtrl* list = Make(7);
    // Six items remain, one more than fits, so "5" moves up into the view and "6" stays below it.
    list->RemoveItem(list->items[0]);
    EXPECT_EQ(list->itemCount, 6);
    EXPECT_EQ(Shown(list), "1 2 3 4 5");
    auto* stranger = new TextItem("s");
    list->RemoveItem(stranger);
    EXPECT_EQ(list->itemCount, 6) << "an item the list does not hold leaves the count alone";
    // Inserted before the first item, it takes the top place and pushes "5" out of the view.
    EXPECT_EQ(list->InsertItem(stranger, list->items[0]), 1);
    EXPECT_EQ(Shown(list), "s 1 2 3 4");
    // Descending by text puts "s" first, since letters sort after digits.
    list->Sort(0x2000);
    EXPECT_EQ(Shown(list), "s 6 5 4 3");
    // Scrolls away from the top first, so that Clear has a first visible index to reset.
    list->SetColumnCount(2);
    list->Clear();
    EXPECT_EQ(list->itemCount, 0);
    EXPECT_EQ(list->GetFirstVisible(), 0);
    EXPECT_TRUE(list->shown.empty());
    EXPECT_EQ(list->scrollBar->parent, nullptr);
}

TEST_F(SimpleListCtrlTest, HitTestRectAnswersTheListItself) {
    XSimpleListCtrl* list = Make(2);
    // The rectangle includes its left and top edges but not its right and bottom ones: x runs from
    // 10 to 209 and y from 20 to 119.
    EXPECT_EQ(list->HitTestRect({15, 25}), list);
    EXPECT_EQ(list->HitTestRect({210, 25}), nullptr) << "the right edge is outside";
    EXPECT_EQ(list->HitTestRect({15, 120}), nullptr) << "the bottom edge is outside";
}

TEST_F(SimpleListCtrlTest, FramedListSelectsByName) {
    auto* list = new XTolvListCtrl(1, 200, 100, true, 0, false);
    root->AddChild(list, false);
    for (const char* name : {"alpha", "beta", "Gamma"}) list->AddItem(new TextItem(name));
    EXPECT_EQ(list->Frame()->GetWidth() >= 188, true);
    XCtrlItem* found = list->SelectByName("beta");
    EXPECT_EQ(found, list->items[1]);
    EXPECT_EQ(list->GetSelection().size(), 1u);
    // A failed search is not without effect: it deselects "beta" and sets the current index back
    // to 0.
    EXPECT_EQ(list->SelectByName("gamma"), nullptr) << "the name is case-sensitive";
    EXPECT_EQ(list->GetCurrentIndex(), 0);
    EXPECT_FALSE(list->items[1]->selected);
    // A height of 40 leaves room for two items of 20.
    list->SetSize(200, 40);
    EXPECT_EQ(list->GetShownCount(), 2);
    list->MoveTo(100, 100);
    // The frame is read after a Draw, once it has followed the list: it stands 4 pixels to the
    // left of it and 2 above, at 96 and 98.
    list->Draw();
    EXPECT_EQ(list->Frame()->rect.left, 96);
    EXPECT_EQ(list->Frame()->rect.top, 98);
}

}  // namespace simple_list_ctrl_test
