#pragma once
// XPressableSprite: a repeated texture tinted with a colour that reports clicks (the swatches of
// a colour picker).
#include <string>

#include "ui/callback.h"
#include "ui/controls/pictures/tiled_sprite.h"

class XPressableSprite : public XTiledSprite {
public:
    XPressableSprite(const std::string& textureName, int32_t width, int32_t height, uint32_t rgb);

    void SetColor(uint32_t rgb);
    uint32_t GetColor() const { return color_; }
    void SetClickHandler(XCallback<XPressableSprite*> handler) { click_ = std::move(handler); }
    bool WasPressed() const { return pressed_ != 0; }

    // Marks the swatch pressed and calls the click handler; the release goes no further.
    int OnLButtonUp(XPoint point) override;

private:
    uint8_t pressed_ = 0;
    uint32_t color_ = 0;
    XCallback<XPressableSprite*> click_;
};
