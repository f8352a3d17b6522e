#include "ingame/hud/combat/fire_button.h"

#include "core/render/complex_sprite.h"
#include "ui/looks/load_sprite.h"

namespace {

void ReleaseFireButtonSprite(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}

}  // namespace

XFireButton::XFireButton(int32_t weapon, bool fired, const std::string& picture, XCallback<int32_t> click)
    : weapon_(weapon), fired_(fired), click_(std::move(click)) {
    picture_ = picture.empty() ? nullptr : LoadSprite(picture);
    usedMark_ = LoadSprite(kUsedMarkName);
    if (picture_) {
        pictureWidth_ = static_cast<int32_t>(picture_->width);
        pictureHeight_ = static_cast<int32_t>(picture_->height);
    }
    SetSize(pictureWidth_, pictureHeight_);
}

XFireButton::~XFireButton() {
    ReleaseFireButtonSprite(picture_);
    ReleaseFireButtonSprite(usedMark_);
}

void XFireButton::Destroy() {
    // A window may still hold the button (the hover) and call into it later: nothing reaches the
    // weapon choice through a destroyed button.
    click_.Clear();
    XWin::Destroy();
}

void XFireButton::Draw() {
    DrawSpriteAt(0, 0, picture_);
    if (fired_ && usedMark_) {
        // Its right and bottom edges 1 and 2 pixels inside the picture's.
        const int32_t x = pictureWidth_ - static_cast<int32_t>(usedMark_->width) - 1;
        const int32_t y = pictureHeight_ - static_cast<int32_t>(usedMark_->height) - 2;
        DrawSpriteAt(x, y, usedMark_);
    }
}

int XFireButton::OnLButtonDown(XPoint) {
    if (state_ == kNormal || state_ == kHover) state_ = kLeftHeld;
    return 1;
}

int XFireButton::OnLButtonUp(XPoint) {
    if (state_ != kLeftHeld) return 1;
    state_ = kNormal;
    XWinRef self(this);  // the callback closes the panel that holds this button
    click_(fired_ ? (weapon_ | kFiredBit) : weapon_);
    return 1;
}

int XFireButton::OnRButtonDown(XPoint) {
    if (state_ == kNormal || state_ == kHover) state_ = kRightHeld;
    return 1;
}

int XFireButton::OnRButtonUp(XPoint) {
    if (state_ == kRightHeld) state_ = kNormal;
    return 1;
}

int XFireButton::OnMouseEnter() {
    if (state_ == kNormal) state_ = kHover;
    return 1;
}

int XFireButton::OnMouseLeave() {
    if (state_ == kLeftHeld || state_ == kHover) state_ = kNormal;
    return 1;
}
