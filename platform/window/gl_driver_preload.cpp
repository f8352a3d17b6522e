#include "platform/window/gl_driver_preload.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <strings.h>

#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/gfx/gl/gl_driver_modules.h"

namespace plat {
namespace {

std::mutex gMutex;
// Joined at the latest when the process ends, whichever way it does.
struct Preload {
    std::thread thread;
    ~Preload() {
        if (thread.joinable()) thread.join();
    }
} gPreload;

// SDL opens its window on X11 unless told otherwise (the tests' offscreen driver, for one).
bool WindowOpensOnX11() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return !driver || !*driver || strcasecmp(driver, "x11") == 0;
}

void LoadDriver() {
    // A connection of its own: the window's is made later, by the window system.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    // The first GLX question about a screen loads the vendor library and the screen's driver.
    glXQueryExtensionsString(display, DefaultScreen(display));
    // Closing this connection must not unload what it loaded.
    gfx::PinGlDriverModules();
    XCloseDisplay(display);
}

}  // namespace

void StartGlDriverPreload() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gPreload.thread.joinable() || !WindowOpensOnX11()) return;
    gPreload.thread = std::thread(LoadDriver);
}

void FinishGlDriverPreload() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gPreload.thread.joinable()) gPreload.thread.join();
}

}  // namespace plat
