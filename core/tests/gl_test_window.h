#pragma once
// The OpenGL tests' window: SDL's offscreen driver (Mesa llvmpipe renders with no display), one
// window per test program, made at the first use and never closed (closing the last one would
// unload the GL driver while its allocations are still counted), and the device host that
// reports it.
#include <cstdint>
#include <cstdlib>

#include "core/tests/device_test_support.h"
#include "platform/input/input_system.h"
#include "platform/window/main_window.h"

namespace devtest {

// The window in the size of its first request; null when no window can be made.
inline plat::MainWindow* OffscreenGlWindow(int32_t width, int32_t height) {
    static plat::InputSystem* input = new plat::InputSystem();
    static plat::MainWindow* window = [width, height] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        plat::MainWindow* w = plat::CreateSdlMainWindow(*input).release();
        if (!w->create("GL test", plat::WindowMode{false, width, height, 0}))
            return static_cast<plat::MainWindow*>(nullptr);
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

}  // namespace devtest
