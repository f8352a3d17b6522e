/*
 * Checks which windows may hold the keyboard focus, where it goes when its window leaves, and how
 * Tab moves it. SetFocus changes gFocusWin and puts the window's id at the front of gFocusHistory,
 * and removing the focused window falls back on that history. The tests build small window trees
 * and compare these globals and the journal of focus events after each step.
 */
#include <gtest/gtest.h>

#include "platform/input/scan_codes.h"
#include "ui/tests/ui_test_support.h"

namespace {

using uitest::TestWin;
using uitest::UiFixture;

class FocusTest : public UiFixture {};

TEST_F(FocusTest, FocusMovesWithItsReferenceAndHistory) {
    TestWin* a = Child(root, "a", XRect{}, kWinFocusable);
    TestWin* b = Child(root, "b", XRect{}, kWinFocusable);
    journal.events.clear();
    SetFocus(a);
    // A second focus or unfocus event here would show in the journal comparison below.
    SetFocus(a);  // already focused: nothing
    SetFocus(b);
    EXPECT_EQ(gFocusWin, b);
    EXPECT_TRUE(b->HasFocus());
    // Newest first, and ids instead of pointers, so an entry can outlive its window and simply no
    // longer be found.
    EXPECT_EQ(gFocusHistory, (std::list<int32_t>{b->id, a->id}));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"a focus", "a unfocus", "b focus"}));
    // Setting no focus also empties the history, so there is nothing left to return to.
    SetFocus(nullptr);
    EXPECT_EQ(gFocusWin, nullptr);
    EXPECT_TRUE(gFocusHistory.empty());
}

TEST_F(FocusTest, OnlyWindowsBelowTheRootOrAnOpenModalTakeTheFocus) {
    TestWin* behind = Child(root, "behind", XRect{}, kWinFocusable);
    TestWin* onDesktop = Child(gDesktop, "onDesktop", XRect{}, kWinFocusable);
    SetFocus(onDesktop);
    EXPECT_EQ(gFocusWin, nullptr) << "not below the application root window";

    auto* older = new TestWin(journal, "older");
    TestWin* olderField = Child(older, "olderField", XRect{}, kWinFocusable);
    auto* dialog = new TestWin(journal, "dialog");
    TestWin* field = Child(dialog, "field", XRect{}, kWinFocusable);
    // Passing true keeps both dialogs alive for their creator. CloseAllModals then takes them off
    // the stack without destroying them, and the test has to do that at the end.
    PushModal(older, true);
    PushModal(dialog, true);
    // The call does more than refuse the new window: the focus ends up empty.
    SetFocus(behind);
    EXPECT_EQ(gFocusWin, nullptr) << "the screen behind a modal window keeps no focus";
    SetFocus(field);
    EXPECT_EQ(gFocusWin, field);
    SetFocus(olderField);
    EXPECT_EQ(gFocusWin, olderField) << "any open modal window may hold the focus";
    CloseAllModals();
    SetFocus(behind);
    EXPECT_EQ(gFocusWin, behind);
    older->Destroy();
    dialog->Destroy();
}

TEST_F(FocusTest, RemovingTheFocusedWindowRestoresTheNewestLiveOne) {
    TestWin* a = Child(root, "a", XRect{}, kWinFocusable);
    TestWin* gone = Child(root, "gone", XRect{}, kWinFocusable);
    TestWin* b = Child(root, "b", XRect{}, kWinFocusable);
    SetFocus(a);
    // After these calls the history is b, gone, a. Removing b has to pass over the entry for the
    // destroyed window and reach a.
    SetFocus(gone);
    SetFocus(b);
    gone->RemoveFromParent();  // destroyed while in the history
    const int32_t aId = a->id;
    b->RemoveFromParent();
    EXPECT_EQ(gFocusWin, a) << "the destroyed window of the history is skipped";
    EXPECT_EQ(gFocusHistory.front(), aId);
    // No live window is left in the history, so the focus becomes empty and the history with it.
    a->RemoveFromParent();
    EXPECT_EQ(gFocusWin, nullptr);
    EXPECT_TRUE(gFocusHistory.empty());
}

// The window chosen from the history goes through the same modal rule as any other. With the
// dialog open the older window is refused, and both focus and history end up empty rather than
// pointing at the removed field.
TEST_F(FocusTest, ARefusedRestoreLeavesNoFocus) {
    TestWin* behind = Child(root, "behind", XRect{}, kWinFocusable);
    auto* dialog = new TestWin(journal, "dialog");
    TestWin* field = Child(dialog, "field", XRect{}, kWinFocusable);
    SetFocus(behind);
    PushModal(dialog, true);
    SetFocus(field);
    field->RemoveFromParent();  // behind is offered the focus, but a modal window is open
    EXPECT_EQ(gFocusWin, nullptr);
    EXPECT_TRUE(gFocusHistory.empty());
    EXPECT_EQ(journal.Count("field unfocus"), 1);
    dialog->RemoveFromParent();
    dialog->Destroy();
}

// Only removing the focused window itself moves the focus. The panel was added with true and
// survives its removal, so the field inside it lives on and keeps the focus until the panel is
// destroyed.
TEST_F(FocusTest, RemovingAnAncestorOfTheFocusedWindowLeavesTheFocus) {
    auto* panel = new TestWin(journal, "panel");
    root->AddChild(panel, true);
    TestWin* field = Child(panel, "field", XRect{}, kWinFocusable);
    SetFocus(field);
    panel->RemoveFromParent();
    EXPECT_EQ(gFocusWin, field);
    panel->Destroy();  // now the field goes, and the focus with it
    EXPECT_EQ(gFocusWin, nullptr);
}

// Character 9 is Tab. The window that receives it moves the focus among its parent's focusable
// children in child order, here a, b, c, with the label between them skipped.
TEST_F(FocusTest, TabAndShiftTabCycleTheFocusableSiblings) {
    TestWin* a = Child(root, "a", XRect{}, kWinFocusable);
    Child(root, "label", XRect{});
    TestWin* b = Child(root, "b", XRect{}, kWinFocusable);
    TestWin* c = Child(root, "c", XRect{}, kWinFocusable);
    SetFocus(a);
    a->OnChar(9);
    EXPECT_EQ(gFocusWin, b) << "the label is no Tab stop";
    b->OnChar(9);
    c->OnChar(9);
    EXPECT_EQ(gFocusWin, a) << "wraps from the last to the first";
    // The direction depends on the state of the Shift key in the input system and not on the
    // character, which is 9 in both cases. The key is released again so that it does not affect
    // what follows.
    engine->inputSystem().keyEvent(plat::kScanRightShift, true);
    a->OnChar(9);
    EXPECT_EQ(gFocusWin, c) << "Shift+Tab goes backwards, wrapping";
    c->OnChar(9);
    EXPECT_EQ(gFocusWin, b);
    engine->inputSystem().keyEvent(plat::kScanRightShift, false);
    journal.events.clear();
    b->OnChar('x');
    EXPECT_EQ(journal.events, (std::vector<std::string>{"b char 120", "root char 120"})) << "passed up";
}

TEST_F(FocusTest, TabWithASingleFocusableChildKeepsTheFocus) {
    TestWin* only = Child(root, "only", XRect{}, kWinFocusable);
    Child(root, "label", XRect{});
    SetFocus(only);
    only->OnChar(9);
    EXPECT_EQ(gFocusWin, only);
    // Cleared because the Tab character itself was noted. The empty journal then shows that moving
    // to the same window causes no unfocus and focus pair.
    journal.events.clear();
    root->FocusNext();
    EXPECT_TRUE(journal.events.empty());
}

// With no focused child to start from, going forward begins at the first focusable child and going
// backward at the last. The focus is cleared in between, or FocusPrev would start from the first
// one.
TEST_F(FocusTest, FocusNextFromOutsideTakesTheFirstAndPrevTheLast) {
    TestWin* panel = Child(root, "panel", XRect{});
    TestWin* first = Child(panel, "first", XRect{}, kWinFocusable);
    TestWin* last = Child(panel, "last", XRect{}, kWinFocusable);
    panel->FocusNext();
    EXPECT_EQ(gFocusWin, first);
    SetFocus(nullptr);
    panel->FocusPrev();
    EXPECT_EQ(gFocusWin, last);
}

}  // namespace
