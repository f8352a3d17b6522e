#pragma once
// XTolvListCtrl: a simple list drawn inside a bordered background panel, its scroll bar placed
// beside the frame. The scenario and file lists of the front end use it.
#include <cstdint>

#include "ui/controls/lists/simple_list_ctrl.h"

class XBorderWithBg;

class XTolvListCtrl : public XSimpleListCtrl {
public:
    XTolvListCtrl(int32_t frameStyle, int32_t width, int32_t height, bool showScrollBar,
                  uint32_t scrollBarStyle, bool multiSelect);
    ~XTolvListCtrl() override;

    // The frame at (left - 4, top - 2), the scroll bar beside it, then the items.
    void Draw() override;
    // The frame follows; a new height lays the list out again and keeps the current item shown.
    void SetSize(int32_t width, int32_t height) override;

    void SetScrollBarOffset(int32_t x, int32_t y);
    // Selects the first item of that name (case-sensitive) alone and returns it; without one the
    // first item is selected and null returned.
    XCtrlItem* SelectByName(const char* name);

    XBorderWithBg* Frame() const { return frame_; }

private:
    XBorderWithBg* frame_ = nullptr;
    [[maybe_unused]] int32_t frameStyle_ = 0;
    int32_t frameOffsetX_ = 0;
    int32_t frameOffsetY_ = 0;
};
