/*
 * Holds warnings in a locked queue until the window stands and a display is set, then hands them
 * over in the order they came. Two atomics let the per-frame call return without taking the lock.
 */
#include "core/engine/window_warnings.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

#include "core/base/user_data/log.h"

namespace {

struct XWarning {
    std::string text;
    std::string caption;
};

std::mutex gWarningsLock;
std::deque<XWarning> gWarnings;
// Checked each frame without the lock.
std::atomic<size_t> gWaiting{0};
// Set by the start-up once the window stands: before, the intro may still run in it.
std::atomic<bool> gWindowStands{false};
// Guarded by gWarningsLock, like the queue.
enWarningDisplay* gDisplay = nullptr;

}  // namespace

void SetWarningDisplay(enWarningDisplay* display) {
    std::lock_guard<std::mutex> lock(gWarningsLock);
    gDisplay = display;
}

void QueueWindowWarning(const std::string& text, const std::string& caption) {
    {
        std::lock_guard<std::mutex> lock(gWarningsLock);
        gWarnings.push_back({text, caption});
        // Set under the lock, so the count matches the queue whenever the lock is free.
        gWaiting = gWarnings.size();
    }
    LogNotice("warning kept for the game's window: %s", caption.c_str());
}

void MarkWindowStands() {
    gWindowStands = true;
}

size_t ShowQueuedWarnings() {
    if (gWaiting == 0 || !gWindowStands) return 0;
    std::deque<XWarning> due;
    enWarningDisplay* display = nullptr;
    {
        std::lock_guard<std::mutex> lock(gWarningsLock);
        if (!gDisplay) return 0;
        display = gDisplay;
        // Taking the whole queue lets showWarning run outside the lock, so it may queue another
        // warning without deadlock; that one waits for the next call.
        due.swap(gWarnings);
        gWaiting = 0;
    }
    for (const XWarning& warning : due) {
        LogNotice("warning shown in the game's window: %s", warning.caption.c_str());
        display->showWarning(warning.text, warning.caption);
    }
    return due.size();
}

size_t QueuedWarningCount() {
    return gWaiting;
}
