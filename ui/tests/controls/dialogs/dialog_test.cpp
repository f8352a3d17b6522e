/*
 * Tests the modal loop of a dialog: its result, focus, backdrop, lifetime and the input around its
 * opening and closing. DoModal blocks until the dialog closes, so a test sets a script first, and
 * the fixture calls it with a frame number at each pump of the null window's messages. The script
 * acts on the dialog or queues input from inside the loop, and the checks after DoModal see what
 * is left. Scripts capture locals of the test by reference, so they must not run after the test
 * body has returned.
 */
#include "ui/controls/dialogs/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/scan_codes.h"
#include "ui/controls/pictures/icon.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace {

using uitest::TestWin;
using uitest::UiFixture;

// Reports its own destruction through an optional flag, since a test can't ask a destroyed dialog
// whether it is gone. The flag must outlive the dialog.
class TestDialog : public XDialog {
public:
    explicit TestDialog(bool* freed = nullptr) : freed_(freed) { SetSize(200, 100); }
    ~TestDialog() override {
        if (freed_) *freed_ = true;
    }

private:
    bool* freed_;
};

// Dialogs run their loop on the null window; each pump of the window's messages (once a frame)
// is where the test scripts the next frame's input. A pass-through top-layer window stands in
// for the quick tools menu, which lets typed characters on to the focused window.
class DialogTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        menu = new TestWin(journal, "menu", XRect{0, 0, 0, 0});
        menu->charResult = 1;
        menu->keyResult = 1;
        gInstantMenu = menu;
        nullWindow->onPump = [this](int pump) {
            ++frames;
            // Without this limit a dialog that never closes would hang the test run. At pump 101
            // the loop is ended from outside, and TearDown turns the flag into a failure.
            if (frames > 100) {  // a loop the script failed to end
                failedToEnd = true;
                engine->exitLoop(1);
                return;
            }
            // The count is raised before the call, so the first frame a script sees is 1.
            if (script) script(frames);
        };
    }
    void TearDown() override {
        // The callback goes first because it holds this fixture and, through the script, locals
        // that no longer exist. The global menu pointer is cleared before its window is destroyed.
        nullWindow->onPump = nullptr;
        gInstantMenu = nullptr;
        menu->Destroy();
        EXPECT_FALSE(failedToEnd);
        UiFixture::TearDown();
    }

public:
    // Public because the case table's lambdas call it through a DialogTest pointer, which
    // protected access would not allow from a derived test class. The character is queued, not
    // delivered at once.
    void Type(uint32_t character) { nullWindow->queue(plat::WindowMessageType::kChar, character); }

protected:
    TestWin* menu = nullptr;
    int frames = 0;
    bool failedToEnd = false;
    std::function<void(int frame)> script;
    uitest::FakeSprites sprites;
};

// Notes every character and key press it is given; 'y' answers it.
class RecordingDialog : public XDialog {
public:
    explicit RecordingDialog(uitest::Journal& journal) : journal_(journal) { SetSize(200, 100); }
    int OnChar(uint32_t character) override {
        journal_.Add("dialog char " + std::to_string(character));
        // The result is the character's code, so 'y' ends DoModal with 121.
        if (character == 'y') {
            result = 'y';
            Close(1);
        }
        return 0;
    }
    int OnKeyDown() override {
        journal_.Add("dialog key");
        return 0;
    }

private:
    uitest::Journal& journal_;
};

// Return opens the dialog, as ending a phase brings the new phase's tip.
class OpensOnReturn : public TestWin {
public:
    OpensOnReturn(uitest::Journal& journal, XDialog* dialog)
        : TestWin(journal, "opener", XRect{0, 0, 100, 100}), dialog_(dialog) {}
    // DoModal runs inside this handler, so the handler returns after the dialog has been answered.
    // The base class notes the character first, which puts it in the journal before the dialog
    // opens.
    int OnChar(uint32_t character) override {
        TestWin::OnChar(character);
        // DoModal(true) destroys the dialog, so dialog_ must not be used again; once answer is
        // set, a later Return no longer gets here.
        if (character == 13 && answer < 0) answer = dialog_->DoModal(true);
        return 0;
    }
    int32_t answer = -1;

private:
    XDialog* dialog_;
};

// The first two cases show that result may be set before or after Close. In the others 9 means
// that the loop was still running at frame 4, so the character typed at frame 2 did not cancel it.
TEST_F(DialogTest, ResultsOfTheModalLoop) {
    const struct {
        const char* name;
        int32_t cancelKey;
        // What happens on frame 2; frame 4 closes with result 9 if nothing did.
        std::function<void(TestDialog*, DialogTest*)> act;
        int32_t expected;
    } cases[] = {
        {"a handler sets the result and closes", 27,
         [](TestDialog* d, DialogTest*) {
             d->result = 1;
             d->Close(1);
         },
         1},
        {"closing first, result after: the result is read once the loop ended", 27,
         [](TestDialog* d, DialogTest*) {
             d->Close(1);
             d->result = 2;
         },
         2},
        {"Escape with cancel key 27", 27, [](TestDialog*, DialogTest* t) { t->Type(27); }, kDialogCancelled},
        {"another character does not cancel", 27, [](TestDialog*, DialogTest* t) { t->Type('x'); }, 9},
        {"cancel key 0: nothing cancels", 0, [](TestDialog*, DialogTest* t) { t->Type(27); }, 9},
    };
    for (const auto& c : cases) {
        auto* dialog = new TestDialog();
        dialog->cancelKey = c.cancelKey;
        // The fixture's count runs on between loops, so it is reset for each case; otherwise
        // frames 2 and 4 would be missed.
        frames = 0;
        script = [&](int frame) {
            if (frame == 2) c.act(dialog, this);
            if (frame == 4) {
                dialog->result = 9;
                dialog->Close(1);
            }
        };
        // With false the dialog survives its loop, which is why its parent and alive can be read
        // below and why it needs its own Destroy.
        EXPECT_EQ(dialog->DoModal(false), c.expected) << c.name;
        EXPECT_EQ(dialog->parent, nullptr) << c.name;
        EXPECT_TRUE(gModalStack.empty()) << c.name;
        EXPECT_TRUE(dialog->alive) << c.name << ": kept without destroyAfter";
        EXPECT_EQ(engine->loopDepth(), 0);
        dialog->Destroy();
    }
}

TEST_F(DialogTest, AnotherDoModalWhileTheLoopRunsReturnsZeroAndChangesNothing) {
    auto* dialog = new TestDialog();
    // Starts at -1 so that the expected 0 can come only from the refused call.
    int32_t inner = -1;
    size_t modalsDuring = 0;
    script = [&](int frame) {
        if (frame != 2) return;
        // The call is made from within the outer loop with destroyAfter set. The stack size of 1
        // shows that no second modal was added, and the outer call still returns its own 5.
        inner = dialog->DoModal(true);  // would destroy it, were it not refused
        modalsDuring = gModalStack.size();
        dialog->result = 5;
        dialog->Close(1);
    };
    EXPECT_EQ(dialog->DoModal(false), 5);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(modalsDuring, 1u);
    EXPECT_TRUE(dialog->alive);
    dialog->Destroy();
}

TEST_F(DialogTest, ShownModallyWithTheFocusAndABackdropOnlyWithChildren) {
    auto* bare = new TestDialog();
    // The flags start at the opposite of what is expected, so a script that never ran would fail
    // the checks.
    bool sawFocus = false, sawFront = false, sawBackdrop = true;
    script = [&](int frame) {
        sawFocus = gFocusWin == bare;
        sawFront = FrontModal() == bare;
        sawBackdrop = bare->backdrop != nullptr;
        // Closing on frame 2 leaves a whole first frame in which the dialog is shown and drawn.
        if (frame == 2) bare->Close(1);
    };
    bare->DoModal(false);
    EXPECT_TRUE(sawFocus);
    EXPECT_TRUE(sawFront);
    EXPECT_FALSE(sawBackdrop) << "no children, no backdrop";
    bare->Destroy();

    // The screen is larger than the 200 x 100 dialog, so the expected draw tells a backdrop over
    // the screen from one over the dialog.
    SetScreenSize(800, 600);
    uitest::RecordingDrawTarget target(sprites);
    auto* full = new TestDialog();
    full->AddChildAt(10, 10, new XIcon("picture.dds", L"a picture"), false);
    frames = 0;
    script = [&](int frame) {
        sawBackdrop = full->backdrop != nullptr;
        if (frame == 2) full->Close(1);
    };
    full->DoModal(false);
    EXPECT_TRUE(sawBackdrop);
    EXPECT_EQ(full->backdrop, nullptr) << "released when the dialog closed";
    // An ASSERT, because the two entries are indexed next.
    ASSERT_GE(target.draws.size(), 2u);
    EXPECT_EQ(target.draws[0], "stretch 8513.dds 0,0-800,600") << "the backdrop first, over the screen";
    EXPECT_EQ(target.draws[1], "sprite picture.dds at 10,10") << "then the children";
    full->Destroy();
}

TEST_F(DialogTest, DestroyAfterEndsTheDialog) {
    bool freed = false;
    auto* dialog = new TestDialog(&freed);
    script = [&](int frame) {
        if (frame == 1) {
            dialog->result = 7;
            dialog->Close(1);
        }
    };
    // The dialog must not be touched after this line; freed lives in the test and can still be
    // read.
    EXPECT_EQ(dialog->DoModal(true), 7);
    EXPECT_TRUE(freed) << "only the result remains";
}

TEST_F(DialogTest, KeysPressedDuringTheDialogAreFlushedAtItsEnd) {
    TestWin* below = Child(root, "below", XRect{0, 0, 100, 100}, kWinFocusable);
    SetFocus(below);
    auto* dialog = new TestDialog();
    dialog->cancelKey = 27;
    script = [&](int frame) {
        if (frame == 2) {
            // The key goes down but is not released, so at the end of the dialog its press could
            // still reach the window that gets the focus back.
            engine->inputSystem().keyEvent(plat::kScanEscape, true);  // held while the dialog closes
            Type(27);
        }
    };
    EXPECT_EQ(dialog->DoModal(true), kDialogCancelled);
    EXPECT_EQ(gFocusWin, below) << "the focus went back";
    // Emptied so that the count below covers just what the next poll and key handling deliver.
    journal.events.clear();
    engine->input->keyboard.poll();
    engine->handleKeys();
    EXPECT_FALSE(engine->input->keyboard.isPressed(plat::kScanEscape));
    EXPECT_EQ(journal.Count("below key"), 0) << "the closing key is no new press below";
    // Releases the key so that it is not left held in the input system.
    engine->inputSystem().keyEvent(plat::kScanEscape, false);
}

// A single pump carries the whole test: the first Return reaches the opener, whose DoModal runs
// its own loop inside that pump.
TEST_F(DialogTest, KeysAndCharactersGivenBeforeTheDialogOpenedNeverReachIt) {
    auto* opener = new OpensOnReturn(journal, new RecordingDialog(journal));
    opener->SetFlags(kWinFocusable);
    root->AddChild(opener, false);
    SetFocus(opener);
    // Return twice in quick succession: the first one's character opens the dialog while the
    // second's, and both key presses, still wait in the window's queue and the keyboard's buffer.
    for (int i = 0; i < 2; ++i) {
        engine->inputSystem().keyEvent(plat::kScanReturn, true);
        Type(13);
        engine->inputSystem().keyEvent(plat::kScanReturn, false);
    }
    script = [&](int frame) {
        // The key goes down two frames before the character that closes the dialog, so the press
        // arrives while the dialog is still open.
        if (frame == 3) engine->inputSystem().keyEvent(plat::kScanY, true);
        if (frame == 5) Type('y');
        if (frame == 6) engine->inputSystem().keyEvent(plat::kScanY, false);
    };
    journal.events.clear();
    engine->pumpMessages();
    EXPECT_EQ(opener->answer, 'y') << "the dialog stayed open until it was answered";
    // One Return in the opener and none in the dialog show that the second was dropped, not passed
    // to either.
    EXPECT_EQ(journal.Count("opener char 13"), 1);
    EXPECT_EQ(journal.Count("dialog char 13"), 0) << "the second Return was typed before the dialog opened";
    EXPECT_EQ(journal.Count("dialog char 121"), 1);
    EXPECT_EQ(journal.Count("dialog key"), 1) << "only the key pressed while the dialog was up";
}

}  // namespace
