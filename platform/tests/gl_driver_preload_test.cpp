// The GL driver's early start, in a window of a virtual display (the suite runs under one, with
// SDL on X11): the driver is in before any window exists, and the window made afterwards draws
// and presents with it; where the window will not open on X11 nothing is loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/input/input_system.h"
#include "platform/window/gl_driver_preload.h"
#include "platform/window/main_window.h"

namespace {

using namespace plat::gfx;

// Whether a module whose path holds `part` is mapped into this process.
bool Mapped(const char* part) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find('/') != std::string::npos && line.find(part) != std::string::npos) return true;
    return false;
}

bool DriverMapped() {
    return Mapped("libGLX_mesa") && (Mapped("_dri.so") || Mapped("libgallium"));
}

TEST(GlDriverPreloadOnVirtualDisplay, TheDriverIsInBeforeTheWindowThatThenDrawsWithIt) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the suite runs under a virtual display";
    ASSERT_FALSE(DriverMapped()) << "nothing of the driver is in before its early start";
    plat::StartGlDriverPreload();
    plat::FinishGlDriverPreload();
    EXPECT_TRUE(DriverMapped());

    plat::InputSystem input;
    std::unique_ptr<plat::MainWindow> window = plat::CreateSdlMainWindow(input, true);
    ASSERT_TRUE(window->create("driver preload test", plat::WindowMode{false, 64, 64, 0})) << window->lastError();
    std::string error;
    std::unique_ptr<System> system = CreateGlSystem(window->nativeHandle(), &error);
    ASSERT_NE(system, nullptr) << error;
    PresentParameters pp;
    pp.backBufferWidth = pp.backBufferHeight = 64;
    pp.backBufferFormat = kFmtX8R8G8B8;
    pp.backBufferCount = 1;
    pp.windowed = true;
    std::unique_ptr<Device> device;
    ASSERT_EQ(system->createDevice(0, kDevTypeHal, window->nativeHandle(), kCreateHardwareVertexProcessing, pp,
                                   &device),
              kOk);
    ASSERT_EQ(device->clear(kClearTarget, 0xFF20C040u, 1.0f, 0), kOk);
    ASSERT_EQ(device->present(), kOk);
    // The picture shown is the one drawn.
    std::shared_ptr<Surface> shown;
    ASSERT_EQ(device->createImageSurface(64, 64, kFmtA8R8G8B8, &shown), kOk);
    ASSERT_EQ(device->frontBuffer(*shown), kOk);
    LockedRect locked;
    ASSERT_EQ(shown->lockRect(&locked, nullptr, kLockReadOnly), kOk);
    uint32_t pixel = 0;
    std::memcpy(&pixel, locked.bits + 32 * locked.pitch + 32 * 4, 4);
    shown->unlockRect();
    EXPECT_EQ(pixel & 0x00FFFFFFu, 0x0020C040u);
    device.reset();
    system.reset();
    window->destroy();
}

// Each case in a fresh process of its own, where nothing of the driver was loaded before.
TEST(GlDriverPreloadOnVirtualDisplay, NothingLoadsWhereTheWindowWillNotOpenOnX11) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto loadsWith = [](const char* videoDriver, bool display) {
        if (videoDriver) setenv("SDL_VIDEODRIVER", videoDriver, 1);
        if (!display) unsetenv("DISPLAY");
        plat::StartGlDriverPreload();
        plat::FinishGlDriverPreload();
        std::exit(DriverMapped() ? 1 : 0);
    };
    EXPECT_EXIT(loadsWith("offscreen", true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(loadsWith(nullptr, false), ::testing::ExitedWithCode(0), "");
    // The check itself sees a load where one happens.
    EXPECT_EXIT(loadsWith("x11", true), ::testing::ExitedWithCode(1), "");
}

}  // namespace
