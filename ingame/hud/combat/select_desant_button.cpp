/*
 * Runs one clickable picture slot. The constructor loads the sprites and fixes the size, the mouse
 * handlers move state_ between normal, hover and two held states, and Draw reads that state to
 * pick the picture. A click is a press and a release on the same slot: the release reports only
 * while state_ still holds the matching press, and leaving resets it, so dragging off cancels the
 * click.
 */
#include "ingame/hud/combat/select_desant_button.h"

#include "core/render/complex_sprite.h"
#include "model/units/unit_desc.h"
#include "ui/looks/load_sprite.h"

namespace {

void ReleaseDesantSprite(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}

enComplexSprite* LoadDesantSprite(const std::string& name) {
    return name.empty() ? nullptr : LoadSprite(name);
}

}  // namespace

XSelectDesantButton::XSelectDesantButton(const UNIT* pictures, int32_t value, bool canMove, int32_t mark,
                                         Callbacks callbacks)
    : value_(value), canMove_(canMove), mark_(mark), callbacks_(std::move(callbacks)) {
    if (pictures) {
        icon_ = LoadDesantSprite(pictures->unit_icon_id);
        active_ = LoadDesantSprite(pictures->active_id);
    }
    marks_[0] = LoadSprite(kNoMoveMarkName);
    marks_[1] = LoadSprite(kFiredMarkName);
    marks_[2] = LoadSprite(kStuckMarkName);
    // The normal picture alone sets the size; the lit one is drawn in the same area. Without it
    // the slot is 56 by 56, so it still has an area to hit.
    iconWidth_ = icon_ ? static_cast<int32_t>(icon_->width) : kBareSlotSize;
    iconHeight_ = icon_ ? static_cast<int32_t>(icon_->height) : kBareSlotSize;
    SetSize(iconWidth_, iconHeight_);
}

XSelectDesantButton::~XSelectDesantButton() {
    ReleaseDesantSprite(icon_);
    ReleaseDesantSprite(active_);
    for (enComplexSprite*& mark : marks_) ReleaseDesantSprite(mark);
}

void XSelectDesantButton::Destroy() {
    // Dropping the callbacks first means a late mouse event on a destroyed slot no longer holds
    // its owner's handlers.
    callbacks_ = Callbacks{};
    XWin::Destroy();
}

const char* XSelectDesantButton::MarkName() const {
    if (IsEmpty()) return nullptr;
    if (mark_ == kMarkFired) return kFiredMarkName;
    if (mark_ == kMarkCannotMove) return kStuckMarkName;
    if (!canMove_ && mark_ == kNoMark) return kNoMoveMarkName;
    return nullptr;
}

void XSelectDesantButton::Draw() {
    if (IsEmpty()) return;
    DrawSpriteAt(0, 0, state_ == kHover ? active_ : icon_);
    enComplexSprite* mark = nullptr;
    // The first match wins: a unit that has fired shows that mark even when canMove_ is false too.
    // MarkName tests in the same order.
    if (mark_ == kMarkFired)
        mark = marks_[1];
    else if (mark_ == kMarkCannotMove)
        mark = marks_[2];
    else if (!canMove_)
        mark = marks_[0];
    if (!mark) return;
    // For a picture 64 wide and a mark 16 wide, x is 64 - 10 - 16 = 38.
    const int32_t x = iconWidth_ - kMarkInsetX - static_cast<int32_t>(mark->width);
    const int32_t y = iconHeight_ - kMarkInsetY - static_cast<int32_t>(mark->height);
    DrawSpriteAt(x, y, mark);
}

int XSelectDesantButton::OnLButtonDown(XPoint) {
    // A press is ignored while the other button is held, so the first button keeps the click.
    if (state_ == kNormal || state_ == kHover) state_ = kLeftHeld;
    return 1;
}

int XSelectDesantButton::OnLButtonUp(XPoint) {
    if (state_ != kLeftHeld) return 1;
    state_ = kNormal;
    XWinRef self(this);  // the click may empty the panel that holds this button
    // A copy, because Destroy replaces callbacks_ and may run while the click is being handled.
    const XCallback<int32_t> click = callbacks_.click;
    click(value_);
    return 1;
}

int XSelectDesantButton::OnRButtonDown(XPoint) {
    if (state_ == kNormal || state_ == kHover) state_ = kRightHeld;
    return 1;
}

int XSelectDesantButton::OnRButtonUp(XPoint) {
    if (state_ != kRightHeld) return 1;
    state_ = kNormal;
    XWinRef self(this);
    const XCallback<int32_t> click = callbacks_.click;
    // Unit 5 is reported as 0x80000005, which is negative as int32_t; the receiver must mask the
    // bit off to get the id.
    click(static_cast<int32_t>(static_cast<uint32_t>(value_) | kRightClickBit));
    return 1;
}

int XSelectDesantButton::OnMouseEnter() {
    if (state_ == kNormal) state_ = kHover;
    XWinRef self(this);
    if (IsEmpty()) {
        const XCallback<int32_t> leave = callbacks_.leave;
        leave(value_);
    } else {
        const XCallback<int32_t> hover = callbacks_.hover;
        hover(value_);
    }
    return 1;
}

int XSelectDesantButton::OnMouseLeave() {
    state_ = kNormal;
    XWinRef self(this);
    const XCallback<int32_t> leave = callbacks_.leave;
    leave(value_);
    return 1;
}
