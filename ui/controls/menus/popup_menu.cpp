/*
 * Shows a list of entry windows as a popup and adapts it to the context menu interface. Each entry
 * holds one reference from AddEntry until RemoveEntries or the destructor gives it back.
 */
#include "ui/controls/menus/popup_menu.h"

#include "core/render/complex_sprite.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/tiled_win.h"
#include "ui/window_tree.h"

XPopupMenu::XPopupMenu() {
    frame = new XTiledWin(kFrameSize, kFrameSize, 0);
    dim = LoadSprite(kDimName);
}

XPopupMenu::~XPopupMenu() {
    std::vector<XWin*> left;
    left.swap(entries);
    for (XWin* entry : left) {
        entry->Destroy();
        entry->Release();
    }
    if (dim) dim->Release();
    dim = nullptr;
    frame->Destroy();
}

void XPopupMenu::Draw() {
    if (entries.empty()) return;
    const XScreenSize screen = GetScreenSize();
    StretchSprite(dim, 0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height));
    XDialog::Draw();
    frame->Draw();
}

int XPopupMenu::OpenAt(XPoint point) {
    // MoveBy takes a distance: a menu at left 40 opened at x 100 moves by 60. The frame is placed
    // separately.
    MoveBy(point.x - rect.left, point.y - rect.top);
    frame->rect = XRect{point.x, point.y, point.x + frame->GetWidth(), point.y + frame->GetHeight()};
    return 0;
}

void XPopupMenu::RemoveEntries() {
    std::vector<XWin*> old;
    // The member list is emptied first, so code that runs during removal sees no entries.
    old.swap(entries);
    for (XWin* entry : old) {
        entry->RemoveFromParent();
        entry->Release();
    }
}

void XPopupMenu::Close() {
    // Leaving the tree may drop the last reference, so one is held until the method ends.
    XWinRef self(this);
    RemoveEntries();
    owner = nullptr;
    RemoveFromParent();
}

void XPopupMenu::AddEntry(XWin* entry) {
    if (!entry) return;
    entry->AddRef();
    entries.push_back(entry);
    AddChild(entry, false);
}

XPopupContextMenu::XPopupContextMenu() : menu_(new XPopupMenu()) {}

XPopupContextMenu::~XPopupContextMenu() {
    if (menu_->parent) menu_->Close();
    menu_->Destroy();
}

void UsePopupContextMenu() {
    gContextMenuFactory = [] { return std::make_unique<XPopupContextMenu>(); };
}
