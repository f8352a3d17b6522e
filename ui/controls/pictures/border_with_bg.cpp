#include "ui/controls/pictures/border_with_bg.h"

#include <cstdio>

#include "ui/controls/pictures/tiled_sprite.h"
#include "ui/drop_child.h"
#include "ui/looks/tiled_win.h"

XBorderWithBg::XBorderWithBg(int32_t width, int32_t height, int32_t style) : style_(style) {
    XBorderWithBg::SetSize(width, height);
}

XBorderWithBg::~XBorderWithBg() {
    DropChild(background_);
    DropChild(frame_);
}

void XBorderWithBg::SetSize(int32_t width, int32_t height) {
    DropChild(background_);
    DropChild(frame_);
    int32_t bw = -1, bh = -1;
    if (style_ != 0) {
        char name[40];
        std::snprintf(name, sizeof name, "Style_%d_back_tile.dds", style_);
        background_ = new XTiledSprite(name, width, height);
        bw = background_->GetWidth();
        bh = background_->GetHeight();
    }
    // The frame takes the size it is built with, so growing it one pixel at a time until it holds
    // the background ends at the larger of the two sizes.
    const int32_t w = width < bw ? bw : width;
    const int32_t h = height < bh ? bh : height;
    frame_ = new XTiledWin(w, h, kFrameStyle);
    const int32_t fw = frame_->GetWidth();
    const int32_t fh = frame_->GetHeight();
    if (background_) AddChildAt((fw - bw) / 2, (fh - bh) / 2, background_, true);
    AddChildAt(0, 0, frame_, true);
    XWin::SetSize(fw, fh);
}
