/*
 * Tints the inherited tiled picture and turns a button release into a callback that receives the
 * swatch.
 */
#include "ui/controls/pictures/pressable_sprite.h"

#include "ui/looks/sprite_tint.h"

XPressableSprite::XPressableSprite(const std::string& textureName, int32_t width, int32_t height,
                                   uint32_t rgb)
    : XTiledSprite(textureName, width, height) {
    SetColor(rgb);
}

void XPressableSprite::SetColor(uint32_t rgb) {
    color_ = rgb;
    TintSprite(picture_, rgb);
}

int XPressableSprite::OnLButtonUp(XPoint) {
    // Set before the call, so the handler already finds WasPressed() true.
    pressed_ = 1;
    XWinRef keep(this);  // the handler may take the swatch away
    click_(this);
    return 0;
}
