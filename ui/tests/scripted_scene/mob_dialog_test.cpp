// The scripted-scene dialog: which clicks and keys continue or skip a scene, what a skip does,
// how each kind of end leaves the camera, the cursor and the buttons, the temporary scene objects,
// and where balloons stand.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/looks/wait_cursor.h"
#include "ui/scripted_scene/ballon_box.h"
#include "ui/tests/scripted_scene/scene_dialog_fixture.h"

namespace {

using scenetest::SceneDialogFixture;

// Opens the dialog over recording fakes, feeds it clicks, keys and balloon calls, and ends the
// scene in several ways. Results are read from the instance's state, the dialog's balloons and
// buttons, the fakes' records and globals such as gMobSkip, gMobInstance and gPendingCameraKeySet.
// A scene needs gMobInstance set before it begins, which Open does, and End clears it again. The
// fixture resets these globals around a test because they outlive the dialog.
class MobDialogTest : public SceneDialogFixture {};

enum class Input { kClick, kEnter, kSpace, kEscape, kOther, kEscapeTwice };

TEST_F(MobDialogTest, InputsWaitsCameraAndModeDecideTheState) {
    struct Case {
        const char* what;
        Input input;
        float waitTime;
        bool cameraFlying;
        int32_t mode;
        int32_t state;  // the instance's state afterwards
        bool skipping;  // gMobSkip afterwards
        bool busyCursor;
    };
    // Open leaves the instance in kDelay, so a row expecting kDelay says the input changed
    // nothing, and kRun says the script was released.
    constexpr int32_t kRun = enLuaScriptInstance::kRun;
    constexpr int32_t kDelay = enLuaScriptInstance::kDelay;
    const Case cases[] = {
        {"click before the wait is over", Input::kClick, 1.5f, false, 2, kDelay, false, false},
        {"click after the wait, camera idle", Input::kClick, 0.0f, false, 2, kRun, false, false},
        {"click after the wait, camera flying", Input::kClick, 0.0f, true, 2, kDelay, false, false},
        {"Enter when ready", Input::kEnter, -0.1f, false, 2, kRun, false, false},
        {"Space when ready", Input::kSpace, 0.0f, false, 5, kRun, false, false},
        {"Space before the wait is over", Input::kSpace, 0.2f, false, 2, kDelay, false, false},
        {"another key", Input::kOther, 0.0f, false, 2, kDelay, false, false},
        {"Escape skips", Input::kEscape, 3.0f, true, 2, kRun, true, true},
        {"Escape skips in mode 0", Input::kEscape, 3.0f, false, 0, kRun, true, true},
        {"Escape in mode 1 does not skip", Input::kEscape, 3.0f, false, 1, kDelay, false, false},
        {"a double skip is one skip", Input::kEscapeTwice, 3.0f, false, 2, kRun, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The host lives as long as the fixture and SetUp does not empty its record, so calls from
        // the previous row would break the exact comparison below.
        host.calls.clear();
        XLuaMOBDialog* d = Open(c.mode);
        instance.waitTime = c.waitTime;
        camera.flying = c.cameraFlying;
        d->Tick();
        // A wait of exactly 0 or slightly below, such as -0.1, counts as over; 1.5 does not, nor
        // does 0 while the camera flies.
        EXPECT_EQ(d->IsReadyForInput(), c.waitTime <= 0.0f && !c.cameraFlying);
        switch (c.input) {
            case Input::kClick:
                d->OnLButtonDown(XPoint{300, 300});
                break;
            case Input::kEnter:
                d->OnChar(13);
                break;
            case Input::kSpace:
                d->OnChar(32);
                break;
            case Input::kEscape:
                d->OnChar(27);
                break;
            case Input::kOther:
                d->OnChar('x');
                break;
            case Input::kEscapeTwice:
                d->OnChar(27);
                d->OnChar(27);
                break;
        }
        EXPECT_EQ(instance.state, c.state);
        EXPECT_EQ(gMobSkip != 0, c.skipping);
        EXPECT_EQ(d->WasSkipped(), c.skipping);
        EXPECT_EQ(gWaitCursor != nullptr, c.busyCursor);
        if (c.skipping) {
            // A skip cuts short both things a scene waits for, the delay and the flight. In the
            // first Escape row the wait goes from 3.0 to 0 and the flying camera stops.
            EXPECT_EQ(instance.waitTime, 0.0f);
            EXPECT_FALSE(camera.flying);
            EXPECT_FALSE(d->IsReadyForInput());
            // Comparing the whole list fixes the order and shows that a second Escape does not
            // repeat the work. It has to come before End, which adds calls of its own.
            EXPECT_EQ(host.calls, (std::vector<std::string>{"briefing", "rebuild capitals", "clear models"}));
        }
        // A continued scene asks for the hover again; the next wait must run out before the next
        // click counts.
        if (c.state == kRun && !c.skipping) {
            EXPECT_EQ(host.calls.back(), "hover");
            // The first click left kRun behind, so the delay is put back by hand to make a wrongly
            // accepted second click visible. No Tick runs in between.
            instance.state = kDelay;
            d->OnLButtonDown(XPoint{1, 1});
            EXPECT_EQ(instance.state, kDelay);
        }
        d->End();
        EXPECT_EQ(gWaitCursor, nullptr);
        // Gives the next row a fresh dialog and clean globals. The closing SetUp also matters
        // after the last row, because the test framework runs TearDown once more.
        TearDown();
        SetUp();
    }
}

TEST_F(MobDialogTest, BeginTurnsTheHudOffRemovesSceneObjectsAndFocuses) {
    const float from[3] = {0, 0, 0};
    // Begin clears the ids from 70000 to 70099. Both ends of the range and their outer neighbours
    // are placed beforehand, so 69999 and 70100 must be all that is left.
    for (int32_t id : {69999, 70000, 70042, 70099, 70100})
        screen.AddSceneEffect(id, 383, from, from, 1, 1.0f);
    XLuaMOBDialog* d = Open(2);
    EXPECT_EQ(screen.objects, (std::vector<int32_t>{69999, 70100}));
    EXPECT_EQ(engine->settings.drawHitpoints, 0);
    EXPECT_EQ(engine->settings.drawFireArrows, 0);
    EXPECT_EQ(d->GetWidth(), 800);
    EXPECT_EQ(d->GetHeight(), 600);
    EXPECT_EQ(camera.stops, 1);
    EXPECT_EQ(gMobDialog, d);
    EXPECT_EQ(GetScriptedSceneDialog(), d);
    EXPECT_FALSE(d->GetButtons()->parent);
}

TEST_F(MobDialogTest, SkippedEndPutsTheCameraAtThePendingKeyAndRestoresEverything) {
    XLuaMOBDialog* d = Open(2);
    d->ShowBalloonAtScreen(1, 43, 0, 500, 500, "mob_a");
    const float from[3] = {0, 0, 0};
    screen.AddSceneEffect(70003, 383, from, from, 1, 1.0f);
    d->OnChar(27);
    float key[16];
    // Each element holds its own index, so a shifted or partly copied matrix shows: element 12
    // must arrive as 12.
    for (int i = 0; i < 16; ++i) key[i] = static_cast<float>(i);
    // During a skip the flight is not started; its key is kept as pending, and End then sets the
    // camera to it in one step.
    _FlyCamera(key);
    EXPECT_TRUE(camera.flights.empty());
    ASSERT_EQ(gPendingCameraKeySet, 1);

    d->End();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(d->Balloons().empty());
    EXPECT_TRUE(screen.objects.empty());
    EXPECT_EQ(camera.matrixSets, 1);
    EXPECT_EQ(camera.matrix[12], 12.0f);
    EXPECT_EQ(gPendingCameraKeySet, 0);
    EXPECT_EQ(gMobInstance, nullptr);
    EXPECT_EQ(gWaitCursor, nullptr);
    EXPECT_EQ(gMobSkip, 0);  // later events present and wait again
    EXPECT_TRUE(d->WasSkipped());
    // Escape has already recorded three calls, so just the last three belong to End.
    const std::vector<std::string> tail(host.calls.end() - 3, host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"capitals", "unit views", "owners 1"}));
}

TEST_F(MobDialogTest, UnskippedEndLeavesTheCameraWhereItIs) {
    XLuaMOBDialog* d = Open(2);
    // The flag is raised without a skip: End must drop it and still leave the camera matrix alone,
    // or the stale key could reach a later scene.
    gPendingCameraKeySet = 1;
    d->End();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(camera.matrixSets, 0);
    EXPECT_EQ(gPendingCameraKeySet, 0);
    EXPECT_EQ(gMobInstance, nullptr);
}

TEST_F(MobDialogTest, ModeZeroOffersSkipThenRepeatOrPlay) {
    XLuaMOBDialog* d = Open(0);
    ASSERT_TRUE(d->GetButtons()->parent);
    ASSERT_EQ(d->GetButtons()->GetButtonCount(), 1);
    // The block stands 5 pixels from the right edge, above the screen's foot.
    EXPECT_EQ(d->GetButtons()->rect.right, 800 - 5);
    EXPECT_EQ(d->GetButtons()->rect.bottom, 600 - 23);

    // In mode 0 End releases the instance but keeps the dialog on show, with two buttons in place
    // of one. Play or Repeat closes it.
    d->End();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(gMobInstance, nullptr);
    ASSERT_EQ(d->GetButtons()->GetButtonCount(), 2);
    d->Play();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(d->GetButtons()->GetButtonCount(), 0);
    EXPECT_EQ(gRestartScenarioRequested, 0);

    // Reused for the next scene, which the player repeats.
    gMobInstance = &instance;
    // End cleared gMobInstance and Play took the dialog off the desktop, so both are set up again
    // around Begin. Of the two choices, Repeat alone requests the restart.
    d->Begin(0);
    gDesktop->AddChild(d, true);
    d->End();
    d->Repeat();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(gRestartScenarioRequested, 1);
}

TEST_F(MobDialogTest, GameModeFlagKeepsTheSkipButtonOff) {
    // Bit 8 has to be set before Open, as that is when the dialog decides on the button. Mode 0
    // without it shows one.
    host.modeFlags = 1u << 8;
    XLuaMOBDialog* d = Open(0);
    EXPECT_FALSE(d->GetButtons()->parent);
}

TEST_F(MobDialogTest, BalloonsStandAboveTheirAnchor) {
    XLuaMOBDialog* d = Open(2);
    // 500/500 of 800 x 600, style 0: centred on (400, 300), bottom 20 above it.
    d->ShowBalloonAtScreen(1, 43, 0, 500, 500, "mob_a");
    // Hex (4, 6) lies at world (40, 0, 30), on the screen at (140, 230).
    d->ShowBalloonAtHex(2, 43, 1, 4, 6, "mob_b");
    // Styles 1 and 2 share the hex and meet at x 140: the first starts there and the second ends
    // there, both with their bottom at 210.
    d->ShowBalloonAtHex(3, 43, 2, 4, 6, "mob_c");
    ASSERT_EQ(d->Balloons().size(), 3u);
    const XRect a = d->Balloons()[0].balloon->rect;
    EXPECT_EQ(a.left, 400 - 160);
    EXPECT_EQ(a.bottom, 300 - 20);
    const XRect b = d->Balloons()[1].balloon->rect;
    EXPECT_EQ(b.left, 140);
    EXPECT_EQ(b.bottom, 230 - 20);
    const XRect c = d->Balloons()[2].balloon->rect;
    EXPECT_EQ(c.right, 140);
    EXPECT_EQ(c.bottom, 230 - 20);
    EXPECT_EQ(d->Balloons()[0].balloon->GetText(), L"mob_a");

    // Balloons are found by key, not by position: key 2 is entry 1, which moves to (144, 430). The
    // unknown key 99 below must be ignored.
    d->AdjustBalloon(2);
    EXPECT_EQ(d->Balloons()[1].balloon->rect.left, 144);
    EXPECT_EQ(d->Balloons()[1].balloon->rect.top, 600 - 170);
    d->AdjustBalloon(99);

    // Extreme thousandths stay in range of the arithmetic.
    d->ShowBalloonAtScreen(4, 43, 0, 2147483647, -2147483647, "far");
    // 2147483647 times a width of 800 does not fit in 32 bits, yet the balloon must still be
    // added.
    EXPECT_EQ(d->Balloons().size(), 4u);
}

TEST_F(MobDialogTest, HidingAKeyRemovesOneBalloonPerCall) {
    XLuaMOBDialog* d = Open(2);
    d->ShowBalloonAtScreen(7, 43, 0, 100, 100, "first");
    d->ShowBalloonAtScreen(8, 43, 0, 200, 200, "other");
    d->ShowBalloonAtScreen(7, 43, 0, 300, 300, "second");
    const size_t children = d->children.size();
    // Keys may repeat, and the oldest match goes first. The count runs 3, 2, 1 and stays at 1 on
    // the third call, while the child windows shrink by two in step.
    d->HideBalloon(7);
    ASSERT_EQ(d->Balloons().size(), 2u);
    EXPECT_EQ(d->Balloons()[1].balloon->GetText(), L"second");
    d->HideBalloon(7);
    EXPECT_EQ(d->Balloons().size(), 1u);
    d->HideBalloon(7);
    EXPECT_EQ(d->Balloons().size(), 1u);
    EXPECT_EQ(d->children.size(), children - 2);
}

TEST_F(MobDialogTest, SceneEndingWithoutFinishStillEnds) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    XLuaMOBDialog* d = Open(2);
    d->OnChar(27);
    // Stands for a script that stops after a skip without finishing its scene. The busy cursor,
    // the skip flag and the hidden hitpoints must be undone here too, with one log line to tell of
    // it.
    EndUnfinishedScene();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(gMobInstance, nullptr);
    EXPECT_EQ(gWaitCursor, nullptr);
    EXPECT_EQ(gMobSkip, 0);
    EXPECT_EQ(engine->settings.drawHitpoints, 1);
    EXPECT_EQ(log.Count("ended without _FinishMOB"), 1);
}

}  // namespace
