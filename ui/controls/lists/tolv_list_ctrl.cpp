/*
 * The frame is not a child window: the constructor makes it, SetSize resizes it, Draw places and
 * paints it by hand, and the destructor destroys it. A list of 200 by 100 gets a frame of 188 by
 * 106.
 */
#include "ui/controls/lists/tolv_list_ctrl.h"

#include <cstring>

#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/pictures/border_with_bg.h"

XTolvListCtrl::XTolvListCtrl(int32_t frameStyle, int32_t width, int32_t height, bool showBar,
                             uint32_t scrollBarStyle, bool multi)
    : XSimpleListCtrl(width, height, showBar, scrollBarStyle, multi), frameStyle_(frameStyle) {
    frame_ = new XBorderWithBg(width - 12, height + 6, frameStyle);
}

XTolvListCtrl::~XTolvListCtrl() {
    frame_->Destroy();
}

void XTolvListCtrl::Draw() {
    // The frame is moved first because the scroll bar is placed from its right edge, and drawn
    // first so that the items lie over it.
    frame_->MoveTo(rect.left - 4, rect.top - 2);
    frame_->Draw();
    scrollBar->MoveTo(frame_->rect.right + frameOffsetX_, rect.top + frameOffsetY_);
    XWin::Draw();
}

void XTolvListCtrl::SetSize(int32_t width, int32_t height) {
    frame_->SetSize(width - 12, height + 6);
    // Read before the base call changes it; a change of width alone skips the new layout.
    const int32_t oldHeight = GetHeight();
    XWin::SetSize(width, height);
    if (height != oldHeight) {
        Relayout();
        ScrollToEnd();
    }
}

void XTolvListCtrl::SetScrollBarOffset(int32_t x, int32_t y) {
    frameOffsetX_ = x;
    frameOffsetY_ = y;
}

XCtrlItem* XTolvListCtrl::SelectByName(const char* name) {
    XWinRef self(this);
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        XCtrlItem* item = items[static_cast<size_t>(i)];
        const char* itemName = item->GetName();
        // A null name matches nothing, and unnamed items are passed over.
        if (name && itemName && std::strcmp(itemName, name) == 0) {
            DeselectAll();
            SelectIndex(i);
            return item;
        }
    }
    DeselectAll();
    SelectIndex(0);
    return nullptr;
}
