#include <gtest/gtest.h>

#include "ui/tests/ui_test_support.h"
#include "ui/window_tree_host.h"

namespace {

using uitest::TestWin;
using uitest::UiFixture;

class ModalStackTest : public UiFixture {};

TEST_F(ModalStackTest, PushModalShowsTheWindowAndTheHoverWindowLeaves) {
    auto* first = new TestWin(journal, "first");
    auto* second = new TestWin(journal, "second");
    Child(root, "hovered", XRect{0, 0, 100, 100});
    Mouse(10, 10);
    PushModal(first, true);
    EXPECT_EQ(journal.Count("hovered leave"), 0) << "no other modal window was open";
    PushModal(second, true);
    EXPECT_EQ(journal.Count("hovered leave"), 1);
    EXPECT_EQ(journal.Count("second show"), 1);
    EXPECT_EQ(FrontModal(), second);
    CloseAllModals();
    first->Destroy();
    second->Destroy();
}

// At shutdown a box left open without a loop (pushed over a screen, its owner the stack) goes
// with the desktop, before the device it draws with; a kept one is only let go.
TEST_F(ModalStackTest, DestroyingTheDesktopTakesTheBoxesLeftOpen) {
    auto* box = new TestWin(journal, "box");
    auto* kept = new TestWin(journal, "kept");
    PushModal(kept, true);
    PushModal(box, false);
    DestroyDesktop();
    EXPECT_TRUE(gModalStack.empty());
    EXPECT_EQ(journal.Count("box freed"), 1);
    EXPECT_EQ(journal.Count("kept freed"), 0);
    kept->Destroy();
    EXPECT_EQ(journal.Count("kept freed"), 1);
}

TEST_F(ModalStackTest, CloseAllModalsEndsEachLoopOnceAndRemovesTheRest) {
    auto* looping = new TestWin(journal, "looping");
    auto* plain = new TestWin(journal, "plain");
    int loopReturned = 0;
    int closeAllCalls = 0;
    PushModal(looping, true);
    looping->onTick = [&] {
        if (!looping->inModalLoop || closeAllCalls) return;
        PushModal(plain, true);  // a dialog without a loop above the looping one
        ++closeAllCalls;
        CloseAllModals();
    };
    RunModalLoop(looping);
    ++loopReturned;
    EXPECT_EQ(loopReturned, 1);
    EXPECT_EQ(closeAllCalls, 1);
    EXPECT_TRUE(gModalStack.empty());
    EXPECT_EQ(plain->parent, nullptr);
    EXPECT_EQ(engine->loopDepth(), 0);
    looping->Destroy();
    plain->Destroy();
}

TEST_F(ModalStackTest, NestedDialogsEndInnermostFirstAndAQuitEndsAll) {
    auto* outer = new TestWin(journal, "outer");
    auto* inner = new TestWin(journal, "inner");
    std::vector<std::string> order;
    int outerTicks = 0;
    // Every live window ticks in every loop's frames; each dialog acts only in its own loop.
    outer->onTick = [&] {
        if (engine->loopDepth() != 1) return;
        if (++outerTicks == 1) {
            PushModal(inner, true);
            RunModalLoop(inner);
            order.push_back("inner ended");
            inner->RemoveFromParent();
        } else if (outerTicks == 3) {
            outer->Close(1);
        }
    };
    int innerTicks = 0;
    inner->onTick = [&] {
        if (engine->loopDepth() == 2 && ++innerTicks == 2) inner->Close(1);
    };
    PushModal(outer, true);
    RunModalLoop(outer);
    order.push_back("outer ended");
    EXPECT_EQ(order, (std::vector<std::string>{"inner ended", "outer ended"}));
    EXPECT_EQ(outerTicks, 3) << "the outer loop went on after the inner one";
    outer->RemoveFromParent();

    // A quit inside the inner loop ends both at once.
    outerTicks = 0;
    innerTicks = 0;
    order.clear();
    inner->onTick = [&] {
        if (engine->loopDepth() == 2 && ++innerTicks == 2) nullWindow->queue(plat::WindowMessageType::kClose);
    };
    PushModal(outer, true);
    RunModalLoop(outer);
    order.push_back("outer ended");
    EXPECT_EQ(order, (std::vector<std::string>{"inner ended", "outer ended"}));
    EXPECT_EQ(outerTicks, 1) << "no frame of the outer loop after the quit";
    EXPECT_TRUE(engine->quitRequested());
    outer->RemoveFromParent();
    outer->Destroy();
    inner->Destroy();
}

TEST_F(ModalStackTest, AWindowClosedFromInsideANestedLoopEndsItsOwnLoopNotTheNestedOne) {
    // A window that waits in its own loop without being the front (a main menu waiting for its
    // slide) ticks on while another window's dialog runs nested inside that loop; closing the
    // waiting window then must not end the dialog's loop.
    auto* waiting = new TestWin(journal, "waiting");
    auto* dialog = new TestWin(journal, "dialog");
    std::vector<std::string> order;
    int waitingTicks = 0;
    int dialogFrames = 0;
    int waitingFramesAfterDialog = 0;
    waiting->onTick = [&] {
        ++waitingTicks;
        if (engine->loopDepth() == 1) {
            if (waitingTicks == 1) {
                PushModal(dialog, true);
                RunModalLoop(dialog);
                order.push_back("dialog ended");
                dialog->RemoveFromParent();
            } else {
                ++waitingFramesAfterDialog;
                if (waitingFramesAfterDialog > 5) engine->exitLoop(1);  // a failed test ends here
            }
        } else if (waitingTicks == 3) {
            waiting->Close(1);
        }
    };
    dialog->onTick = [&] {
        if (engine->loopDepth() == 2 && ++dialogFrames == 6) dialog->Close(1);
    };
    RunModalLoop(waiting);
    order.push_back("waiting ended");
    EXPECT_EQ(order, (std::vector<std::string>{"dialog ended", "waiting ended"}));
    EXPECT_EQ(dialogFrames, 6) << "the dialog's loop ran until the dialog itself closed";
    EXPECT_EQ(waitingFramesAfterDialog, 0) << "the waiting window's loop ended as the dialog returned";
    EXPECT_EQ(engine->loopDepth(), 0);
    EXPECT_EQ(waiting->modalLoopLevel, 0);
    waiting->Destroy();
    dialog->Destroy();
}

TEST_F(ModalStackTest, OverlaysKeepTheirFlagAsGiven) {
    auto* tip = new TestWin(journal, "tip");
    AddOverlay(tip, true);
    EXPECT_EQ(tip->destroyOnRemove, 1);
    EXPECT_EQ(journal.Count("tip show"), 0) << "no OnShow for overlays";
    tip->RemoveFromParent();  // destroys it
    EXPECT_EQ(journal.Count("tip freed"), 1);
}

}  // namespace
