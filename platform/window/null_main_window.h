#pragma once
// The main window without a display: messages are queued by the test (or by nothing), and every
// call is recorded so that tests can check what the engine asked of its window.
#include <deque>
#include <functional>

#include "platform/window/main_window.h"

namespace plat {

class NullMainWindow : public MainWindow {
public:
    // With an input system, activation messages give and take its foreground as they are
    // delivered, as the system's focus does for a real window.
    explicit NullMainWindow(InputSystem* input = nullptr) : input_(input) {}

    bool create(const std::string& title, const WindowMode& mode) override;
    void destroy() override;
    bool exists() const override { return exists_; }
    bool setMode(const WindowMode& mode, int32_t* width, int32_t* height) override;
    WindowMode mode() const override { return mode_; }
    std::vector<DisplayMode> displayModes() override { return displayModes_; }
    void show(ShowCommand command) override {
        shows.push_back(command);
        minimizedState = command == ShowCommand::kMinimize;
    }
    void flash() override { ++flashes; }
    bool minimized() const override { return minimizedState; }
    bool peekMessage(WindowMessage* out) override;
    void postQuit() override { quitPosted_ = true; }
    void dropQueuedCharacters() override;
    void presentClear(uint32_t argb) override;
    void showCursor(bool show) override { cursorShown = show; }
    void setCursorPosition(int32_t x, int32_t y) override;
    bool setClipboardText(const std::wstring& text) override;
    std::wstring clipboardText() override { return clipboard_; }
    bool readClipboardText(std::wstring* out) override;
    void* nativeHandle() override { return nullptr; }
    const std::string& lastError() const override { return lastError_; }

    // Scripting.
    void queue(WindowMessageType type, uint32_t param = 0) { messages_.push_back({type, param}); }
    void setDisplayModes(std::vector<DisplayMode> modes) { displayModes_ = std::move(modes); }
    // create() fails while set.
    bool failCreate = false;
    // A created window has the focus, as a new window normally does: the input gets the
    // foreground and an activation message is queued.
    bool startsWithFocus = true;
    // The clipboard cannot be read while set (another program holds it).
    bool clipboardLocked = false;
    // Reads of the clipboard, failed ones included.
    int clipboardReads = 0;
    // Called at the start of every pump (the first peek after the queue was found empty), with
    // the number of that pump, counting from 1: the place to script the next frame's input.
    std::function<void(int pump)> onPump;

    // Recorded.
    std::string title;
    std::vector<WindowMode> modeChanges;
    std::vector<ShowCommand> shows;
    int flashes = 0;
    // Set by a minimising show, cleared by any other; tests may set it.
    bool minimizedState = false;
    std::vector<uint32_t> presents;
    bool cursorShown = true;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    int pumps = 0;

private:
    InputSystem* input_ = nullptr;
    bool exists_ = false;
    bool inPump_ = false;
    bool quitPosted_ = false;
    WindowMode mode_;
    std::vector<DisplayMode> displayModes_{{640, 480, 60}, {800, 600, 60}, {1024, 768, 60}, {1280, 1024, 60}};
    std::deque<WindowMessage> messages_;
    std::wstring clipboard_;
    std::string lastError_;
};

}  // namespace plat
