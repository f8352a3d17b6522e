/*
 * Plays a window's part in memory: calls change plain fields, and no display is touched. Messages
 * leave through peekMessage() in pumps; a pump opens at the first peek, hands out what is queued
 * and closes at the peek that returns false. The input's foreground is set again as each focus
 * message is delivered, so it follows the order of the messages.
 */
#include "platform/window/null_main_window.h"

#include "platform/input/input_system.h"

namespace plat {

bool NullMainWindow::create(const std::string& windowTitle, const WindowMode& mode) {
    if (failCreate) {
        lastError_ = "window creation refused";
        return false;
    }
    title = windowTitle;
    mode_ = mode;
    exists_ = true;
    if (startsWithFocus) {
        if (input_) input_->setForeground(true);
        queue(WindowMessageType::kActivate, 1);
    }
    return true;
}

void NullMainWindow::destroy() {
    exists_ = false;
}

bool NullMainWindow::setMode(const WindowMode& mode, int32_t* width, int32_t* height) {
    modeChanges.push_back(mode);
    mode_ = mode;
    if (width) *width = mode.width;
    if (height) *height = mode.height;
    return true;
}

void NullMainWindow::dropQueuedCharacters() {
    std::erase_if(messages_, [](const WindowMessage& m) { return m.type == WindowMessageType::kChar; });
}

bool NullMainWindow::peekMessage(WindowMessage* out) {
    if (!inPump_) {
        inPump_ = true;
        ++pumps;
        // Runs before the queue is looked at, so messages the callback queues are delivered in
        // this same pump.
        if (onPump) onPump(pumps);
    }
    if (!messages_.empty()) {
        const WindowMessage message = messages_.front();
        messages_.pop_front();
        if (input_ && message.type == WindowMessageType::kActivate) input_->setForeground(message.param != 0);
        if (input_ && message.type == WindowMessageType::kSetFocus) input_->setForeground(true);
        if (out) *out = message;
        return true;
    }
    // Quit comes only once the queue is empty, and once for any number of postQuit() calls. The
    // pump stays open after it, so the next peek does not call onPump again.
    if (quitPosted_) {
        quitPosted_ = false;
        if (out) *out = WindowMessage{WindowMessageType::kQuit, 0};
        return true;
    }
    inPump_ = false;
    return false;
}

void NullMainWindow::presentClear(uint32_t argb) {
    presents.push_back(argb);
}

void NullMainWindow::setCursorPosition(int32_t x, int32_t y) {
    cursorX = x;
    cursorY = y;
}

bool NullMainWindow::setClipboardText(const std::wstring& text) {
    clipboard_ = text;
    return true;
}

bool NullMainWindow::readClipboardText(std::wstring* out) {
    ++clipboardReads;
    if (clipboardLocked || !out) return false;
    *out = clipboard_;
    return true;
}

}  // namespace plat
