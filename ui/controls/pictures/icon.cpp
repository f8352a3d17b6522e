/*
 * Shows one sprite at the window's corner and draws the base window's content over it. Whichever
 * constructor supplies the sprite, the icon ends up holding one reference, which the destructor
 * releases; the window size is read from the texture once, at construction.
 */
#include "ui/controls/pictures/icon.h"

#include "core/render/complex_sprite.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"

XIcon::XIcon(const std::string& textureName, const wchar_t* helpText) {
    picture_ = LoadSprite(textureName);
    loaded_ = 1;
    SetHelpText(helpText);
    const XSpriteSize size = SpriteTextureSize(picture_);
    SetSize(size.width, size.height);
}

XIcon::XIcon(enComplexSprite* sprite, const wchar_t* helpText) : picture_(sprite) {
    if (picture_) {
        const XSpriteSize size = SpriteTextureSize(picture_);
        SetSize(size.width, size.height);
    }
    SetHelpText(helpText);
}

XIcon::XIcon(int32_t width, int32_t height, const wchar_t* helpText) {
    SetSize(width, height);
    SetHelpText(helpText);
}

XIcon::~XIcon() {
    if (picture_) picture_->Release();
}

void XIcon::Draw() {
    DrawSprite(picture_, static_cast<float>(rect.left), static_cast<float>(rect.top));
    XWin::Draw();
}

void XIcon::SetHelpTextAll(const wchar_t* text) {
    SetHelpText(text);
    // With no child or several, just the icon's own tooltip changes and no child is resized.
    if (children.size() != 1) return;
    XWin* only = children.front();
    only->SetSize(only->GetWidth(), GetHeight());
    only->SetHelpText(text);
}
