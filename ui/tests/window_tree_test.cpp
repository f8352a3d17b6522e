/*
 * Tests the rules of the window tree: names and ids in the registry, attaching and removing
 * children, hit tests, modal windows and overlays, and the order of drawing. The tests work on the
 * root that UiFixture sets up and read results from the tree's globals, the windows' fields and
 * the journal. Ownership runs through them all: a window added with false is destroyed when it is
 * removed, while one added or pushed with true stays the test's to Destroy. Globals such as
 * gInstantMenu are set by hand and must be put back to null before the fixture tears the tree
 * down.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/base/texts/text_table.h"
#include "ui/tests/ui_test_support.h"

namespace {

using uitest::TestWin;
using uitest::UiFixture;

class WindowTreeTest : public UiFixture {};

TEST_F(WindowTreeTest, NamesKeepTheirFirst255Characters) {
    TestWin* win = Child(root, "w", XRect{});
    const std::string longName(300, 'n');
    win->SetName(longName);
    EXPECT_EQ(win->GetName(), longName.substr(0, 255));
    EXPECT_EQ(FindWindowByName(longName.substr(0, 255)), win);
    // The lookup does not shorten the name it is given, so the full 300 characters match nothing
    // although the window was named with them.
    EXPECT_EQ(FindWindowByName(longName), nullptr);
    EXPECT_EQ(FindWindowByName(""), nullptr);
}

TEST_F(WindowTreeTest, DuplicateNamesFindTheNewestAndLoseOnlyTheirOwnEntry) {
    TestWin* older = Child(root, "older", XRect{});
    TestWin* newer = Child(root, "newer", XRect{});
    older->SetName("dup");
    newer->SetName("dup");
    EXPECT_EQ(FindWindowByName("dup"), newer);

    // Renaming or removing one of them leaves the other findable under the name.
    older->SetName("other");
    EXPECT_EQ(FindWindowByName("dup"), newer);
    older->SetName("dup");
    // What counts is who was named last, not who was created last: taking the name again puts the
    // older window in front.
    EXPECT_EQ(FindWindowByName("dup"), older) << "named last";
    older->RemoveFromParent();  // destroyed: unregistered
    // The newer window's entry was only hidden, so it answers again once the older one is gone.
    EXPECT_EQ(FindWindowByName("dup"), newer);
    EXPECT_EQ(FindWindowByName("other"), nullptr);
    newer->RemoveFromParent();
    EXPECT_EQ(FindWindowByName("dup"), nullptr);
}

TEST_F(WindowTreeTest, ADestroyedWindowIsNeverFoundByName) {
    auto* win = new TestWin(journal, "kept");
    win->Destroy();  // unregistered; the creator's reference is gone with it...
    EXPECT_EQ(FindWindowByName("kept"), nullptr);
    EXPECT_EQ(journal.Count("kept freed"), 1);

    auto* held = new TestWin(journal, "held");
    // The count goes from 1 to 2 here, Destroy takes back the creator's reference, the second
    // Destroy takes none, and Release brings it to 0. Only then is the window freed, once.
    held->AddRef();  // someone still holds it after its destruction
    held->Destroy();
    // Naming a destroyed window must not register it again, or the table would keep a pointer to
    // it after the last Release.
    held->SetName("late");
    EXPECT_EQ(FindWindowByName("late"), nullptr) << "the table must not point at it";
    held->Destroy();  // a second destruction releases nothing more
    held->Release();
    EXPECT_EQ(journal.Count("held freed"), 1);
}

TEST_F(WindowTreeTest, LookupsByIdAnswerOnlyForRegisteredWindows) {
    TestWin* child = Child(root, "child", XRect{});
    TestWin* grandchild = Child(child, "grandchild", XRect{});
    EXPECT_EQ(root->GetChildById(child->id), child);
    EXPECT_EQ(root->GetChildById(grandchild->id), nullptr) << "not its own child";
    // A negative id, zero, the largest one and one far above those handed out must all be answered
    // with null or false.
    for (int32_t id : {-1, 0, INT_MAX, child->id + 100000}) {
        EXPECT_EQ(root->GetChildById(id), nullptr) << id;
        EXPECT_FALSE(CloseWindowById(id)) << id;
    }
    const int32_t id = child->id;
    EXPECT_TRUE(CloseWindowById(id));
    EXPECT_EQ(FindWindowById(id), nullptr);
    // Closing the child destroys what is below it too, though the grandchild's id was never named.
    EXPECT_EQ(journal.Count("grandchild freed"), 1);
    EXPECT_FALSE(CloseWindowById(id));
}

TEST_F(WindowTreeTest, IdsGrowAndStartAgainAtTheLimitSkippingLiveOnes) {
    qrvtest::TempDir dir;
    // The capture has to be in place before the ids run out, since the message is counted at the
    // end.
    qrvtest::LogCapture log(dir.str());
    TestWin* a = Child(root, "a", XRect{});
    EXPECT_GT(a->id, root->id) << "ids only grow";
    // Moves the counter to one short of the limit: the next window gets INT_MAX, and the one after
    // it starts over from the low ids, where it must pass by those of the desktop, the root and a.
    gLastWindowId = INT_MAX - 1;
    TestWin* last = Child(root, "last", XRect{});
    EXPECT_EQ(last->id, INT_MAX);
    TestWin* wrapped = Child(root, "wrapped", XRect{});
    EXPECT_GT(wrapped->id, 0);
    EXPECT_NE(wrapped->id, gDesktop->id);
    EXPECT_NE(wrapped->id, root->id);
    EXPECT_NE(wrapped->id, a->id);
    EXPECT_EQ(FindWindowById(wrapped->id), wrapped);
    EXPECT_EQ(FindWindowById(INT_MAX), last);
    EXPECT_EQ(log.Count("Window ids exhausted"), 1);
}

TEST_F(WindowTreeTest, AddChildToADeadWindowLeavesTheChildUnattached) {
    auto* dead = new TestWin(journal, "dead");
    dead->AddRef();
    dead->Destroy();
    auto* orphan = new TestWin(journal, "orphan");
    // A dead parent refuses with 0 and takes no reference, so the orphan still belongs to the
    // test, which destroys it below.
    EXPECT_EQ(dead->AddChild(orphan, false), 0);
    EXPECT_EQ(orphan->parent, nullptr);
    EXPECT_TRUE(dead->children.empty());
    EXPECT_EQ(dead->AddChild(nullptr, false), 0);
    orphan->Destroy();
    dead->Release();
}

TEST_F(WindowTreeTest, ChildrenTakeDepthAndReferences) {
    TestWin* panel = Child(root, "panel", XRect{10, 10, 200, 200});
    TestWin* button = Child(panel, "button", XRect{20, 20, 40, 40});
    EXPECT_EQ(panel->depth, root->depth + 1);
    EXPECT_EQ(button->depth, root->depth + 2);
    EXPECT_EQ(journal.Count("button show"), 1);
    // Rectangles are in screen coordinates, so moving the panel must shift its children as well:
    // the button's left goes from 20 to 25 and its bottom from 40 to 47.
    panel->MoveBy(5, 7);
    EXPECT_EQ(button->rect.left, 25);
    EXPECT_EQ(button->rect.bottom, 47);
    auto* placed = new TestWin(journal, "placed", XRect{0, 0, 10, 10});
    // The position counts from the parent's corner, which the move has put at (15, 17); 3 and 4
    // further give (18, 21).
    panel->AddChildAt(3, 4, placed, false);
    EXPECT_EQ(placed->rect.left, 18);
    EXPECT_EQ(placed->rect.top, 21);
    auto* first = new TestWin(journal, "first");
    panel->AddChildFirst(first, false);
    EXPECT_EQ(panel->children.front(), first);
}

TEST_F(WindowTreeTest, HitTestLaterChildWinsAndChildrenOutsideTheirParentAreHit) {
    TestWin* panel = Child(root, "panel", XRect{100, 100, 200, 200});
    TestWin* under = Child(panel, "under", XRect{120, 120, 180, 180});
    TestWin* over = Child(panel, "over", XRect{150, 150, 190, 190});
    TestWin* outside = Child(panel, "outside", XRect{300, 300, 320, 320});
    // The point lies in both siblings, and the one added later covers the other. A window that is
    // not inside its parent's rectangle, like the one at 300, is still found, so the search cannot
    // stop at a parent that misses.
    EXPECT_EQ(WindowUnderPoint({160, 160}), over);
    EXPECT_EQ(WindowUnderPoint({125, 125}), under);
    EXPECT_EQ(WindowUnderPoint({105, 105}), panel);
    EXPECT_EQ(WindowUnderPoint({310, 310}), outside);
    EXPECT_EQ(WindowUnderPoint({200, 150}), root) << "right edges are outside";
    EXPECT_EQ(WindowUnderPoint({900, 900}), nullptr);
}

TEST_F(WindowTreeTest, RegionsShapeTheHitAndCountZeroKeepsTheOldOne) {
    TestWin* diamond = Child(root, "diamond", XRect{100, 100, 200, 200});
    // Region points count from the window's corner. The point (105, 105) is (5, 5) in the window,
    // and the diamond's upper left edge runs where x + y = 50, so 10 is outside; (150, 150) is its
    // centre.
    const XPoint points[] = {{50, 0}, {100, 50}, {50, 100}, {0, 50}};
    ASSERT_NE(diamond->SetRegion(4, points), nullptr);
    EXPECT_EQ(WindowUnderPoint({150, 150}), diamond);
    EXPECT_EQ(WindowUnderPoint({105, 105}), root) << "a corner outside the diamond";
    EXPECT_EQ(diamond->HitTestRect({105, 105}), diamond) << "the rectangle test ignores the region";
    EXPECT_EQ(diamond->SetRegion(0, points), nullptr);
    EXPECT_EQ(WindowUnderPoint({105, 105}), root) << "the old region stays";

    // The text is the number of points and then their x y pairs. This triangle holds what has x +
    // y up to 100: (5, 5) is inside, (95, 95) is not.
    gTextTable["region_ok"] = L"3 0 0 100 0 0 100";
    gTextTable["region_short"] = L"3 0 0 100 0 0";
    gTextTable["region_many"] = L"21 0 0";
    gTextTable["region_none"] = L"0";
    EXPECT_NE(diamond->SetRegionFromText("region_ok"), nullptr);
    EXPECT_EQ(WindowUnderPoint({105, 105}), diamond);
    EXPECT_EQ(WindowUnderPoint({195, 195}), root);
    // A pair cut short, 21 points announced with one given, a count of zero and a missing key are
    // all refused, and the triangle set before stays in force.
    for (const char* key : {"region_short", "region_many", "region_none", "region_missing"}) {
        EXPECT_EQ(diamond->SetRegionFromText(key), nullptr) << key;
        EXPECT_EQ(WindowUnderPoint({105, 105}), diamond) << key;
    }
    for (const char* key : {"region_ok", "region_short", "region_many", "region_none"}) gTextTable.erase(key);
}

TEST_F(WindowTreeTest, RemovalTakesTheWindowOutOfModalsOverlaysAndHover) {
    auto* back = new TestWin(journal, "back");
    auto* front = new TestWin(journal, "front");
    PushModal(back, true);
    PushModal(front, true);
    // A modal window behind the front one leaves the stack too (its loop ended under a box pushed
    // later); the front one stays in front.
    back->RemoveFromParent();
    EXPECT_EQ(gModalStack.size(), 1u);
    EXPECT_EQ(FrontModal(), front);
    // The window is no longer on the stack, so a second removal must not take the front one off in
    // its place.
    back->RemoveFromParent();
    EXPECT_EQ(gModalStack.size(), 1u) << "removed once";
    front->RemoveFromParent();
    EXPECT_TRUE(gModalStack.empty());
    // Pushed to be kept alive, both windows survived their removal and can go on the stack again,
    // this time to be taken off from the front.
    PushModal(back, true);
    PushModal(front, true);
    front->RemoveFromParent();
    EXPECT_EQ(FrontModal(), back);
    back->RemoveFromParent();
    EXPECT_TRUE(gModalStack.empty());

    auto* tip = new TestWin(journal, "tip");
    AddOverlay(tip, false);
    // Hover holds a reference of its own; removal must clear it, or the tip would not be freed by
    // its Destroy below.
    SetWindowRef(gHoverWin, tip);
    tip->RemoveFromParent();
    EXPECT_TRUE(gOverlays.empty());
    EXPECT_EQ(gHoverWin, nullptr);
    back->Destroy();
    front->Destroy();
    tip->Destroy();
    EXPECT_EQ(journal.Count("back freed") + journal.Count("front freed") + journal.Count("tip freed"), 3);
}

TEST_F(WindowTreeTest, KeepAliveChildrenSurviveRemovalOthersAreDestroyed) {
    bool keptFreed = false;
    bool ownedFreed = false;
    auto* kept = new TestWin(journal, "kept");
    // The flags live in the test, so it can ask whether a window is gone without touching memory
    // that may have been freed.
    kept->freed = &keptFreed;
    root->AddChild(kept, true);
    TestWin* owned = Child(root, "owned", XRect{});
    owned->freed = &ownedFreed;
    kept->RemoveFromParent();
    owned->RemoveFromParent();
    EXPECT_FALSE(keptFreed);
    EXPECT_TRUE(kept->alive);
    EXPECT_TRUE(ownedFreed);
    kept->Destroy();
    EXPECT_TRUE(keptFreed);
}

TEST_F(WindowTreeTest, DestroyEndsWithAChildListedTwice) {
    TestWin* panel = Child(root, "panel", XRect{});
    auto* twice = new TestWin(journal, "twice");
    panel->AddChild(twice, true);
    panel->AddChild(twice, true);  // a caller's mistake: listed twice
    panel->RemoveFromParent();     // destroys panel; must not loop forever
    EXPECT_EQ(journal.Count("panel freed"), 1);
    // Both entries are gone with the panel, yet the child was to be kept alive, so its creator's
    // reference is still there and the Destroy below frees it exactly once.
    EXPECT_EQ(twice->parent, nullptr);
    twice->Destroy();
    EXPECT_EQ(journal.Count("twice freed"), 1);
}

TEST_F(WindowTreeTest, CloseEndsAModalLoopOrRemovesTheWindow) {
    TestWin* plain = Child(root, "plain", XRect{});
    // Not in a modal loop, so Close removes the window, and being owned by the tree it is
    // destroyed with that.
    plain->Close(1);
    EXPECT_EQ(journal.Count("plain freed"), 1);

    auto* chat = new TestWin(journal, "chat");
    root->AddChild(chat, true);
    gChatWindow = chat;
    chat->Close(1);
    EXPECT_EQ(chat->parent, root) << "the chat never closes this way";
    gChatWindow = nullptr;

    auto* dialog = new TestWin(journal, "dialog");
    PushModal(dialog, true);
    int loopsLeft = 0;
    // RunModalLoop returns only once someone ends it, so the closing must come from within,
    // through the tick. In the loop Close just clears inModalLoop and leaves the window on the
    // stack.
    dialog->onTick = [&] {
        if (dialog->inModalLoop) dialog->Close(1);
    };
    RunModalLoop(dialog);
    ++loopsLeft;
    EXPECT_EQ(loopsLeft, 1);
    EXPECT_EQ(FrontModal(), dialog) << "the window stays until its modal code removes it";
    EXPECT_EQ(dialog->inModalLoop, 0);
    dialog->RemoveFromParent();
    chat->RemoveFromParent();
    chat->Destroy();
    dialog->Destroy();
}

TEST_F(WindowTreeTest, IsShownFollowsTheParentsToARoot) {
    TestWin* panel = Child(root, "panel", XRect{});
    auto* loose = new TestWin(journal, "loose");
    TestWin* inLoose = Child(loose, "inLoose", XRect{});
    // With false the chain of parents must end at a root; with true it is enough to have a parent.
    // A window without a parent becomes such a root while it is the front modal window or the
    // top-layer menu.
    EXPECT_TRUE(panel->IsShown(false));
    EXPECT_FALSE(inLoose->IsShown(false));
    EXPECT_TRUE(inLoose->IsShown(true)) << "it has a parent";
    PushModal(loose, true);
    EXPECT_TRUE(loose->IsShown(false));
    EXPECT_TRUE(inLoose->IsShown(false)) << "below the front modal window";
    gInstantMenu = loose;
    loose->RemoveFromParent();
    EXPECT_TRUE(inLoose->IsShown(false)) << "below the top-layer window";
    gInstantMenu = nullptr;
    loose->Destroy();
}

TEST_F(WindowTreeTest, DrawingOrderOfAFrame) {
    auto* dialog = new TestWin(journal, "dialog");
    auto* menu = new TestWin(journal, "menu");
    auto* oldTip = new TestWin(journal, "oldTip");
    auto* tip = new TestWin(journal, "tip");
    Child(root, "panel", XRect{});
    PushModal(dialog, true);
    gInstantMenu = menu;
    AddOverlay(oldTip, false);
    AddOverlay(tip, false);
    // Drops the entries made by showing the windows, so the comparison sees the draws alone.
    journal.events.clear();
    DrawWindowTree();
    // Of the two overlays only the newer is drawn, so oldTip is missing from the list.
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"root draw", "panel draw", "dialog draw", "menu draw", "tip draw"}));
    auto* progress = new TestWin(journal, "progress");
    gProgressBar = progress;
    journal.events.clear();
    DrawWindowTree();
    // While a progress bar is set it takes the place of the dialog, the menu and the tip; the root
    // and its children are still drawn below it.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"root draw", "panel draw", "progress draw"}));
    gProgressBar = nullptr;
    gInstantMenu = nullptr;
    // The menu and the progress bar were only pointed at by globals, now null, so they have
    // nothing to be removed from and are just destroyed.
    for (TestWin* w : {dialog, oldTip, tip}) w->RemoveFromParent();
    for (TestWin* w : {dialog, menu, progress, oldTip, tip}) w->Destroy();
}

}  // namespace
