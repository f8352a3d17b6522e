/*
 * The label's deleter forwards to the kept window's, which passes the window to RemoveAndDestroy.
 */
#include "ingame/screen_widgets.h"
#include "ingame/kept_window.h"

#include "ui/controls/text/text_ctrl.h"
#include "ui/drop_child.h"

void XKeptWindowRelease::operator()(XWin* window) const {
    RemoveAndDestroy(window);
}

void XTurnsLeftRelease::operator()(XTextCtrl* label) const {
    XKeptWindowRelease{}(label);
}
