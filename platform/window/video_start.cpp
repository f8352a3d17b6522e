/*
 * Starts SDL's video and then checks which driver SDL picked, because a successful start alone
 * does not prove that a window can be seen. StartVideoOnWindowSystem compares the driver with the
 * memory-only names and with the driver hint, and takes the start back when the driver is
 * memory-only and was not requested. DisplayName serves only the error text.
 */
#include "platform/window/video_start.h"

#include <SDL.h>
#include <strings.h>

#include <cstdlib>
#include <sstream>

namespace plat {
namespace {

std::string DisplayName() {
    const char* x11 = std::getenv("DISPLAY");
    if (x11 && *x11) return x11;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) return wayland;
    return {};
}

}  // namespace

bool IsMemoryOnlyVideoDriver(const std::string& driver) {
    for (const char* name : {"offscreen", "dummy", "evdev"})
        if (strcasecmp(driver.c_str(), name) == 0) return true;
    return false;
}

// Names are not trimmed: "x11,,dummy" matches dummy, but "x11, dummy" does not, as the second name
// keeps its space. An empty driver matches nothing.
bool VideoDriverRequested(const char* requested, const std::string& driver) {
    if (!requested) return false;
    std::istringstream list(requested);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty() && strcasecmp(name.c_str(), driver.c_str()) == 0) return true;
    return false;
}

bool StartVideoOnWindowSystem(uint32_t sdlFlags, std::string* error) {
    if (SDL_InitSubSystem(sdlFlags) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    if (!IsMemoryOnlyVideoDriver(driver) || VideoDriverRequested(SDL_GetHint(SDL_HINT_VIDEODRIVER), driver))
        return true;
    // SDL counts subsystem starts, so the same flags go back here to balance the start above.
    SDL_QuitSubSystem(sdlFlags);
    if (error) {
        const std::string display = DisplayName();
        *error = display.empty() ? "no display is set (DISPLAY is empty)"
                                 : "the display \"" + display + "\" cannot be reached";
    }
    return false;
}

}  // namespace plat
