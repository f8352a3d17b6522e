/*
 * Feeds key, mouse and focus events into an input system by hand and checks what its devices hand
 * out. Events reach a device's buffer only while it is acquired, which needs the foreground, and
 * are then read in order of arrival. Mouse motion is gathered in a state instead, and the
 * asynchronous key table and the cursor position work without any acquired device.
 */
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

#include "platform/input/scan_codes.h"

namespace {

TEST(InputSystemTest, DevicesCollectOnlyWhileAcquiredInTheForeground) {
    plat::InputSystem input;
    plat::BufferedInputDevice& keyboard = input.keyboard();
    keyboard.setBufferSize(8);
    EXPECT_FALSE(keyboard.acquire()) << "a background window cannot acquire";
    input.keyEvent(plat::kScanA, true);
    plat::InputEvent event;
    // A device that is not acquired reports kLost rather than kEmpty, so a caller can tell that it
    // has to acquire again from there being no input.
    EXPECT_EQ(keyboard.read(&event), plat::InputRead::kLost);

    input.setForeground(true);
    ASSERT_TRUE(keyboard.acquire());
    EXPECT_EQ(keyboard.read(&event), plat::InputRead::kEmpty) << "the earlier press was not collected";
    input.keyEvent(plat::kScanA, true);
    input.keyEvent(plat::kScanA, false);
    ASSERT_EQ(keyboard.read(&event), plat::InputRead::kEvent);
    EXPECT_EQ(event.offset, plat::kScanA);
    // A press carries the down bit and a release carries zero; both have the key's scan code as
    // offset.
    EXPECT_EQ(event.data, plat::kKeyDownBit);
    ASSERT_EQ(keyboard.read(&event), plat::InputRead::kEvent);
    EXPECT_EQ(event.data, 0u);

    input.keyEvent(plat::kScanB, true);
    input.setForeground(false);
    EXPECT_FALSE(keyboard.isAcquired()) << "losing the foreground unacquires";
    EXPECT_EQ(keyboard.read(&event), plat::InputRead::kLost);
    input.setForeground(true);
    // Losing the foreground dropped the acquisition, so the device is acquired anew before it is
    // read; the press of B from before must not turn up.
    keyboard.acquire();
    EXPECT_EQ(keyboard.read(&event), plat::InputRead::kEmpty) << "unacquiring empties the buffer";
}

TEST(InputSystemTest, AFullBufferDropsItsOldestEvents) {
    plat::InputSystem input;
    input.setForeground(true);
    plat::BufferedInputDevice& keyboard = input.keyboard();
    keyboard.setBufferSize(3);
    keyboard.acquire();
    for (uint8_t code : {plat::kScan1, plat::kScan2, plat::kScan3, plat::kScan4, plat::kScan5})
        input.keyEvent(code, true);
    // Five presses into three places lose two, and the count tells the reader that something is
    // missing.
    EXPECT_EQ(keyboard.overflowCount(), 2u);
    plat::InputEvent event;
    std::vector<uint32_t> codes;
    while (keyboard.read(&event) == plat::InputRead::kEvent) codes.push_back(event.offset);
    EXPECT_EQ(codes, (std::vector<uint32_t>{plat::kScan3, plat::kScan4, plat::kScan5}));
}

TEST(InputSystemTest, MouseBuffersButtonsAndGathersMotion) {
    plat::InputSystem input;
    input.setForeground(true);
    plat::MouseDevice& mouse = input.mouse();
    mouse.setBufferSize(200);
    mouse.acquire();
    input.mouseMotion(3, 4);
    input.mouseWheel(-plat::kWheelDelta);
    input.mouseButtonEvent(3, true);
    input.mouseButtonEvent(7, true);  // no such button
    input.mouseMotion(-1, 1);

    plat::InputEvent event;
    // The motion and the wheel turn came first, yet the first event read is the button: neither of
    // them takes a place in the buffer, and nor does the unknown button 7.
    ASSERT_EQ(mouse.read(&event), plat::InputRead::kEvent);
    EXPECT_EQ(event.offset, plat::kMouseOffsetButton0 + 3);
    EXPECT_EQ(mouse.read(&event), plat::InputRead::kEmpty) << "motion never enters the buffer";

    plat::MouseState state;
    ASSERT_EQ(mouse.getState(&state), plat::InputRead::kEvent);
    // The sum of both motions: 3 - 1 = 2 across and 4 + 1 = 5 down.
    EXPECT_EQ(state.x, 2);
    EXPECT_EQ(state.y, 5);
    EXPECT_EQ(state.z, -120);
    EXPECT_EQ(state.buttons[3], plat::kKeyDownBit);
    // Reading the state clears the motion, so a caller gets the movement since its last read;
    // buttons are levels and stay until released.
    ASSERT_EQ(mouse.getState(&state), plat::InputRead::kEvent);
    EXPECT_EQ(state.x, 0) << "read motion is gone";
    EXPECT_EQ(state.buttons[3], plat::kKeyDownBit) << "buttons stay";

    input.setForeground(false);
    EXPECT_EQ(mouse.getState(&state), plat::InputRead::kLost);
}

TEST(InputSystemTest, AsyncKeysAndCursorFollowTheSystem) {
    plat::InputSystem input;
    input.keyEvent(plat::kScanRightShift, true);
    EXPECT_TRUE(input.asyncKeyDown(plat::kScanRightShift)) << "even with no device acquired";
    input.clearAsyncKeys();
    EXPECT_FALSE(input.asyncKeyDown(plat::kScanRightShift));
    input.keyEvent(0, true);  // a key without a code of ours
    EXPECT_FALSE(input.asyncKeyDown(0));
    // A negative position is kept as it is, not clamped to zero.
    input.cursorMoved(-5, 700);
    int32_t x = 0, y = 0;
    input.cursorPosition(&x, &y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 700);
}

}  // namespace
