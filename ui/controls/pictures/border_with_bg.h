#pragma once
// XBorderWithBg: a panel framed in the small tiled skin (style 4) over the repeated background
// "Style_%d_back_tile.dds" of its style (style 0: no background). The frame grows until it holds
// the whole background, so the panel may end larger than asked.
#include "ui/win.h"

class XTiledSprite;
class XTiledWin;

class XBorderWithBg : public XWin {
public:
    static constexpr int32_t kFrameStyle = 4;

    XBorderWithBg(int32_t width, int32_t height, int32_t style);
    ~XBorderWithBg() override;

    // Builds background and frame anew for the size.
    void SetSize(int32_t width, int32_t height) override;

    XTiledWin* Frame() const { return frame_; }
    XTiledSprite* Background() const { return background_; }

private:
    XTiledWin* frame_ = nullptr;
    XTiledSprite* background_ = nullptr;
    int32_t style_ = 0;
};
