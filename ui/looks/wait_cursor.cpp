#include "ui/looks/wait_cursor.h"

#include "core/engine/engine.h"
#include "ui/input_routing.h"

XWaitCursor* gWaitCursor = nullptr;

namespace {

// The cursor of the window under the mouse changes now, not at the next mouse move.
void RefreshHover() {
    if (gEngine) gEngine->dispatchMouse(true);
}

}  // namespace

XWaitCursor::XWaitCursor() {
    gWaitCursor = this;
    SetBusyCursorAll();
    RefreshHover();
}

XWaitCursor::~XWaitCursor() {
    RestoreCursorAll();
    if (gWaitCursor == this) gWaitCursor = nullptr;
    RefreshHover();
}
