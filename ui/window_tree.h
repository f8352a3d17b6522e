#pragma once
// The roots of the window tree and what is drawn and hit-tested each frame: the desktop, the
// top-layer window (the quick tools menu), the front modal window and the front overlay.
#include <cstdint>

#include "ui/polygon_region.h"

class XWin;

// The root of the tree: a plain window of screen size.
extern XWin* gDesktop;
// The top-layer window (the quick tools menu), owned by the front end; null when none.
extern XWin* gInstantMenu;
// The loading screen while one shows; drawn alone above the desktop.
extern XWin* gProgressBar;
// The application root window (the front end's root window): focus inside it is allowed only
// while no modal window is open.
extern XWin* gAppRootWindow;
// The chat window, which never closes through XWin::Close; set by the chat.
extern XWin* gChatWindow;
// Decides whether a parentless window passes a key-down to the application root window (the
// developer keys of the scripted-scene dialog); null: it passes nothing.
extern bool (*gForwardParentlessKey)(XWin* win);

struct XScreenSize {
    int32_t width = 0;
    int32_t height = 0;
};
extern XScreenSize gScreenSize;

XScreenSize GetScreenSize();
// Stores the size and tells every live window (OnScreenResize).
void SetScreenSize(int32_t width, int32_t height);

// The top-layer window's hit first, else the front modal window's (null included), else the
// desktop's. No reference is added.
XWin* WindowUnderPoint(XPoint point);

// The window pass of a frame: the desktop, then the loading screen alone, or the front modal
// window, the top-layer window and the front overlay.
void DrawWindowTree();

// The exit handling of the toolkit: focus, hover, capture, modal windows, overlays and posted
// windows are let go, the desktop destroyed, and every window still registered is detached from
// its relatives and unregistered. Windows that their creators still hold are theirs to free.
void ReleaseWindowTree();
