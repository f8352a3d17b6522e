/*
 * Holds one texture reference for the window's life and spreads the picture over the window's
 * current rectangle, then draws the base content above it. Drawing follows rect, not the stored
 * construction size.
 */
#include "ui/controls/pictures/tiled_sprite.h"

#include "core/render/complex_sprite.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"

XTiledSprite::XTiledSprite(const std::string& textureName, int32_t width, int32_t height)
    : width_(width), height_(height) {
    picture_ = LoadSprite(textureName);
    SetSize(width, height);
}

XTiledSprite::~XTiledSprite() {
    if (picture_) picture_->Release();
}

void XTiledSprite::Draw() {
    StretchSprite(picture_, static_cast<float>(rect.left), static_cast<float>(rect.top),
                  static_cast<float>(rect.right), static_cast<float>(rect.bottom));
    XWin::Draw();
}
