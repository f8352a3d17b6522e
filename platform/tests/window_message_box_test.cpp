// The toolkit's message box is drawn by a forked child on X11. Beside another thread that child
// could inherit a held lock and hang: with a second thread running, the box is refused at once
// with the reason, and the caller says it another way. Where no window system can be reached the
// box is refused with the reason too, never drawn on a window that lives only in memory.
#include "platform/window/message_box.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "platform/tests/env_setting.h"

TEST(MessageBoxTest, NoBoxIsForkedBesideAnotherThread) {
    // A display name that no server answers: a box that got past the thread test would fail
    // differently instead of waiting for a click.
    EnvSetting display("DISPLAY", ":4711");
    std::promise<void> release;
    std::thread other([done = release.get_future()]() mutable { done.wait(); });
    std::string why;
    const int result = plat::ShowMessageBox("text", "Warning", &why);
    release.set_value();
    other.join();
    EXPECT_EQ(result, -1);
    EXPECT_NE(why.find("threads"), std::string::npos) << why;
}

TEST(MessageBoxTest, LongLinesAreWrappedForTheBox) {
    struct Case {
        const char* text;
        size_t columns;
        const char* wrapped;
    };
    const Case cases[] = {
        {"", 10, ""},
        {"short", 10, "short"},
        {"exactly 10", 10, "exactly 10"},
        {"one two three four", 10, "one two\nthree four"},
        // The text's own breaks stay; each line is wrapped on its own.
        {"a b\n\none two three four", 10, "a b\n\none two\nthree four"},
        {"trailing\n", 10, "trailing\n"},
        // A word longer than a line (a path) is cut.
        {"/a/very/long/path/name is bad", 10, "/a/very/lo\nng/path/na\nme is bad"},
        {"x /a/very/long/path", 10, "x\n/a/very/lo\nng/path"},
        {"no change", 0, "no change"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::WrapMessageBoxText(c.text, c.columns), c.wrapped) << c.text;
    }
}

// A display that no server answers makes the window library fall back to drawing into memory; its
// X11 box then read that driver's missing display data and crashed the game at start-up. Asked
// for by name or not, such a driver gets no box: the caller hears why.
TEST(MessageBoxTest, NoBoxWhereNoWindowSystemAnswers) {
    struct Case {
        const char* videoDriver;
        const char* reason;
    };
    const Case cases[] = {
        {nullptr, "the display \":4711\" cannot be reached"},
        {"offscreen", "draws into memory only (its offscreen driver)"},
    };
    EnvSetting display("DISPLAY", ":4711");
    EnvSetting wayland("WAYLAND_DISPLAY", nullptr);
    for (const Case& c : cases) {
        EnvSetting driver("SDL_VIDEODRIVER", c.videoDriver);
        std::string why;
        EXPECT_EQ(plat::ShowMessageBox("text", "Warning", &why), -1) << (c.videoDriver ? c.videoDriver : "any");
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}
