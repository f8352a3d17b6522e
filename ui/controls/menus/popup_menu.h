#pragma once
// XPopupMenu: the right-click context menu, one instance (gContextMenu) opened at the mouse for a
// window and closed by the next click elsewhere. It keeps a list of entry windows under a small
// tiled frame and dims the screen while it shows any; with no entries it draws nothing and only
// waits for the click that closes it.
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/controls/dialogs/dialog.h"
#include "ui/controls/menus/context_menu.h"

class XTiledWin;

class XPopupMenu : public XDialog {
public:
    static constexpr const char* kDimName = "8513.dds";
    static constexpr int32_t kFrameSize = 100;

    XPopupMenu();
    ~XPopupMenu() override;

    // Nothing without entries; else the dimmed screen, the entries, then the frame.
    void Draw() override;

    // Moves the menu, its entries and its frame to the point. Returns 0.
    int OpenAt(XPoint point);
    // Takes every entry out of the tree and empties the list.
    void RemoveEntries();
    // No entries, no owner, out of the tree.
    void Close();
    // Adds an entry window as a child (destroyed when it is removed).
    void AddEntry(XWin* entry);

    int32_t GetEntryCount() const { return static_cast<int32_t>(entries.size()); }
    XTiledWin* Frame() const { return frame; }

    // Each entry holds a reference.
    std::vector<XWin*> entries;
    XTiledWin* frame = nullptr;
    enComplexSprite* dim = nullptr;
    XWin* owner = nullptr;
    XCallback<XWin*> chosen;
};

// The popup menu as the window tree's context menu: owns one XPopupMenu for its life.
class XPopupContextMenu : public XContextMenu {
public:
    XPopupContextMenu();
    ~XPopupContextMenu() override;
    XPopupContextMenu(const XPopupContextMenu&) = delete;
    XPopupContextMenu& operator=(const XPopupContextMenu&) = delete;

    XWin* Window() override { return menu_; }
    void Close() override { menu_->Close(); }
    void OpenAt(XPoint point) override { menu_->OpenAt(point); }
    XWin* Owner() override { return menu_->owner; }
    void SetOwner(XWin* owner) override { menu_->owner = owner; }
    void SetChosenHandler(const XCallback<XWin*>& handler) override { menu_->chosen = handler; }
    XPopupMenu* Menu() const { return menu_; }

private:
    XPopupMenu* menu_;
};

// Makes CreateContextMenu build the popup menu.
void UsePopupContextMenu();
