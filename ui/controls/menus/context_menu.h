#pragma once
// The one shared right-click menu. The menu control itself is built with the toolkit's menus;
// the tree only opens it for a window, closes it on a click elsewhere and when its owner leaves.
#include <functional>
#include <memory>

#include "ui/callback.h"
#include "ui/polygon_region.h"

class XWin;

class XContextMenu {
public:
    virtual ~XContextMenu() = default;
    // The menu's window; the menu is open while that window has a parent.
    virtual XWin* Window() = 0;
    // Clears the owner and takes the menu out of the tree.
    virtual void Close() = 0;
    virtual void OpenAt(XPoint point) = 0;
    virtual XWin* Owner() = 0;
    virtual void SetOwner(XWin* owner) = 0;
    virtual void SetChosenHandler(const XCallback<XWin*>& handler) = 0;
};

extern XContextMenu* gContextMenu;
// Builds the menu for CreateContextMenu; set by the menu library.
extern std::function<std::unique_ptr<XContextMenu>()> gContextMenuFactory;

// Creates gContextMenu when it does not exist (the application root window calls it).
void CreateContextMenu();
void DestroyContextMenu();
bool IsContextMenuOpen();
