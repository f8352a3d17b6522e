#pragma once
// The drawing system on OpenGL 4.5 (compatibility profile, Mesa) in the main window made by SDL.
// One adapter whose modes are the display's; the device draws every frame into a framebuffer
// object that plays the back buffer (rows top-down, depth 0..1, as the engine's conventions want)
// and presents it flipped into the window.
#include <memory>
#include <string>

#include "platform/gfx/gfx_device.h"

namespace plat::gfx {

// window: the SDL_Window of the main window (MainWindow::nativeHandle). A window made without
// OpenGL gets it here. Null with a reason when no 4.5 compatibility context can be made.
std::unique_ptr<System> CreateGlSystem(void* window, std::string* error);

}  // namespace plat::gfx
