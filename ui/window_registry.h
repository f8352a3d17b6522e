#pragma once
// Every window by its id, and named windows by name. The registry holds one reference on each
// registered window; the name table holds none. Ids come from a counter that only grows, so an
// id is never reused within a run.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/critical_section.h"

class XWin;

// Guards gWindowRegistry and gWindowNames: taken by registration and by the per-frame snapshots,
// never while a window's operation runs.
extern XCriticalSection gUILock;
// id -> window, in id order.
extern std::map<int32_t, XWin*> gWindowRegistry;
// name -> the windows registered under it, oldest first; lookups give the newest.
extern std::unordered_map<std::string, std::vector<XWin*>> gWindowNames;
// The last id given out.
extern int32_t gLastWindowId;

// The next window id. When the counter reaches the largest id it starts again from 1 (one error
// line), skipping ids still registered.
int32_t AllocateWindowId();

// The registered window of the id, or null.
XWin* FindWindowById(int32_t id);
// The newest registered window of the name; null for an empty name or none.
XWin* FindWindowByName(const std::string& name);
// Removes the registered window of the id from its parent; false when no window has that id.
bool CloseWindowById(int32_t id);

// Name table entries of one window.
void AddWindowName(XWin* win, const std::string& name);
void RemoveWindowName(XWin* win, const std::string& name);

// Every registered window with a reference held on each (taken under gUILock). Release the
// snapshot with ReleaseSnapshot.
std::vector<XWin*> SnapshotRegistry();
void ReleaseSnapshot(std::vector<XWin*>& snapshot);
