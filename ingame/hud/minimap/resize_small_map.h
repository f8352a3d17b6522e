#pragma once
// XResizeSmallMap: the minimap's size switch below its picture, a 49 x 14 strip with one of two
// buttons: the zoom-in button while the minimap is small, the zoom-out button while it is large.
#include <cstdint>

#include "ui/callback.h"
#include "ui/win.h"

class XLocalButton;

class XResizeSmallMap : public XWin {
public:
    static constexpr int32_t kWidth = 49;
    static constexpr int32_t kHeight = 14;
    static constexpr int32_t kButtonX = 18;
    static constexpr int32_t kButtonY = 1;
    static constexpr const char* kBackgroundName = "Smallmap_resize_bg.dds";
    static constexpr const char* kZoomInButton = "smallmap_zoomin_button";
    static constexpr const char* kZoomOutButton = "smallmap_zoomout_button";

    XResizeSmallMap(XCallback<> zoomIn, XCallback<> zoomOut);
    ~XResizeSmallMap() override;

    // Both buttons off; mode 0 attaches the zoom-in button, mode 1 the zoom-out button, any
    // other mode neither.
    void SetMode(int32_t mode);
    int32_t GetMode() const { return mode_; }
    // The background, then the button.
    void Draw() override;

    XLocalButton* ZoomInButton() const { return zoomIn_; }
    XLocalButton* ZoomOutButton() const { return zoomOut_; }

private:
    enComplexSprite* background_ = nullptr;
    XLocalButton* zoomIn_ = nullptr;
    XLocalButton* zoomOut_ = nullptr;
    int32_t mode_ = -1;
};
