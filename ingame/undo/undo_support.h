#pragma once
// The busy cursor every way of taking moves back shows, given back on every way out (modal waits
// run frames in between, and the screen may be left meanwhile).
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
