#include "frontend/root/front_screens.h"

#include "core/base/user_data/log.h"
#include "ui/win.h"

XFrontScreens gFrontScreens;

bool OpenMainMenu(XWin* parent) {
    if (!gFrontScreens.createMainMenu || !parent) {
        LogDebug("no main menu to open");
        return false;
    }
    XWin* menu = gFrontScreens.createMainMenu();
    if (!menu) return false;
    // The tree takes the creator's reference: the menu goes when it is removed.
    parent->AddChild(menu, false);
    return true;
}
