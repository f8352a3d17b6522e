/*
 * Drives the null window as an engine loop would and checks what comes back: messages are queued
 * or scripted, then peekMessage is called until it returns false. The window built with an
 * InputSystem also shows that delivered activation messages change the foreground state. The last
 * test makes calls on the window and reads their effects back from its public fields.
 */
#include "platform/window/null_main_window.h"

#include <gtest/gtest.h>

#include "platform/input/input_system.h"

namespace {

TEST(NullWindowTest, QuitComesAfterTheQueuedMessages) {
    plat::NullMainWindow window;
    // Without this, create would put an activation message in front of the queued ones and the
    // exact list below would not match.
    window.startsWithFocus = false;
    ASSERT_TRUE(window.create("t", plat::WindowMode{}));
    window.queue(plat::WindowMessageType::kChar, 'x');
    window.postQuit();
    window.queue(plat::WindowMessageType::kSize);
    std::vector<plat::WindowMessageType> seen;
    plat::WindowMessage m;
    while (window.peekMessage(&m)) seen.push_back(m.type);
    EXPECT_EQ(seen, (std::vector<plat::WindowMessageType>{plat::WindowMessageType::kChar,
                                                          plat::WindowMessageType::kSize,
                                                          plat::WindowMessageType::kQuit}));
    EXPECT_FALSE(window.peekMessage(&m)) << "the quit message is delivered once";
}

TEST(NullWindowTest, EachPumpStartsWithItsScript) {
    plat::InputSystem input;
    plat::NullMainWindow window(&input);
    std::vector<int> pumps;
    // The hook captures locals by reference, so it may only run while this test's frame lives.
    window.onPump = [&](int pump) {
        pumps.push_back(pump);
        if (pump == 2) window.queue(plat::WindowMessageType::kActivate, 0);
    };
    ASSERT_TRUE(window.create("t", plat::WindowMode{}));
    EXPECT_TRUE(input.foreground()) << "a new window has the focus";
    plat::WindowMessage m;
    int messages = 0;
    // Each inner loop ends on an empty queue, so three rounds make three pumps: the first yields
    // the activation from create, the second the scripted deactivation, the third nothing, which
    // gives two messages.
    for (int i = 0; i < 3; ++i)
        while (window.peekMessage(&m)) ++messages;
    EXPECT_EQ(pumps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(messages, 2) << "the first activation and the scripted one";
    EXPECT_FALSE(input.foreground()) << "delivered deactivation takes the foreground";
}

TEST(NullWindowTest, RecordsWhatTheEngineAsks) {
    plat::NullMainWindow window;
    window.failCreate = true;
    EXPECT_FALSE(window.create("t", plat::WindowMode{}));
    EXPECT_FALSE(window.lastError().empty());
    window.failCreate = false;
    ASSERT_TRUE(window.create("Quorvath", plat::WindowMode{}));
    int32_t w = 0, h = 0;
    EXPECT_TRUE(window.setMode(plat::WindowMode{true, 1280, 1024, 60}, &w, &h));
    EXPECT_EQ(w, 1280);
    EXPECT_TRUE(window.mode().fullScreen);
    window.presentClear(0xFF000000);
    window.setCursorPosition(3, 4);
    window.setClipboardText(L"copy");
    EXPECT_EQ(window.clipboardText(), L"copy");
    std::wstring read;
    EXPECT_TRUE(window.readClipboardText(&read));
    EXPECT_EQ(read, L"copy");
    window.clipboardLocked = true;
    // A value of its own, so that a refused read which still cleared or overwrote the string would
    // show.
    read = L"kept";
    EXPECT_FALSE(window.readClipboardText(&read)) << "a locked clipboard cannot be read";
    EXPECT_EQ(read, L"kept");
    EXPECT_EQ(window.clipboardReads, 2);
    EXPECT_EQ(window.presents.size(), 1u);
    EXPECT_EQ(window.cursorX, 3);
    EXPECT_EQ(window.title, "Quorvath");
}

}  // namespace
