#include "platform/window/message_box.h"

#include <SDL.h>

#include <cstdlib>

namespace plat {

int ShowMessageBox(const std::string& text, const std::string& caption, std::string* error) {
    // Without a display server SDL would fail after a slow probe; skip it at once.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        if (error) *error = "no display";
        return -1;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), nullptr) != 0) {
        if (error) *error = SDL_GetError();
        return -1;
    }
    return kMessageBoxOk;
}

}  // namespace plat
