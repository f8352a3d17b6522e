/*
 * Loads the pictures of one unit type, draws the one that fits the item's state and turns mouse
 * input into calls to the click handler or the chooser host. Press and hover move through look,
 * but Draw lets disabled and then the global chosen type override it. StartSlide sets the path and
 * the clock; Tick advances them and calls the arrival handler at most once per slide.
 */
#include "ingame/hud/tolv_unit_info_ctrl_item.h"

#include "core/render/complex_sprite.h"
#include "ingame/hud/chosen_unit_type.h"
#include "ingame/hud/new_unit_chooser_host.h"
#include "model/units/unit_desc.h"
#include "ui/looks/load_sprite.h"
#include "ui/ui_clock.h"

namespace {

enComplexSprite* LoadUnitItemSprite(const std::string& name) {
    return name.empty() ? nullptr : LoadSprite(name);
}

// Takes the pointer by reference and nulls it, so a repeated release does nothing.
void ReleaseUnitItemSprite(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}

}  // namespace

XTolvUnitInfoCtrlItem::XTolvUnitInfoCtrlItem(int32_t unitType, XCallback<int32_t> click)
    : click_(std::move(click)) {
    if (const UNIT* desc = GetUnitDesc(unitType)) {
        icon = LoadUnitItemSprite(desc->unit_icon_id);
        activeIcon = LoadUnitItemSprite(desc->active_id);
        pressedIcon = LoadUnitItemSprite(desc->pressed_id);
    }
    disabledOverlay = LoadSprite(kDisabledOverlayName);
    frame = LoadSprite(kFrameName);
    SetData(unitType);
    SetSize(kWidth, kHeight);
}

XTolvUnitInfoCtrlItem::~XTolvUnitInfoCtrlItem() {
    ReleaseUnitItemSprite(icon);
    ReleaseUnitItemSprite(activeIcon);
    ReleaseUnitItemSprite(pressedIcon);
    ReleaseUnitItemSprite(disabledOverlay);
    ReleaseUnitItemSprite(frame);
}

void XTolvUnitInfoCtrlItem::Destroy() {
    // A window may still hold the item (the hover, a list's selection) and call into it later:
    // with the handlers gone, nothing reaches the chooser through a destroyed item.
    click_.Clear();
    arrived_.Clear();
    sliding = 0;
    XCtrlItem::Destroy();
}

void XTolvUnitInfoCtrlItem::Draw() {
    enComplexSprite* shown = nullptr;
    // Disabled comes first: a chosen type that is greyed shows its plain icon under the overlay.
    if (disabled)
        shown = icon;
    else if (GetUnitType() == gChosenUnitType)
        shown = pressedIcon;
    else if (look == kLookNormal)
        shown = icon;
    else if (look == kLookHover)
        shown = activeIcon;
    DrawSpriteAt(kIconX, kIconY, shown);
    DrawSpriteAt(0, 0, frame);
    if (disabled) DrawSpriteAt(kIconX, kIconY, disabledOverlay);
    XWin::Draw();
}

int XTolvUnitInfoCtrlItem::OnLButtonDown(XPoint) {
    // An item already pressed ignores further presses until the button is released or the pointer
    // leaves.
    if (!alive || disabled || (look != kLookNormal && look != kLookHover)) return 0;
    look = kLookPressed;
    XWinRef self(this);
    // The handler may destroy this item, which clears click_; the local copy keeps the running
    // callback intact.
    const XCallback<int32_t> click = click_;
    click(GetUnitType());
    return 0;
}

int XTolvUnitInfoCtrlItem::OnLButtonUp(XPoint) {
    if (look == kLookPressed) look = kLookNormal;
    return 1;
}

int XTolvUnitInfoCtrlItem::OnRButtonDown(XPoint) {
    if (!alive) return 0;
    XWinRef self(this);
    GetNewUnitChooserHost().ShowUnitHelp(GetUnitType());
    return 0;
}

int XTolvUnitInfoCtrlItem::OnMouseMove(XPoint, XPoint) {
    return 0;
}

int XTolvUnitInfoCtrlItem::OnMouseEnter() {
    if (look == kLookNormal) look = kLookHover;
    if (alive) {
        XNewUnitChooserHost& host = GetNewUnitChooserHost();
        if (host.IsScreenRunning() && !sliding) host.ShowUnitTypeInfo(GetUnitType());
    }
    return XCtrlItem::OnMouseEnter();
}

int XTolvUnitInfoCtrlItem::OnMouseLeave() {
    if (look == kLookPressed || look == kLookHover) look = kLookNormal;
    // While a type is chosen the information stays up when the pointer leaves.
    if (alive && gChosenUnitType == kNoChosenUnitType) GetNewUnitChooserHost().HideUnitInfo();
    return XCtrlItem::OnMouseLeave();
}

void XTolvUnitInfoCtrlItem::StartSlide(XPoint from, XPoint to, float seconds, int32_t index) {
    origin = from;
    destination = to;
    duration = seconds;
    timeLeft = seconds;
    displayIndex = index;
    sliding = 1;
    MoveTo(from.x, from.y);
}

void XTolvUnitInfoCtrlItem::Tick() {
    XCtrlItem::Tick();
    if (!sliding || !alive) return;
    timeLeft -= UIClock().FrameStep();
    bool arrived = false;
    // A duration of zero or less arrives on the first tick, and the division below is skipped.
    if (timeLeft <= 0.0f || duration <= 0.0f) {
        timeLeft = 0.0f;
        sliding = 0;
        arrived = true;
    }
    // The share of the way still to go. With 0.1 of 0.4 seconds left it is 0.25, so a slide from y
    // -78 to 50 stands at 50 - 128 * 0.25 = 18. On arrival it is 0, which lands exactly on the
    // destination.
    const float left = duration > 0.0f ? timeLeft / duration : 0.0f;
    const auto along = [left](int32_t to, int32_t from) {
        return static_cast<int32_t>(static_cast<float>(to) + static_cast<float>(from - to) * left);
    };
    MoveTo(along(destination.x, origin.x), along(destination.y, origin.y));
    if (!arrived) return;
    // Last: the handler moves the items into the list, and may take this one away.
    XWinRef self(this);
    const XCallback<int32_t> arrivedHandler = arrived_;
    arrivedHandler(displayIndex);
}
