// The main window on SDL2; its events are translated as the queue is pumped.
#include <SDL.h>

#include "platform/input/input_system.h"
#include "platform/window/gl_driver_preload.h"
#include "platform/window/main_window.h"
#include "platform/window/sdl_message_queue.h"
#include "platform/window/video_start.h"

namespace plat {
namespace {

// A non-null window_ means that create() succeeded and that its hold on SDL's video and event
// subsystems is still to be given back. destroy() does both together, so it may be called
// repeatedly and again by the destructor.
class SdlMainWindow : public MainWindow {
public:
    SdlMainWindow(InputSystem& input, bool forOpenGl) : input_(input), messages_(input), forOpenGl_(forOpenGl) {}
    ~SdlMainWindow() override { destroy(); }

    bool create(const std::string& title, const WindowMode& mode) override {
        // A second call keeps the window as it is, ignoring the new title and mode. SDL counts
        // subsystem starts, and destroy() gives back only one.
        if (window_) return true;
        // The engine minimises its full-screen window itself when it loses activation.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // The plain colour shown before a graphics device exists needs no GL behind the
        // window's surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!StartVideoOnWindowSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS, &lastError_)) {
            // The failure path waits for the driver's loading thread too, so create() returns with
            // it finished either way.
            FinishGlDriverPreload();
            return false;
        }
        // The driver started early is in before the window's own GL start runs (the video
        // system's start above uses no GL).
        FinishGlDriverPreload();
        // Made for OpenGL at once where the device draws with it: a window without it is made again
        // by the drawing system, and the driver is loaded twice on the way.
        if (forOpenGl_)
            window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.width,
                                       mode.height, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
        // Also reached when the OpenGL window was refused: a plain window is still better than
        // none.
        if (!window_)
            window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.width,
                                       mode.height, SDL_WINDOW_SHOWN);
        if (!window_) {
            lastError_ = SDL_GetError();
            // destroy() returns early while window_ is null, so the subsystems have to be given
            // back here.
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
        // The window was made windowed, and mode_ says so until setMode() has measured the real
        // result. A refused full-screen switch does not fail create(): the window stays usable and
        // lastError_ keeps the reason.
        mode_ = WindowMode{false, mode.width, mode.height, mode.refreshRate};
        SDL_StartTextInput();
        if (mode.fullScreen) setMode(mode, nullptr, nullptr);
        // A window that starts with the focus gets no focus event for it.
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) {
            input_.setForeground(true);
            // Pushed straight into the queue, this is delivered before the events SDL still holds
            // are translated, so the engine handles its activation ahead of any early input.
            queue(WindowMessageType::kActivate, 1);
        }
        return true;
    }

    void destroy() override {
        // Keeps SDL_QuitSubSystem paired with a successful create(). A quit posted earlier is not
        // cleared here, and peekMessage() still delivers it without a window.
        if (!window_) return;
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        messages_.clear();
    }

    bool exists() const override { return window_ != nullptr; }

    // Applies the mode, then reports what SDL really gave. The size in *width and *height can
    // differ from the one asked for, so callers should use those values; without a window they are
    // left untouched.
    bool setMode(const WindowMode& mode, int32_t* width, int32_t* height) override {
        if (!window_) return false;
        bool ok = true;
        if (mode.fullScreen) {
            SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, mode.width, mode.height, mode.refreshRate,
                                   nullptr};
            SDL_DisplayMode closest;
            const int display = displayIndex();
            int w = mode.width, h = mode.height;
            // SDL picks the closest mode that is at least as large as the one wanted: 800x600 on a
            // display whose next mode up is 1024x768 makes w and h 1024 and 768. When no mode is
            // large enough it returns null, and the requested size is kept.
            if (SDL_GetClosestDisplayMode(display, &wanted, &closest) && closest.w > 0 && closest.h > 0) {
                SDL_SetWindowDisplayMode(window_, &closest);
                w = closest.w;
                h = closest.h;
            }
            // The window covers the display in the mode's size even where no window manager makes
            // it full screen (it would stay where the windowed one was, at its size).
            if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) {
                SDL_Rect bounds;
                if (SDL_GetDisplayBounds(display, &bounds) == 0)
                    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            }
            SDL_SetWindowSize(window_, w, h);
            // A real mode switch is tried first; if it is refused, the window covers the desktop
            // at its present resolution. Only when both fail is the call a failure.
            if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0 &&
                SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                lastError_ = SDL_GetError();
                ok = false;
            }
        } else {
            // Full screen is left first, so that the size and centring below act on an ordinary
            // window.
            if (SDL_SetWindowFullscreen(window_, 0) != 0) {
                lastError_ = SDL_GetError();
                ok = false;
            }
            SDL_SetWindowSize(window_, mode.width, mode.height);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        int w = mode.width;
        int h = mode.height;
        // Read back even after a failure, so mode_ describes the window as it stands. The desktop
        // variant's flag includes the SDL_WINDOW_FULLSCREEN bit, so the test below holds for both
        // kinds of full screen. The refresh rate stays the requested one.
        SDL_GetWindowSize(window_, &w, &h);
        mode_ = mode;
        mode_.fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        mode_.width = w;
        mode_.height = h;
        if (width) *width = w;
        if (height) *height = h;
        return ok;
    }

    WindowMode mode() const override { return mode_; }

    std::vector<DisplayMode> displayModes() override {
        std::vector<DisplayMode> modes;
        const int display = displayIndex();
        const int count = SDL_GetNumDisplayModes(display);
        // An error gives a negative count, which skips the loop and returns an empty list. A size
        // can appear more than once, with different refresh rates.
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) == 0) modes.push_back({m.w, m.h, m.refresh_rate});
        }
        return modes;
    }

    void show(ShowCommand command) override {
        if (!window_) return;
        if (command == ShowCommand::kMinimize) {
            SDL_MinimizeWindow(window_);
        } else {
            SDL_ShowWindow(window_);
            // Showing a window does not bring it back from the minimised state, so that is undone
            // separately.
            if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
        }
    }

    void flash() override {
        if (window_) SDL_FlashWindow(window_, SDL_FLASH_BRIEFLY);
    }

    bool minimized() const override { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

    bool peekMessage(WindowMessage* out) override {
        if (window_ && messages_.next(out)) return true;
        // next() also returns false while a character waits for the mouse's buffer. The queue is
        // not empty then, and a posted quit must stay behind it, or the last typed characters
        // would be lost to the quit.
        if (window_ && !messages_.empty()) return false;
        if (quitPosted_) {
            quitPosted_ = false;
            if (out) *out = WindowMessage{WindowMessageType::kQuit, 0};
            return true;
        }
        return false;
    }

    void postQuit() override { quitPosted_ = true; }

    void dropQueuedCharacters() override {
        if (window_) messages_.dropCharacters();
    }

    void presentClear(uint32_t argb) override {
        if (!window_) return;
        // Fetched on each call because resizing the window invalidates the old surface. The
        // surface belongs to the window and is not freed here.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        // The alpha byte is dropped: 0xFF204060 fills with red 0x20, green 0x40 and blue 0x60.
        SDL_FillRect(surface, nullptr,
                     SDL_MapRGB(surface->format, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
        SDL_UpdateWindowSurface(window_);
    }

    void showCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

    void setCursorPosition(int32_t x, int32_t y) override {
        if (window_) SDL_WarpMouseInWindow(window_, x, y);
    }

    bool setClipboardText(const std::wstring& text) override {
        return SDL_SetClipboardText(Utf16ToUtf8(text).c_str()) == 0;
    }

    std::wstring clipboardText() override {
        // SDL hands over a copy that the caller must release with SDL_free. It reports a failure
        // as an empty string, so this method cannot tell a failed read from an empty clipboard.
        char* text = SDL_GetClipboardText();
        if (!text) return {};
        std::wstring result = Utf8ToUtf16(text);
        SDL_free(text);
        return result;
    }

    bool readClipboardText(std::wstring* out) override {
        // Asking first lets the caller tell "no text" from text: an empty clipboard returns false
        // and leaves *out alone.
        if (!out || !SDL_HasClipboardText()) return false;
        char* text = SDL_GetClipboardText();
        if (!text) return false;
        *out = Utf8ToUtf16(text);
        SDL_free(text);
        return true;
    }

    void* nativeHandle() override { return window_; }
    const std::string& lastError() const override { return lastError_; }

    int32_t monitorCount() override {
        const int count = SDL_GetNumVideoDisplays();
        // SDL gives a negative count on error; callers still get at least one monitor.
        return count > 0 ? count : 1;
    }

    // SDL's position and size describe the client area, so the frame is added around it. A 640x480
    // client area at (100, 80) with a 30-pixel top border and 4 pixels on the other sides gives
    // 96, 50, 744, 564. Right and bottom lie one past the last pixel.
    bool windowRect(DesktopRect* out) override {
        if (!window_ || !out) return false;
        int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
        // Without a frame (or without a window manager to ask) the client area is the window.
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
        *out = DesktopRect{x - left, y - top, x + w + right, y + h + bottom};
        return true;
    }

    bool workArea(DesktopRect* out) override {
        if (!out) return false;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(displayIndex(), &usable) != 0) return false;
        *out = DesktopRect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
        return true;
    }

private:
    int displayIndex() const {
        // Falls back to the first display before a window exists and when SDL cannot tell which
        // one holds it.
        const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
        return index < 0 ? 0 : index;
    }

    void queue(WindowMessageType type, uint32_t param = 0) { messages_.push({type, param}); }

    InputSystem& input_;
    SdlMessageQueue messages_;
    SDL_Window* window_ = nullptr;
    WindowMode mode_;
    bool quitPosted_ = false;
    std::string lastError_;
    bool forOpenGl_ = false;
};

}  // namespace

// No window is opened until create() is called. The object keeps a reference to the input system,
// which must outlive it.
std::unique_ptr<MainWindow> CreateSdlMainWindow(InputSystem& input, bool forOpenGl) {
    return std::make_unique<SdlMainWindow>(input, forOpenGl);
}

}  // namespace plat
