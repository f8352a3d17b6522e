#include "platform/window/message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/window/gl_driver_preload.h"
#include "platform/window/video_start.h"

namespace plat {

namespace {

// The threads of this process, as the kernel lists them.
size_t RunningThreads() {
    std::error_code ec;
    size_t n = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
        ++n;
    return n;
}

// The toolkit's box on X11 is drawn by a forked child (and without a window it first forks a
// dialog program). A child forked beside another thread inherits whatever lock that thread held
// at that moment and can hang in its first call to the display: the box is only ever shown
// while this thread is the process's only one.
bool OnlyThisThread(std::string* error) {
    if (RunningThreads() <= 1) return true;
    if (error) *error = "other threads run, and the toolkit's box would fork beside them";
    return false;
}

// Characters a line of the box holds: at the toolkit's 6 to 7 pixels a character, about 500
// pixels, which fits the smallest screen the game runs on.
constexpr size_t kBoxColumns = 72;

}  // namespace

std::string WrapMessageBoxText(const std::string& text, size_t columns) {
    if (columns == 0) return text;
    std::string out;
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        size_t at = lineStart;
        while (lineEnd - at > columns) {
            size_t cut = text.rfind(' ', at + columns);
            if (cut == std::string::npos || cut <= at) {
                out.append(text, at, columns);
                at += columns;
            } else {
                out.append(text, at, cut - at);
                at = cut + 1;
            }
            out += '\n';
        }
        out.append(text, at, lineEnd - at);
        if (lineEnd == text.size()) break;
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}

int ShowMessageBox(const std::string& text, const std::string& caption, std::string* error) {
    // Without a display server SDL would fail after a slow probe; skip it at once.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        if (error) *error = "no display";
        return -1;
    }
    // The driver's loading thread is ours to wait for.
    FinishGlDriverPreload();
    if (!OnlyThisThread(error)) return -1;
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!videoWasUp && !StartVideoOnWindowSystem(SDL_INIT_VIDEO, error)) return -1;
    // A window of a driver that draws into memory (asked for by name) is no owner the toolkit's
    // box can stand on: it would read that driver's data as its window system's and crash.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && IsMemoryOnlyVideoDriver(driver)) {
        if (error) *error = std::string("the window library draws into memory only (its ") + driver + " driver)";
        if (!videoWasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return -1;
    }
    // A hidden window of the video driver in use ties the box to that driver's own dialog: the
    // toolkit then tries no dialog program of another window system. The toolkit centres the box
    // on its owner; the owner covers the first display, so the box stands in the display's middle
    // rather than half off its top-left corner (no window manager moves it there).
    SDL_Rect area{0, 0, 1, 1};
    if (SDL_GetDisplayBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) area = {0, 0, 1, 1};
    SDL_Window* owner = SDL_CreateWindow("", area.x, area.y, area.w, area.h, SDL_WINDOW_HIDDEN);
    int result = kMessageBoxOk;
    if (!OnlyThisThread(error)) {
        result = -1;
    } else if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(),
                                        WrapMessageBoxText(text, kBoxColumns).c_str(), owner) != 0) {
        if (error) *error = SDL_GetError();
        result = -1;
    }
    if (owner) SDL_DestroyWindow(owner);
    if (!videoWasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

}  // namespace plat
