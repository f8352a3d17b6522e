#include "ingame/screen_widgets.h"

#include "ui/controls/text/text_ctrl.h"
#include "ui/win.h"

void XKeptWindowRelease::operator()(XWin* window) const {
    window->RemoveFromParent();
    window->Destroy();
}

void XTurnsLeftRelease::operator()(XTextCtrl* label) const {
    XKeptWindowRelease{}(label);
}
