#include "ui/drop_child.h"

#include "ui/win.h"

void RemoveAndDestroy(XWin* win) {
    if (!win) return;
    // A window the tree owned is destroyed, and may be freed, by its removal: held here so that
    // the Destroy after it (a no-op then, a kept window's end otherwise) never reaches freed memory.
    XWinRef hold(win);
    win->RemoveFromParent();
    win->Destroy();
}
