#pragma once
// The program's one main window and its message queue: activation, close requests and typed
// characters come out of it as messages; key, button and motion events go into the input
// devices as the queue is pumped. Two backends: SDL (a real window) and null (scripted
// messages, for tests and for running without a display).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class InputSystem;

enum class WindowMessageType {
    kActivate,  // param: non-zero when the window became active, 0 when it lost activation
    kSetFocus,  // the window received the keyboard focus
    kClose,     // the user asked to close the window (close button, window manager, signal)
    kChar,      // param: one UTF-16 code unit typed, or a control code (8, 9, 13, 27, Ctrl+A..Z 1..26)
    kSize,      // the client area changed size
    kQuit,      // the quit message: delivered after every message queued before it
};

struct WindowMessage {
    WindowMessageType type = WindowMessageType::kSize;
    uint32_t param = 0;
};

struct WindowMode {
    bool fullScreen = false;
    int32_t width = 640;
    int32_t height = 480;
    int32_t refreshRate = 0;  // 0: the display's own
};

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

enum class ShowCommand { kShow, kMinimize };

struct DesktopRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class MainWindow {
public:
    virtual ~MainWindow() = default;

    // Opens the window, shown, in the mode. False when the system has no window for us; the
    // reason is in lastError().
    virtual bool create(const std::string& title, const WindowMode& mode) = 0;
    virtual void destroy() = 0;
    virtual bool exists() const = 0;

    // Switches between windowed and full screen and resizes. The client size the window got is
    // written to width and height (a full-screen mode may differ from the one asked for).
    virtual bool setMode(const WindowMode& mode, int32_t* width, int32_t* height) = 0;
    virtual WindowMode mode() const = 0;
    // The display's full-screen modes.
    virtual std::vector<DisplayMode> displayModes() = 0;
    virtual void show(ShowCommand command) = 0;
    // Draws the user's attention to the window (the task bar entry flashes) without raising it.
    virtual void flash() {}
    // The window is shown as its task bar entry only.
    virtual bool minimized() const = 0;

    // Takes one pending message; false when the queue is empty. Pumping also delivers the
    // system's input events to the input devices.
    virtual bool peekMessage(WindowMessage* out) = 0;
    // A quit message follows the messages already queued (the role of PostQuitMessage).
    virtual void postQuit() = 0;
    // Takes in what the system has queued so far (its key and button events reach the input
    // devices, its other messages join the queue) and drops every typed character still queued:
    // what was typed before a window opened is not an answer to that window.
    virtual void dropQueuedCharacters() = 0;

    // Fills the client area with one colour and shows it: the picture while no graphics device
    // draws into the window.
    virtual void presentClear(uint32_t argb) = 0;

    virtual void showCursor(bool show) = 0;
    // Moves the system cursor to a client position.
    virtual void setCursorPosition(int32_t x, int32_t y) = 0;

    // Clipboard text as UTF-16 code units (one unit per wchar_t element).
    virtual bool setClipboardText(const std::wstring& text) = 0;
    virtual std::wstring clipboardText() = 0;
    // The clipboard's text, with whether it could be read: false when the clipboard cannot be
    // opened or holds no text, and the caller then leaves everything as it was.
    virtual bool readClipboardText(std::wstring* out) = 0;

    // The backend's own window object (the SDL_Window of the SDL backend), for the graphics
    // device; null for the null backend.
    virtual void* nativeHandle() = 0;
    virtual const std::string& lastError() const = 0;

    // The desktop around the window, in desktop pixels: how many monitors there are, the window's
    // outer rectangle (frame included) and the work area of its display (the desktop less task
    // bars and docks). Backends without a desktop answer one monitor and nothing else.
    virtual int32_t monitorCount() { return 1; }
    virtual bool windowRect(DesktopRect* out) { return false; }
    virtual bool workArea(DesktopRect* out) { return false; }
};

// A real window; feeds the input system while pumping.
// forOpenGl: the window is made for OpenGL at once (falling back to a plain one where no GL visual
// is to be had), so that a GL drawing system need not make it again; the driver is loaded with it.
std::unique_ptr<MainWindow> CreateSdlMainWindow(InputSystem& input, bool forOpenGl = false);

// UTF-8 of UTF-16 units (unpaired surrogates become U+FFFD) and back.
std::string Utf16ToUtf8(const std::wstring& units);
std::wstring Utf8ToUtf16(const std::string& text);
// The 8-bit text the system's clipboard gives programs that ask for plain text: each UTF-16 unit
// below 256 as that byte, every other unit as '?'.
std::string Utf16ToLatin1(const std::wstring& units);

}  // namespace plat
