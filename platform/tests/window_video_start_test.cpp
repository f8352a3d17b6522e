// Where the display cannot be reached the window library would quietly draw into memory: the
// game then ran with a window nobody saw (and, holding the single-copy lock, refused every later
// start). The main window does not open there and says why; a memory driver asked for by name
// (the tests' offscreen runs) still opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/input/input_system.h"
#include "platform/tests/env_setting.h"
#include "platform/window/main_window.h"
#include "platform/window/video_start.h"

namespace {

TEST(VideoStartTest, TheMainWindowOpensOnlyWhereItCanBeSeen) {
    // Where it does not open, the reason: ours names the display, the library's own is kept.
    struct Case {
        const char* videoDriver;
        bool opens;
        const char* reason;
    };
    const Case cases[] = {
        {nullptr, false, "the display \":4711\" cannot be reached"},
        {"x11", false, "x11"},
        {"offscreen", true, ""},
        {"x11,offscreen", true, ""},
    };
    EnvSetting display("DISPLAY", ":4711");
    EnvSetting wayland("WAYLAND_DISPLAY", nullptr);
    for (const Case& c : cases) {
        EnvSetting driver("SDL_VIDEODRIVER", c.videoDriver);
        plat::InputSystem input;
        std::unique_ptr<plat::MainWindow> window = plat::CreateSdlMainWindow(input);
        const bool opened = window->create("video start test", plat::WindowMode{false, 64, 64, 0});
        EXPECT_EQ(opened, c.opens) << (c.videoDriver ? c.videoDriver : "any") << ": " << window->lastError();
        if (!c.opens) {
            EXPECT_NE(window->lastError().find(c.reason), std::string::npos) << window->lastError();
        }
        window->destroy();
    }
}

TEST(VideoStartTest, DriversThatDrawIntoMemoryAndTheirRequest) {
    EXPECT_TRUE(plat::IsMemoryOnlyVideoDriver("offscreen"));
    EXPECT_TRUE(plat::IsMemoryOnlyVideoDriver("Dummy"));
    EXPECT_FALSE(plat::IsMemoryOnlyVideoDriver("x11"));
    EXPECT_FALSE(plat::IsMemoryOnlyVideoDriver("wayland"));
    struct Case {
        const char* requested;
        bool names;
    };
    const Case cases[] = {
        {nullptr, false},     {"", false},          {"x11", false},        {"offscreen", true},
        {"OFFSCREEN", true},  {"x11,offscreen", true}, {"offscreen2", false}, {",offscreen,", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::VideoDriverRequested(c.requested, "offscreen"), c.names) << (c.requested ? c.requested : "null");
}

}  // namespace
