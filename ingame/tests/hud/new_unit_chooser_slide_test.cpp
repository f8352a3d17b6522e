// The new-unit chooser's slide on a fake clock: items glide from above the list to their rows,
// lower ones faster, and arrive together in the list; a rebuild while they slide destroys them,
// and nothing of a destroyed item (its arrival, its click, its hover) runs afterwards. Run under
// the sanitizers, a freed item or chooser touched later fails the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ingame/tests/hud/new_unit_chooser_test_support.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/input_routing.h"

namespace {

using choosertest::ChooserFixture;
using choosertest::kCoastCountry;
using choosertest::kLandCountry;

class NewUnitChooserSlideTest : public ChooserFixture {};

TEST_F(NewUnitChooserSlideTest, ItemsGlideToTheirRowsAndArriveInTheList) {
    chooser->SetCountry(0, kLandCountry);  // ground: types 2, 3, 1 in that order
    XTolvUnitInfoCtrlItem* items[3] = {chooser->GetItem(2), chooser->GetItem(3), chooser->GetItem(1)};
    XSimpleListCtrl* list = chooser->GetTypeList();
    // Destinations: list top + 78 x index + 1; origin 78 above the screen.
    const int32_t destinations[3] = {51, 129, 207};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->displayIndex, i);
        EXPECT_EQ(items[i]->destination.y, destinations[i]);
        EXPECT_EQ(items[i]->origin.y, -78);
        EXPECT_FLOAT_EQ(items[i]->duration, 0.4f);
    }

    // One frame of 0.125 s: 0.275 of 0.4 left; every item covers the same share of its way, so
    // lower ones move further. A frame's step comes from the clock.
    clock.step = 0.125f;
    TickWindows();
    const int32_t afterOne[3] = {-37, -13, 11};  // destination - (destination + 78) x 0.6875
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->rect.top, afterOne[i]) << i;
        EXPECT_EQ(items[i]->rect.left, 11);
        EXPECT_TRUE(items[i]->IsSliding());
    }
    EXPECT_EQ(list->GetItemCount(), 0);

    // Two more frames: still sliding, still the chooser's children.
    TickWindows();
    TickWindows();
    for (XTolvUnitInfoCtrlItem* item : items) EXPECT_EQ(item->parent, chooser);

    // The fourth frame ends the slide: all of them in the list, in the tab's order, at their rows.
    TickWindows();
    ASSERT_EQ(list->GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(items[i]->IsSliding());
        EXPECT_EQ(list->GetItem(i), items[i]);
        EXPECT_EQ(items[i]->parent, list);
        EXPECT_EQ(items[i]->rect.top, destinations[i]);
    }
    // More frames change nothing.
    TickWindows();
    EXPECT_EQ(list->GetItemCount(), 3);

    // The next rebuild empties the list and slides the new tab's items in.
    chooser->ShowMiscTab();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(chooser->GetItem(2), nullptr);
    SlideIn();
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItem(0), chooser->GetItem(6));
}

TEST_F(NewUnitChooserSlideTest, ARebuildDuringTheSlideDestroysTheSlidingItems) {
    chooser->SetCountry(0, kCoastCountry);
    clock.step = 0.125f;
    TickWindows();
    // Hold on to a sliding item past the rebuild, as the hover would.
    XTolvUnitInfoCtrlItem* old = chooser->GetItem(2);
    old->AddRef();
    chooser->ShowTab(2);
    EXPECT_FALSE(old->alive);
    EXPECT_EQ(old->parent, nullptr);
    EXPECT_FALSE(old->IsSliding());

    // The old item hears nothing any more: no click, no arrival, no panel.
    host.calls.clear();
    old->OnMouseEnter();
    old->OnLButtonDown(XPoint{20, 20});
    old->OnRButtonDown(XPoint{20, 20});
    old->OnMouseLeave();
    old->Tick();
    EXPECT_TRUE(host.calls.empty());
    old->Release();

    // The new items arrive alone.
    SlideIn();
    XSimpleListCtrl* list = chooser->GetTypeList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItem(0), chooser->GetItem(6));
    EXPECT_EQ(list->GetItem(1), chooser->GetItem(5));

    // A rebuild in the middle of another slide, twice over, then the last tab's items arrive.
    chooser->ShowTab(0);
    TickWindows();
    chooser->ShowTab(1);
    TickWindows();
    chooser->ShowTab(0);
    SlideIn();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItem(0), chooser->GetItem(2));
}

TEST_F(NewUnitChooserSlideTest, AClickThatRebuildsTheChooserTakesItsOwnItemAway) {
    chooser->SetCountry(0, kLandCountry);
    SlideIn();
    // Placing the clicked type rebuilds the tab, as the screen does after a set-up.
    host.onChosen = [this](int32_t) { chooser->ShowTab(chooser->GetTab()); };
    XTolvUnitInfoCtrlItem* clicked = chooser->GetItem(1);
    host.calls.clear();
    clicked->OnLButtonDown(XPoint{20, 20});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"chosen 1 in 7", "info 1"}));
    EXPECT_NE(chooser->GetItem(1), nullptr);
    EXPECT_TRUE(chooser->GetItem(1)->IsSliding());
    host.onChosen = nullptr;

    // A rebuild from the arrival of the last item is safe as well.
    host.calls.clear();
    SlideIn();
    EXPECT_EQ(chooser->GetTypeList()->GetItemCount(), 3);
}

TEST_F(NewUnitChooserSlideTest, DestroyingTheChooserWhileItemsSlide) {
    chooser->SetCountry(0, kCoastCountry);
    clock.step = 0.125f;
    TickWindows();
    // Hold on to the sliding items past the chooser, as the hover or a posted window would.
    std::vector<XTolvUnitInfoCtrlItem*> sliding;
    for (int32_t type : {6, 5, 2})
        if (XTolvUnitInfoCtrlItem* item = chooser->GetItem(type)) {
            ASSERT_TRUE(item->IsSliding()) << type;
            item->AddRef();
            sliding.push_back(item);
        }
    ASSERT_FALSE(sliding.empty());
    chooser->RemoveFromParent();
    chooser->Destroy();
    chooser = nullptr;
    for (XTolvUnitInfoCtrlItem* item : sliding) {
        EXPECT_FALSE(item->alive);
        EXPECT_EQ(item->parent, nullptr);
        EXPECT_FALSE(item->IsSliding());
    }
    // Their ticks are over: nothing is left to slide or arrive, and nothing reaches the host.
    host.calls.clear();
    for (int frame = 0; frame < 4; ++frame) TickWindows();
    for (XTolvUnitInfoCtrlItem* item : sliding) {
        item->Tick();
        EXPECT_EQ(item->parent, nullptr);
        EXPECT_FALSE(item->IsSliding());
        item->Release();
    }
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace
