// The selectable item: its states, the press, click and double-click callbacks counted over
// scripted presses and releases, and callbacks that end or replace the item that calls them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/controls/buttons/ctrl_item.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

using uitest::ControlsFixture;

// The tests feed presses, releases and pointer moves straight to an item's handlers, then compare
// its state and two callback counters. Items come from one helper that installs the counting
// callbacks, except where a test needs to see the item being freed.
class CtrlItemTest : public ControlsFixture {
protected:
    // The item covers 100,100 to 150,120, so the scripted point 110,110 is inside it. No click
    // handler is installed, which leaves a test free to check the item before and after one is
    // set.
    XCtrlItem* MakeItem() {
        auto* item = new XCtrlItem();
        item->SetSize(50, 20);
        root->AddChildAt(100, 100, item, false);
        item->SetPressHandler(XCallback<XCtrlItem*>(std::function<int(XCtrlItem*)>([this](XCtrlItem*) {
            ++presses;
            return 0;
        })));
        item->SetDoubleClickHandler(XCallback<XCtrlItem*>(std::function<int(XCtrlItem*)>([this](XCtrlItem*) {
            ++doubleClicks;
            return 0;
        })));
        return item;
    }
    // Both counters belong to the fixture and not to an item, so they carry over from one item to
    // the next unless reset.
    int presses = 0;
    int doubleClicks = 0;
};

TEST_F(CtrlItemTest, PressesAndDoubleClicks) {
    // d press, u release, e pointer enters, l pointer leaves, x disable, n enable.
    const struct {
        // Three clicks in "dududu" give two double clicks, as the second and the third each pair
        // with the one before. In "duledu" the pointer leaves between the clicks and breaks the
        // pair. A release alone, or one after leaving as in "dlu", still ends in hover.
        const char* events;
        int presses;
        int doubleClicks;
        int32_t state;
    } rows[] = {
        {"du", 1, 0, XCtrlItem::kHover},
        {"dudu", 2, 1, XCtrlItem::kHover},
        {"dududu", 3, 2, XCtrlItem::kHover},
        
        {"duledu", 2, 0, XCtrlItem::kHover},
        {"d", 1, 0, XCtrlItem::kPressed},
        {"dl", 1, 0, XCtrlItem::kNormal},
        {"xdu", 0, 0, XCtrlItem::kDisabled},
        {"xdulen", 0, 0, XCtrlItem::kNormal},
        {"u", 0, 0, XCtrlItem::kHover},
        {"dlu", 1, 0, XCtrlItem::kHover},
    };
    for (const auto& row : rows) {
        presses = doubleClicks = 0;
        XCtrlItem* item = MakeItem();
        for (const char* c = row.events; *c; ++c) {
            switch (*c) {
                case 'd': item->OnLButtonDown({110, 110}); break;
                case 'u': item->OnLButtonUp({110, 110}); break;
                case 'e': item->OnMouseEnter(); break;
                case 'l': item->OnMouseLeave(); break;
                case 'x': item->Disable(); break;
                case 'n': item->Enable(); break;
                default: break;
            }
        }
        EXPECT_EQ(presses, row.presses) << row.events;
        EXPECT_EQ(doubleClicks, row.doubleClicks) << row.events;
        EXPECT_EQ(item->state, row.state) << row.events;
        item->RemoveFromParent();
    }
}

TEST_F(CtrlItemTest, TheClickCallbackRunsAtThePressOnlyOnceSet) {
    XCtrlItem* item = MakeItem();
    int clicks = 0;
    item->OnLButtonDown({});
    // With no click handler set the press above ran only the press callback, which is why the
    // handler below expects a press count of 2.
    EXPECT_FALSE(item->clickHandlerSet);
    item->SetClickHandler(XCallback<>(std::function<int()>([&] {
        ++clicks;
        EXPECT_EQ(presses, 2) << "after the press callback";
        return 0;
    })));
    item->OnLButtonDown({});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 2);
}

TEST_F(CtrlItemTest, PlainOperations) {
    XCtrlItem* item = MakeItem();
    EXPECT_TRUE(item->IsEnabled());
    item->Enable();
    EXPECT_EQ(item->state, XCtrlItem::kNormal);
    item->SetState(XCtrlItem::kHover);
    item->Enable();
    EXPECT_EQ(item->state, XCtrlItem::kHover) << "enabling an enabled item keeps its state";
    item->Disable();
    EXPECT_FALSE(item->IsEnabled());
    // Entering must not move a disabled item to hover, or it would look active while ignoring
    // presses.
    item->OnMouseEnter();
    EXPECT_EQ(item->state, XCtrlItem::kDisabled);
    item->Select();
    EXPECT_TRUE(item->IsSelected());
    item->Deselect();
    EXPECT_FALSE(item->IsSelected());
    item->SetValue(17);
    item->SetData(-4);
    EXPECT_EQ(item->GetValue(), 17);
    EXPECT_EQ(item->GetData(), -4);
    // A plain item has no text and returns null for it, so a caller has to check before use. The
    // name is an empty string and not null.
    EXPECT_EQ(item->GetTextA(), nullptr);
    EXPECT_EQ(item->GetTextW(), nullptr);
    EXPECT_STREQ(item->GetName(), "");
    item->SetState(9);
    EXPECT_EQ(item->state, 9) << "unchecked";
}

TEST_F(CtrlItemTest, CallbacksThatEndOrReplaceTheirItemAreSafe) {
    // Called directly, without the dispatcher's reference: the item's own keeps it alive.
    struct Watched : XCtrlItem {
        explicit Watched(bool* f) : flag(f) {}
        // Records the moment of destruction, so the test can tell an item that was freed from one
        // that was only detached.
        ~Watched() override { *flag = true; }
        // Written by the destructor, so the bool it points to must outlive the item.
        bool* flag;
    };
    bool freed = false;
    auto* item = new Watched(&freed);
    root->AddChild(item, false);
    int clicks = 0;
    item->SetPressHandler(XCallback<XCtrlItem*>(std::function<int(XCtrlItem*)>([&](XCtrlItem* self) {
        // Replaces the running callback, then takes the item out of its list and frees it.
        self->SetPressHandler(XCallback<XCtrlItem*>());
        // Drops the reference held by the list in the middle of the press. The item has to last
        // until its own handler has also run the click callback.
        self->RemoveFromParent();
        return 0;
    })));
    item->SetClickHandler(XCallback<>(std::function<int()>([&] {
        ++clicks;
        return 0;
    })));
    item->OnLButtonDown({});
    EXPECT_EQ(clicks, 1) << "the click callback still runs after the press callback";
    EXPECT_TRUE(freed);

    freed = false;
    // The first item is gone by now, so the pointer is given a new object before it is used again.
    item = new Watched(&freed);
    root->AddChild(item, false);
    item->SetDoubleClickHandler(XCallback<XCtrlItem*>(std::function<int(XCtrlItem*)>([&](XCtrlItem* self) {
        self->SetDoubleClickHandler(XCallback<XCtrlItem*>());
        self->RemoveFromParent();
        return 0;
    })));
    // Two whole clicks are needed to reach the double-click callback. After the loop only the flag
    // is read, never the item.
    for (int i = 0; i < 2; ++i) {
        item->OnLButtonDown({});
        item->OnLButtonUp({});
    }
    EXPECT_TRUE(freed);
}

}  // namespace
