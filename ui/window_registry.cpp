/*
 * Turns ids and names into window pointers and lets callers walk the registered windows without
 * holding gUILock. Allocating an id checks it against the id map but does not enter it there.
 * Lookups return borrowed pointers, while a snapshot holds references that ReleaseSnapshot must
 * give back.
 */
#include "ui/window_registry.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "core/base/user_data/log.h"
#include "ui/win.h"

XCriticalSection gUILock;
std::map<int32_t, XWin*> gWindowRegistry;
std::unordered_map<std::string, std::vector<XWin*>> gWindowNames;
int32_t gLastWindowId = 0;

int32_t AllocateWindowId() {
    std::lock_guard<XCriticalSection> guard(gUILock);
    for (;;) {
        if (gLastWindowId == std::numeric_limits<int32_t>::max()) {
            // Two thousand million windows in one run: ids start again, and ids of windows that
            // still exist are skipped. A stale id in the focus history may then name a new window.
            LogError("Window ids exhausted; numbering starts again");
            gLastWindowId = 0;
        }
        // Counting from 0, the first id is 1. After a restart with 1 and 2 still registered, the
        // loop passes over both and returns 3.
        ++gLastWindowId;
        if (gWindowRegistry.find(gLastWindowId) == gWindowRegistry.end()) return gLastWindowId;
    }
}

XWin* FindWindowById(int32_t id) {
    auto it = gWindowRegistry.find(id);
    return it == gWindowRegistry.end() ? nullptr : it->second;
}

XWin* FindWindowByName(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = gWindowNames.find(name);
    if (it == gWindowNames.end() || it->second.empty()) return nullptr;
    return it->second.back();
}

bool CloseWindowById(int32_t id) {
    XWin* win = FindWindowById(id);
    if (!win) return false;
    win->RemoveFromParent();
    return true;
}

void AddWindowName(XWin* win, const std::string& name) {
    std::lock_guard<XCriticalSection> guard(gUILock);
    std::vector<XWin*>& holders = gWindowNames[name];
    // Dropping an older entry first avoids duplicates and makes the window the newest again: with
    // A, B held, adding A gives B, A, and a lookup returns A.
    holders.erase(std::remove(holders.begin(), holders.end(), win), holders.end());
    holders.push_back(win);
}

void RemoveWindowName(XWin* win, const std::string& name) {
    std::lock_guard<XCriticalSection> guard(gUILock);
    auto it = gWindowNames.find(name);
    if (it == gWindowNames.end()) return;
    // Only this window's entry goes: another window of the same name stays findable.
    std::vector<XWin*>& holders = it->second;
    holders.erase(std::remove(holders.begin(), holders.end(), win), holders.end());
    if (holders.empty()) gWindowNames.erase(it);
}

std::vector<XWin*> SnapshotRegistry() {
    std::vector<XWin*> snapshot;
    std::lock_guard<XCriticalSection> guard(gUILock);
    snapshot.reserve(gWindowRegistry.size());
    for (const auto& [id, win] : gWindowRegistry) {
        // Taken while the lock still guards the entry, so a window unregistered during the
        // caller's walk stays allocated until ReleaseSnapshot.
        win->AddRef();
        snapshot.push_back(win);
    }
    return snapshot;
}

void ReleaseSnapshot(std::vector<XWin*>& snapshot) {
    for (XWin* win : snapshot) win->Release();
    // Emptied so that a second call releases nothing twice.
    snapshot.clear();
}
