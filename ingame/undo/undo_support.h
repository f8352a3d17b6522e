#pragma once
// Pieces every way of taking moves back shares: the busy cursor it shows and the busy flag it
// holds, both given back on every way out (modal waits run frames in between, and the screen may
// be left meanwhile).
#include <cstdint>

#include "ui/looks/wait_cursor.h"

// Shows the busy cursor unless one is shown; ends it when it made it.
class XUndoCursor {
public:
    XUndoCursor() {
        if (!gWaitCursor) own_ = new XWaitCursor();
    }
    ~XUndoCursor() {
        if (own_ && gWaitCursor == own_) own_->Destroy();
    }
    XUndoCursor(const XUndoCursor&) = delete;
    XUndoCursor& operator=(const XUndoCursor&) = delete;

private:
    XWaitCursor* own_ = nullptr;
};

// Sets a busy byte for the scope.
class XUndoBusy {
public:
    explicit XUndoBusy(uint8_t& flag) : flag_(flag) { flag_ = 1; }
    ~XUndoBusy() { flag_ = 0; }
    XUndoBusy(const XUndoBusy&) = delete;
    XUndoBusy& operator=(const XUndoBusy&) = delete;

private:
    uint8_t& flag_;
};
