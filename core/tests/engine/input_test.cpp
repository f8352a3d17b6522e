/*
 * Feeds events into the platform's input system and checks what each poll of the engine's keyboard
 * and mouse makes of them. Key and button events wait in a buffer and reach the state one a poll,
 * so a press and release between two frames are both seen; motion and wheel are read at a poll
 * that takes no button event. Other cases cover focus lost and regained, a flush, and the cursor
 * position, which follows clamped motion on a full screen and the system's cursor in a window. The
 * order of events, polls and resets decides each result.
 */
#include "core/engine/input.h"

#include <gtest/gtest.h>

#include "platform/input/scan_codes.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In front before init, since events sent while the window is in the background are not
        // collected.
        system.setForeground(true);
        ASSERT_TRUE(input.init(&system));
    }
    void Poll() {
        input.keyboard.poll();
        input.mouse.poll();
    }

    // Declared before input, which is given its address: members are destroyed in reverse order,
    // so the system outlives its user.
    plat::InputSystem system;
    enInput input;
};

TEST_F(InputTest, TwoKeysInOneFrameArriveOnTwoFrames) {
    system.keyEvent(plat::kScanA, true);
    system.keyEvent(plat::kScanS, true);
    Poll();
    EXPECT_EQ(input.keyboard.firstPressed(), plat::kScanA);
    EXPECT_FALSE(input.keyboard.isDown(plat::kScanS));
    Poll();
    EXPECT_EQ(input.keyboard.firstPressed(), plat::kScanS) << "A is held, S newly pressed";
    EXPECT_TRUE(input.keyboard.isDown(plat::kScanA));
    EXPECT_FALSE(input.keyboard.isPressed(plat::kScanA));
    Poll();
    EXPECT_EQ(input.keyboard.firstPressed(), -1) << "held keys are pressed once";
    EXPECT_TRUE(input.keyboard.isDown(plat::kScanS));
}

TEST_F(InputTest, KeyPressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    system.keyEvent(plat::kScanReturn, true);
    system.keyEvent(plat::kScanReturn, false);
    Poll();
    EXPECT_TRUE(input.keyboard.isPressed(plat::kScanReturn));
    Poll();
    EXPECT_FALSE(input.keyboard.isDown(plat::kScanReturn));
    EXPECT_TRUE(input.keyboard.wasDown(plat::kScanReturn));
}

TEST_F(InputTest, MouseButtonPressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    system.mouseButtonEvent(0, true);
    system.mouseButtonEvent(0, false);
    // The right button's press queues behind both left events although it is another button, so it
    // takes the third poll to show.
    system.mouseButtonEvent(1, true);
    Poll();
    EXPECT_TRUE(input.mouse.isPressed(kMouseLeft));
    EXPECT_FALSE(input.mouse.isDown(kMouseRight));
    Poll();
    EXPECT_TRUE(input.mouse.isReleased(kMouseLeft));
    Poll();
    EXPECT_TRUE(input.mouse.isPressed(kMouseRight));
    Poll();
    EXPECT_TRUE(input.mouse.isDown(kMouseRight));
    EXPECT_FALSE(input.mouse.isPressed(kMouseRight));
}

TEST_F(InputTest, MotionAndWheelAreTheImmediateStateOfFramesWithoutButtonEvents) {
    system.mouseMotion(5, -3);
    system.mouseWheel(plat::kWheelDelta);
    Poll();
    EXPECT_EQ(input.mouse.x, 5);
    EXPECT_EQ(input.mouse.y, -3);
    EXPECT_EQ(input.mouse.z, 120);
    EXPECT_TRUE(input.mouse.wheelMoved());

    // A frame that takes a button event reports no motion; the wheel is not repeated, and the
    // motion of that frame arrives with the next.
    system.mouseMotion(2, 2);
    system.mouseButtonEvent(2, true);
    Poll();
    EXPECT_TRUE(input.mouse.isPressed(kMouseMiddle));
    EXPECT_FALSE(input.mouse.wheelMoved());
    EXPECT_EQ(input.mouse.x, 0);
    Poll();
    EXPECT_EQ(input.mouse.x, 2);
    EXPECT_EQ(input.mouse.y, 2);
    Poll();
    EXPECT_EQ(input.mouse.x, 0);
    EXPECT_FALSE(input.mouse.wheelMoved());
}

TEST_F(InputTest, ThePlayerActsWhileAKeyOrButtonIsHeldOrTheMouseMoves) {
    // What comes in before a frame's poll, and whether that frame counts as the player acting.
    struct Step {
        const char* what;
        void (*input)(plat::InputSystem&);
        bool acting;
    };
    // The rows are one running sequence on the same devices: the held and let-go rows rest on a
    // press in a row above, so a row cannot be moved or dropped alone.
    const Step steps[] = {
        {"nothing", [](plat::InputSystem&) {}, false},
        {"a key pressed", [](plat::InputSystem& s) { s.keyEvent(plat::kScanPageUp, true); }, true},
        {"the key held", [](plat::InputSystem&) {}, true},
        {"the key let go", [](plat::InputSystem& s) { s.keyEvent(plat::kScanPageUp, false); }, false},
        {"a motion", [](plat::InputSystem& s) { s.mouseMotion(0, 4); }, true},
        {"still again", [](plat::InputSystem&) {}, false},
        {"the wheel", [](plat::InputSystem& s) { s.mouseWheel(-plat::kWheelDelta); }, true},
        {"a button pressed", [](plat::InputSystem& s) { s.mouseButtonEvent(1, true); }, true},
        {"the button held", [](plat::InputSystem&) {}, true},
        {"the button let go", [](plat::InputSystem& s) { s.mouseButtonEvent(1, false); }, false},
        {"the cursor moved", [](plat::InputSystem& s) { s.cursorMoved(300, 200); }, true},
        {"the cursor still", [](plat::InputSystem&) {}, false},
    };
    for (const Step& step : steps) {
        step.input(system);
        Poll();
        // The system's cursor position reaches the mouse through this call, so the two cursor rows
        // depend on it.
        input.refreshCursor();
        EXPECT_EQ(input.playerActing(), step.acting) << step.what;
    }
}

TEST_F(InputTest, ReactivationLeavesNoStaleKeyDown) {
    system.keyEvent(plat::kScanW, true);
    Poll();
    ASSERT_TRUE(input.keyboard.isDown(plat::kScanW));
    // The window loses the foreground; W is released elsewhere, so no release event arrives.
    system.setForeground(false);
    input.setActive(false, true);
    input.reset();
    Poll();
    EXPECT_FALSE(input.keyboard.isDown(plat::kScanW)) << "a lost device clears its state";
    system.keyEvent(plat::kScanW, false);  // not collected while unacquired
    system.keyEvent(plat::kScanE, true);

    // W's release and E's press both came while the window was in the background. Neither was
    // collected, so after reactivation the state has to start empty, with W not held and E not
    // pressed.
    system.setForeground(true);
    input.setActive(true, true);
    input.reset();
    Poll();
    EXPECT_EQ(input.keyboard.firstPressed(), -1);
    // An int counts the codes, since a uint8_t would wrap from 255 to 0 and never reach 256.
    for (int code = 0; code < 256; ++code)
        EXPECT_FALSE(input.keyboard.isDown(static_cast<uint8_t>(code))) << code;
}

TEST_F(InputTest, LostDeviceIsReacquiredOnTheNextPoll) {
    system.setForeground(false);
    system.setForeground(true);           // focus came back without an activation message
    system.keyEvent(plat::kScanQ, true);  // lost: the device was not acquired
    // This poll takes the device back but yields no key: the Q sent before it is gone, and the
    // next Q is the first to be seen.
    Poll();
    EXPECT_FALSE(input.keyboard.isDown(plat::kScanQ));
    system.keyEvent(plat::kScanQ, true);
    Poll();
    EXPECT_TRUE(input.keyboard.isPressed(plat::kScanQ));
}

TEST_F(InputTest, FlushForgetsBufferedAndCurrentKeys) {
    system.keyEvent(plat::kScanA, true);
    Poll();
    system.keyEvent(plat::kScanB, true);
    // A has reached the state and B still waits in the buffer, so the flush has to clear both
    // places.
    input.reset();
    Poll();
    EXPECT_FALSE(input.keyboard.isDown(plat::kScanA));
    EXPECT_FALSE(input.keyboard.isDown(plat::kScanB));
}

TEST_F(InputTest, FullScreenPositionStaysOnTheScreen) {
    input.mouse.clampToScreen = true;
    input.mouse.screenWidth = 800;
    input.mouse.screenHeight = 600;
    input.mouse.posX = 790;
    input.mouse.posY = 5;
    system.mouseMotion(50, -20);
    Poll();
    // 790 + 50 = 840 is cut to 800 and 5 - 20 = -15 to 0, which leaves motions of 10 and -5. The
    // width itself, 800, is a permitted position.
    EXPECT_EQ(input.mouse.posX, 800);
    EXPECT_EQ(input.mouse.posY, 0);
    EXPECT_EQ(input.mouse.x, 10) << "motion corrected by what was cut off";
    EXPECT_EQ(input.mouse.y, -5);
}

TEST_F(InputTest, WindowedCursorComesFromTheSystem) {
    system.cursorMoved(123, 45);
    input.mouse.posX = 7;
    input.mouse.posY = 8;
    input.refreshCursor();
    EXPECT_EQ(input.mouse.posX, 123);
    EXPECT_EQ(input.mouse.posY, 45);
    EXPECT_EQ(input.mouse.prevPosX, 7);
    EXPECT_EQ(input.mouse.prevPosY, 8);
}

TEST_F(InputTest, AsyncStateFollowsThePhysicalKeys) {
    system.keyEvent(plat::kScanLeftShift, true);
    // Reads the system's key past the buffer, so the press shows here while the polled state below
    // still lacks it.
    EXPECT_TRUE(input.asyncKeyDown(plat::kScanLeftShift)) << "before any poll";
    EXPECT_FALSE(input.keyboard.isDown(plat::kScanLeftShift));
    system.keyEvent(plat::kScanLeftShift, false);
    EXPECT_FALSE(input.asyncKeyDown(plat::kScanLeftShift));
}

}  // namespace
