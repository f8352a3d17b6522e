// The six invisible waits on the display-less engine: each ends on its own condition while frames
// go on, on a fake clock; the animation wait gives the scripts their states back however it ends.
#include <gtest/gtest.h>

#include "core/base/engine_time.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/waits/invisible_animation_dialog.h"
#include "ingame/view/room/invisible_camera_dialog.h"
#include "ingame/waits/invisible_delay_dialog.h"
#include "ingame/waits/invisible_sound_dialog.h"
#include "ingame/waits/invisible_wait_end_event_mob_dialog.h"
#include "ingame/invisible_wait_key_dialog.h"
#include "ingame/waits/scene_waits.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/scenario/scenario_events.h"
#include "ui/modal_stack.h"

namespace {

using ingametest::ScreenFixture;

// A wait blocks inside DoModal, so the tests act from script, which is handed the frame number,
// and afterwards read from frames how long the wait lasted.
class WaitDialogsTest : public ScreenFixture {
public:
    void TearDown() override {
        // The pending list is global and holds raw pointers, so each instance leaves it before it
        // is deleted. One that a test has already taken out is no problem: the erased range is
        // then empty.
        for (enLuaScriptInstance* instance : queued) {
            auto& list = GetPendingScriptHandlers();
            list.erase(std::remove(list.begin(), list.end(), instance), list.end());
            delete instance;
        }
        ScreenFixture::TearDown();
    }
    // The fixture owns the instance through queued. A test may take it off the pending list but
    // must not delete it, as TearDown does that.
    enLuaScriptInstance* Queue(int32_t eventNumber, int32_t state) {
        auto* instance = new enLuaScriptInstance(eventNumber);
        instance->state = state;
        GetPendingScriptHandlers().push_back(instance);
        queued.push_back(instance);
        return instance;
    }
    // The character goes through the window's message queue, so it arrives when messages are next
    // handled and not during this call.
    void Type(uint32_t c) { nullWindow->queue(plat::WindowMessageType::kChar, c); }
    void PressKey(uint8_t code) { engine->input->keyboard.state[code] |= plat::kKeyDownBit; }

    std::vector<enLuaScriptInstance*> queued;
};

TEST_F(WaitDialogsTest, TheKeyWaitEndsAtTenSecondsAndOnlyEnterMakesItTrue) {
    // Ten seconds at 0.5 a frame are 20 frames; the limits 19 and 21 leave one frame of slack on
    // either side.
    gFrameTime = 0.5f;
    // Ten seconds of half-second frames.
    int framesWaited = 0;
    script = [&](int) { ++framesWaited; };
    EXPECT_FALSE(WaitForKeyPress());
    EXPECT_GE(framesWaited, 19);
    EXPECT_LE(framesWaited, 21);
    EXPECT_EQ(front.calls, (std::vector<std::string>{"tools hidden", "tools back"}));

    const struct {
        const char* name;
        std::function<void(WaitDialogsTest*)> act;
        bool enter;
    } cases[] = {
        {"the Enter character", [](WaitDialogsTest* t) { t->Type(13); }, true},
        {"another character", [](WaitDialogsTest* t) { t->Type('a'); }, false},
        {"a click", [](WaitDialogsTest* t) { FrontModal()->OnLButtonDown(XPoint{5, 5}); }, false},
        {"a key alone", [](WaitDialogsTest* t) { FrontModal()->OnKeyDown(); }, false},
        // The key-down of Enter comes first; its character arrives in the same frame's messages.
        {"Enter's key-down, then its character",
         [](WaitDialogsTest* t) {
             // If the key-down ended the wait at once, the character would come too late and the
             // result would be false. The expected true pins down that the wait lets the character
             // of the same frame count.
             FrontModal()->OnKeyDown();
             t->Type(13);
         },
         true},
    };
    // At 0.01 a frame the time limit lies about 1000 frames away, so an end within 10 frames can
    // only come from the action at frame 3.
    gFrameTime = 0.01f;
    for (const auto& c : cases) {
        front.calls.clear();
        script = [&](int frame) {
            if (frame == 3) c.act(this);
        };
        frames = 0;
        EXPECT_EQ(WaitForKeyPress(), c.enter) << c.name;
        EXPECT_LT(frames, 10) << c.name;
        EXPECT_EQ(front.calls, (std::vector<std::string>{"tools hidden", "tools back"})) << c.name;
    }
}

TEST_F(WaitDialogsTest, ADelayOfZeroEndsAtItsFirstTickAndLongerOnesOnTheClock) {
    // The script leaves the clock alone, so a delay of zero has to end without any time passing.
    script = [](int) {};
    (new XInvisibleDelayDialog(0))->DoModal(true);
    EXPECT_LE(frames, 2);
    frames = 0;
    // Each frame adds 100 ms, so 1000 ms take ten frames, with one more allowed for the first or
    // last tick.
    script = [&](int) { clock.Advance(100); };
    (new XInvisibleDelayDialog(1000))->DoModal(true);
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 11);
    // Across the counter's wrap.
    clock.Set(0xFFFFFF00u);
    // The clock starts 256 ms before its 32-bit wrap, so the third step of 100 passes zero. The
    // 500 ms must still take five steps, which fails if the wait compares absolute times instead
    // of the unsigned difference.
    frames = 0;
    (new XInvisibleDelayDialog(500))->DoModal(true);
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 6);
}

TEST_F(WaitDialogsTest, TheSoundWaitEndsWhenItsSoundIsNoLongerQueued) {
    script = [](int) {};
    (new XInvisibleSoundDialog(600))->DoModal(true);
    EXPECT_LE(frames, 2) << "a sound that is not queued ends the wait at once";
    sounds.playing = {600};
    frames = 0;
    script = [&](int frame) {
        if (frame == 5) sounds.playing.clear();
    };
    (new XInvisibleSoundDialog(600))->DoModal(true);
    EXPECT_GE(frames, 5);
    sounds.playing = {600};
    sounds.controller = false;
    // Sound 600 is listed as playing again and the script still in force clears it only at frame
    // 5, so an end within 2 frames comes from the missing controller alone.
    frames = 0;
    (new XInvisibleSoundDialog(600))->DoModal(true);
    EXPECT_LE(frames, 2) << "no sound controller: nothing to wait for";
}

TEST_F(WaitDialogsTest, TheCameraWaitEndsWithTheFlightAndSwallowsKeys) {
    view.flying = true;
    script = [&](int frame) {
        if (frame == 2) {
            // The dialog reports the key as handled; the empty view.input after the wait shows
            // that it was not passed on to the view.
            EXPECT_EQ(FrontModal()->OnKeyDown(), 1);
        }
        if (frame == 4) view.flying = false;
    };
    (new XInvisibleCameraDialog())->DoModal(true);
    EXPECT_GE(frames, 4);
    EXPECT_TRUE(view.input.empty());
}

TEST_F(WaitDialogsTest, TheEndEventWaitWaitsForHandlersOfItsKind) {
    // The region handler stays pending during the whole first wait, which shows that handlers of
    // another kind do not prolong it.
    enLuaScriptInstance* endTurn = Queue(kEventEndTurn, enLuaScriptInstance::kRun);
    Queue(kEventRegion, enLuaScriptInstance::kRun);
    script = [&](int frame) {
        if (frame == 4) {
            auto& list = GetPendingScriptHandlers();
            list.erase(std::remove(list.begin(), list.end(), endTurn), list.end());
        }
    };
    auto* dialog = new XInvisibleWaitEndEventMobDialog(kEventEndTurn);
    EXPECT_EQ(dialog->GetName(), "XInvisibleWaitEndEventMobDialog");
    dialog->DoModal(true);
    EXPECT_GE(frames, 4);
    // Kind 17 waits for any handler at all.
    frames = 0;
    // Only the region handler is still pending at this point, and the wait lasts until it goes
    // too. The loop also meets the end-turn handler removed earlier, which changes nothing.
    script = [&](int frame) {
        if (frame == 3) {
            for (enLuaScriptInstance* instance : queued) {
                auto& list = GetPendingScriptHandlers();
                list.erase(std::remove(list.begin(), list.end(), instance), list.end());
            }
        }
    };
    (new XInvisibleWaitEndEventMobDialog(XInvisibleWaitEndEventMobDialog::kAnyEvent))->DoModal(true);
    EXPECT_GE(frames, 3);
}

TEST_F(WaitDialogsTest, TheAnimationWaitHoldsTheScriptsAndGivesTheirStatesBackOnEveryEnding) {
    const struct {
        const char* name;
        std::function<void(XInvisibleAnimationDialog*, WaitDialogsTest*)> end;
        // Only the cancel key shows in the result: even Close(1) from outside gives 0.
        int32_t result;
    } cases[] = {
        {"the animation ends", [](XInvisibleAnimationDialog*, WaitDialogsTest* t) { t->view.animating = false; }, 0},
        {"the cancel key", [](XInvisibleAnimationDialog*, WaitDialogsTest* t) { t->Type(27); }, kDialogCancelled},
        {"closed from outside", [](XInvisibleAnimationDialog* d, WaitDialogsTest*) { d->Close(1); }, 0},
        {"all modals closed", [](XInvisibleAnimationDialog*, WaitDialogsTest*) { CloseAllModals(); }, 0},
    };
    for (const auto& c : cases) {
        // The two handlers start in different states, so giving both the same fixed state back
        // would fail the checks below.
        enLuaScriptInstance* running = Queue(kEventRegion, enLuaScriptInstance::kRun);
        enLuaScriptInstance* sequence = Queue(kEventEndPhase, enLuaScriptInstance::kSequence);
        view.animating = true;
        // The constructor already puts the handlers on hold, before DoModal is called; the checks
        // that follow depend on this.
        auto* dialog = new XInvisibleAnimationDialog();
        dialog->cancelKey = 27;
        EXPECT_EQ(running->state, enLuaScriptInstance::kDelay) << c.name;
        EXPECT_EQ(sequence->state, enLuaScriptInstance::kDelay) << c.name;
        frames = 0;
        script = [&](int frame) {
            if (frame == 3) c.end(dialog, this);
        };
        EXPECT_EQ(dialog->DoModal(true), c.result) << c.name;
        EXPECT_EQ(running->state, enLuaScriptInstance::kRun) << c.name;
        EXPECT_EQ(sequence->state, enLuaScriptInstance::kSequence) << c.name;
        EXPECT_EQ(view.animatingAsked.back(), 24) << c.name;
    }
}

TEST_F(WaitDialogsTest, TheAnimationWaitDestroyedUnshownGivesTheStatesBackToo) {
    enLuaScriptInstance* running = Queue(kEventRegion, enLuaScriptInstance::kRun);
    auto* dialog = new XInvisibleAnimationDialog();
    EXPECT_EQ(running->state, enLuaScriptInstance::kDelay);
    enLuaScriptInstance* later = Queue(kEventRegion, enLuaScriptInstance::kSequence);
    // DoModal never ran, so no ending could restore the states; destroying the dialog has to do
    // it.
    dialog->Destroy();
    EXPECT_EQ(running->state, enLuaScriptInstance::kRun);
    EXPECT_EQ(later->state, enLuaScriptInstance::kSequence) << "queued after the wait began: never held";
}

TEST_F(WaitDialogsTest, OnlyScriptedSceneWaitsLeaveTheScreenIdleForAScene) {
    // Off the tree, so that its tick leaves the queued instances alone.
    auto* screen = new ingametest::RecordingScreen();
    screen->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
    // True with no dialog open at all: the call answers whether the screen is free for a scene,
    // not whether a dialog exists.
    EXPECT_TRUE(screen->SceneWaits().IsMobWaitDialogOpen());
    // Both start at the opposite of the expected value, so the test also fails if the script never
    // reaches the frames that set them.
    bool duringMobWait = false, duringOther = true;
    script = [&](int frame) {
        if (frame == 2) duringMobWait = screen->SceneWaits().IsMobWaitDialogOpen();
        // The camera wait runs its own loop inside this call, and frame 5 comes while it is on
        // top. Clearing the list afterwards lets the outer wait end; the fixture still owns the
        // instance.
        if (frame == 3) {
            // Another modal wait on top (as a tip would be).
            view.flying = true;
            (new XInvisibleCameraDialog())->DoModal(true);
            GetPendingScriptHandlers().clear();
        }
        if (frame == 5) {
            duringOther = screen->SceneWaits().IsMobWaitDialogOpen();
            view.flying = false;
        }
    };
    Queue(kEventEndTurn, enLuaScriptInstance::kRun);
    (new XInvisibleWaitEndEventMobDialog(kEventEndTurn))->DoModal(true);
    EXPECT_TRUE(duringMobWait);
    EXPECT_FALSE(duringOther);
    // From here no dialog is open, and each condition is tried by itself: an animation, a camera
    // state other than 0, then a posted script event. Each of the first two is undone before the
    // next is set.
    view.animating = true;
    EXPECT_FALSE(screen->SceneWaits().IsMobWaitDialogOpen());
    EXPECT_EQ(view.animatingAsked.back(), 7);
    view.animating = false;
    screen->Pipeline().SetCameraState(2);
    EXPECT_FALSE(screen->SceneWaits().IsMobWaitDialogOpen());
    screen->Pipeline().SetCameraState(0);
    screen->Pipeline().PostScriptEvent(XScriptEvent{});
    EXPECT_FALSE(screen->SceneWaits().IsMobWaitDialogOpen());
    XGameMain::CloseCurrent();
    screen->Destroy();
}

}  // namespace
