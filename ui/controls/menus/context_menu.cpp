/*
 * Holds the one shared context menu: gOwnedMenu owns what the factory builds, and gContextMenu is
 * the plain pointer callers use.
 */
#include "ui/controls/menus/context_menu.h"

#include "ui/win.h"

XContextMenu* gContextMenu = nullptr;
std::function<std::unique_ptr<XContextMenu>()> gContextMenuFactory;

namespace {
std::unique_ptr<XContextMenu> gOwnedMenu;
}

void CreateContextMenu() {
    if (gContextMenu || !gContextMenuFactory) return;
    gOwnedMenu = gContextMenuFactory();
    gContextMenu = gOwnedMenu.get();
}

void DestroyContextMenu() {
    if (gContextMenu && IsContextMenuOpen()) gContextMenu->Close();
    // Cleared before the object is deleted, so teardown code finds no menu.
    gContextMenu = nullptr;
    gOwnedMenu.reset();
}

bool IsContextMenuOpen() {
    if (!gContextMenu) return false;
    XWin* menu = gContextMenu->Window();
    return menu && menu->parent;
}
