#pragma once
// A window the screen keeps off the window tree (the header's indicators), owned by a unique
// pointer whose deleter destroys it.
#include <memory>

class XWin;

// Takes a window the screen keeps alive off the window tree and destroys it. Destroying, not only
// releasing: the window registry holds a reference of its own that only Destroy gives back, and a
// window left to it lives on to the program's end, past the device its pictures were made on.
struct XKeptWindowRelease {
    void operator()(XWin* window) const;
};
using XKeptWindow = std::unique_ptr<XWin, XKeptWindowRelease>;
