/*
 * Shows one picture as an item as large as its texture, so that word lines can place it like a
 * word; the item keeps the sprite and releases it when destroyed.
 */
#include "ui/controls/text/simple_img_ctrl_item.h"

#include "core/render/complex_sprite.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"

XSimpleImgCtrlItem::XSimpleImgCtrlItem(const std::string& textureName) {
    picture_ = LoadSprite(textureName);
    const XSpriteSize size = SpriteTextureSize(picture_);
    rect.right = rect.left + size.width;
    rect.bottom = rect.top + size.height;
}

XSimpleImgCtrlItem::~XSimpleImgCtrlItem() {
    if (picture_) picture_->Release();
}

void XSimpleImgCtrlItem::Draw() {
    DrawSprite(picture_, static_cast<float>(rect.left), static_cast<float>(rect.top));
    XWin::Draw();
}
