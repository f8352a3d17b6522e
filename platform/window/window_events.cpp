/*
 * Waits for SDL events and reads the display's current mode; a null window skips SDL in both
 * functions.
 */
#include "platform/window/window_events.h"

#include <SDL.h>

#include "platform/sys/clock.h"

namespace plat {

bool WaitForWindowEvent(void* window, uint32_t ms) {
    if (!window) {
        SleepMs(ms);
        return false;
    }
    // A null event pointer leaves the pending event in SDL's queue for a later poll.
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)) == 1;
}

int32_t DisplayRefreshRate(void* window) {
    if (!window) return 0;
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window));
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace plat
