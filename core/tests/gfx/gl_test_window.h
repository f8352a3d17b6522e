#pragma once
// The OpenGL tests' window: SDL's offscreen driver (Mesa llvmpipe renders with no display), one
// window per test program, made at the first use and never closed (closing the last one would
// unload the GL driver while its allocations are still counted), and the device host that
// reports it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/tests/gfx/device_test_support.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/input/input_system.h"
#include "platform/window/main_window.h"

namespace devtest {

// The window, in the size of this request: a test drawing a larger frame than the one before it
// would otherwise read pixels the window's back buffer does not have. Null when no window can be
// made.
inline plat::MainWindow* OffscreenGlWindow(int32_t width, int32_t height) {
    static plat::InputSystem* input = new plat::InputSystem();
    static plat::MainWindow* window = [width, height] {
        // SDL's offscreen display is 1024 x 768 and clips larger frames: a frame of a larger
        // screen is drawn with SDL_VIDEODRIVER=x11 under a virtual display of that size.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        plat::MainWindow* w = plat::CreateSdlMainWindow(*input).release();
        if (!w->create("GL test", plat::WindowMode{false, width, height, 0}))
            return static_cast<plat::MainWindow*>(nullptr);
        return w;
    }();
    if (window && (window->mode().width != width || window->mode().height != height)) {
        int32_t w = 0, h = 0;
        window->setMode(plat::WindowMode{false, width, height, 0}, &w, &h);
    }
    return window;
}

// The same window with a GL system kept on it for the whole run, so that the driver stays loaded
// between the tests that make and drop their own systems on it.
inline plat::MainWindow* KeptOffscreenGlWindow(int32_t width, int32_t height) {
    static plat::MainWindow* window = [width, height] {
        plat::MainWindow* w = OffscreenGlWindow(width, height);
        if (!w) return w;
        std::string error;
        static plat::gfx::System* keep = plat::gfx::CreateGlSystem(w->nativeHandle(), &error).release();
        (void)keep;
        return w;
    }();
    return window;
}

class WindowHost : public RecordingHost {
public:
    plat::MainWindow* window = nullptr;
    bool windowExists() override { return window && window->exists(); }
    void* nativeWindow() override { return window ? window->nativeHandle() : nullptr; }
    bool clientSize(uint32_t* w, uint32_t* h) override {
        if (!windowExists()) return false;
        *w = static_cast<uint32_t>(window->mode().width);
        *h = static_cast<uint32_t>(window->mode().height);
        return true;
    }
};

// A device on OpenGL in the shared window, with the resources of the test's data folder, and the
// pixels of its back buffer.
class GlDeviceTest : public DeviceTest {
public:
    static constexpr int32_t kGlWidth = 128;
    static constexpr int32_t kGlHeight = 96;

protected:
    // The device and its resources go while the host they talk to still exists.
    void TearDown() override {
        resources.reset();
        device.reset();
    }

    // The window every test of the program draws into.
    static plat::MainWindow* Window() { return OffscreenGlWindow(kGlWidth, kGlHeight); }

    // registerMore adds the loaders the test needs beside the device's own.
    void MakeGlDevice(const std::function<void(enResourceManager&)>& registerMore = {}) {
        plat::MainWindow* window = Window();
        ASSERT_NE(window, nullptr);
        std::filesystem::create_directories(dataDir());
        files = std::make_unique<enFileSystemManager>(dataDir() + "\\*.dat", dataDir());
        resources = std::make_unique<enResourceManager>(*files);
        std::string error;
        std::unique_ptr<plat::gfx::System> gl = plat::gfx::CreateGlSystem(window->nativeHandle(), &error);
        ASSERT_NE(gl, nullptr) << error;
        glHost.window = window;
        device = std::make_unique<enDevice>(std::move(gl), &glHost, resources.get());
        RegisterDeviceResources(*resources, *device);
        if (registerMore) registerMore(*resources);
        device->init(true, kGlWidth, kGlHeight);
        ASSERT_NE(device->d3dDevice(), nullptr);
        enVideoMode mode;
        mode.width = kGlWidth;
        mode.height = kGlHeight;
        mode.bitsPerPixel = 32;
        ASSERT_EQ(device->changeVideoMode(&mode), 0);
    }

    // The back buffer's pixels, row by row, as A8R8G8B8.
    std::vector<uint32_t> ReadBack() {
        std::shared_ptr<plat::gfx::Surface> back, copy;
        EXPECT_EQ(device->getBackBuffer(&back), 0);
        EXPECT_EQ(
            device->d3dDevice()->createImageSurface(kGlWidth, kGlHeight, plat::gfx::kFmtA8R8G8B8, &copy), 0);
        EXPECT_EQ(device->d3dDevice()->copyRects(*back, {}, *copy, {}), 0);
        plat::gfx::LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        std::vector<uint32_t> pixels(static_cast<size_t>(kGlWidth) * kGlHeight);
        for (int32_t y = 0; y < kGlHeight; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * kGlWidth], locked.bits + y * locked.pitch,
                        kGlWidth * 4);
        copy->unlockRect();
        return pixels;
    }

    // The colour channels within the tolerance (alpha is not compared).
    static bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
                tolerance)
                return false;
        }
        return true;
    }

    WindowHost glHost;
};

}  // namespace devtest
