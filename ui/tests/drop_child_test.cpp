/*
 * Checks that DropChild clears the caller's pointer before it destroys the window, and that
 * nothing in the UI still refers to the window afterwards. A watching window keeps a reference to
 * the pointer that holds it and writes to the journal what it finds there when its destruction
 * begins. The main test repeats this for the different ways a window can be held, and a second one
 * covers null pointers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/drop_child.h"
#include "ui/tests/ui_test_support.h"

namespace {

using qrvtest::Journal;
using uitest::TestWin;
using uitest::UiFixture;

// Notes whether the member that held it was already cleared when its destruction began.
class WatchedWin : public TestWin {
public:
    // Takes the holding pointer by reference, not by value, so that Destroy sees what it contains
    // at that moment. The pointer variable must therefore outlive the window.
    WatchedWin(Journal& journal, WatchedWin*& member) : TestWin(journal, "watched"), notes_(journal), member_(member) {}
    void Destroy() override {
        // The flag keeps the note to the first call, so that the counts in the test stay at one
        // even if Destroy is entered again.
        if (!noted_) notes_.Add(member_ ? "destroyed while held" : "destroyed after the member let go");
        noted_ = true;
        TestWin::Destroy();
    }

private:
    Journal& notes_;
    WatchedWin*& member_;
    bool noted_ = false;
};

// How the window is held when it is dropped.
enum class Held { kTreeOwnedChild, kKeptChild, kNeverAdded, kKeptOverlay, kKeptModal };

struct Case {
    const char* label;
    Held held;
};

class DropChildTest : public UiFixture {};

TEST_F(DropChildTest, TheMemberIsClearedFirstAndTheWindowLeavesTheTreeAndIsFreed) {
    const Case cases[] = {
        {"a child the tree owns", Held::kTreeOwnedChild},
        {"a child its creator kept alive", Held::kKeptChild},
        {"a window never added", Held::kNeverAdded},
        {"a kept overlay", Held::kKeptOverlay},
        {"a kept modal window", Held::kKeptModal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        journal.events.clear();
        WatchedWin* member = nullptr;
        // The pointer is still null while the constructor runs. That does no harm, since the
        // window just binds to the variable and reads it later in Destroy.
        member = new WatchedWin(journal, member);
        // A second copy of the address, used for comparisons after the drop. The id is saved as
        // well because the window itself can no longer be asked for it.
        WatchedWin* const win = member;
        const int32_t id = win->id;
        switch (c.held) {
            case Held::kTreeOwnedChild: root->AddChild(win, false); break;
            case Held::kKeptChild: root->AddChild(win, true); break;
            case Held::kNeverAdded: break;
            case Held::kKeptOverlay: AddOverlay(win, false); break;
            case Held::kKeptModal: PushModal(win, true); break;
        }
        // Asking for the focus adds one more place that may refer to the window and has to let go
        // of it.
        SetFocus(win);

        DropChild(member);

        EXPECT_EQ(member, nullptr);
        EXPECT_EQ(journal.Count("destroyed after the member let go"), 1);
        EXPECT_EQ(journal.Count("destroyed while held"), 0);
        EXPECT_EQ(journal.Count("watched freed"), 1) << "destroyed, every reference given back";
        // Nothing points at it any more (under asan a stale pointer would be read below).
        EXPECT_TRUE(std::find(root->children.begin(), root->children.end(), win) == root->children.end());
        EXPECT_EQ(FindWindowById(id), nullptr);
        EXPECT_TRUE(gOverlays.empty());
        EXPECT_TRUE(gModalStack.empty());
        EXPECT_NE(gFocusWin, win);
    }
}

// Covers both a derived and a base pointer type, as well as RemoveAndDestroy called directly. The
// empty journal and root show that a null pointer causes no side effects.
TEST_F(DropChildTest, ANullMemberIsLeftAlone) {
    TestWin* typed = nullptr;
    XWin* plain = nullptr;
    DropChild(typed);
    DropChild(plain);
    RemoveAndDestroy(nullptr);
    EXPECT_EQ(typed, nullptr);
    EXPECT_EQ(plain, nullptr);
    EXPECT_TRUE(journal.events.empty());
    EXPECT_TRUE(root->children.empty());
}

}  // namespace
