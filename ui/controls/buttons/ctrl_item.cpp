/*
 * Turns mouse messages into the item's state and fires its handlers, giving derived items
 * overridable defaults for selection, text and value. Press and release move the state between
 * pressed and hover, entering and leaving reset the click count, and mouse messages leave a
 * disabled state as it is.
 */
#include "ui/controls/buttons/ctrl_item.h"

XCtrlItem::XCtrlItem() = default;
XCtrlItem::~XCtrlItem() = default;

int XCtrlItem::OnLButtonDown(XPoint) {
    if (state == kDisabled) return 0;
    state = kPressed;
    // A callback that removes the item from its list cannot free it underneath; callbacks are
    // copied before the call because they may replace the stored ones.
    XWinRef self(this);
    const XCallback<XCtrlItem*> press = press_;
    press(this);
    if (clickHandlerSet) {
        const XCallback<> click = click_;
        click();
    }
    return 0;
}

int XCtrlItem::OnLButtonUp(XPoint) {
    if (state == kPressed) {
        // Entering zeroes the count, so the first release makes it 1 and calls nothing, while the
        // second makes it 2 and calls the double click handler.
        ++clickCount;
        state = kHover;
        if (clickCount > 1) {
            XWinRef self(this);
            const XCallback<XCtrlItem*> doubleClick = doubleClick_;
            doubleClick(this);
        }
    } else if (state == kNormal || state == kHover) {
        state = kHover;
    }
    return 0;
}

int XCtrlItem::OnMouseEnter() {
    if (state != kDisabled) state = kHover;
    clickCount = 0;
    return XWin::OnMouseEnter();
}

int XCtrlItem::OnMouseLeave() {
    if (state != kDisabled) state = kNormal;
    clickCount = 0;
    return XWin::OnMouseLeave();
}

void XCtrlItem::Select() {
    selected = 1;
}

void XCtrlItem::Deselect() {
    selected = 0;
}

const char* XCtrlItem::GetTextA() {
    return nullptr;
}

int32_t XCtrlItem::GetData() {
    return data;
}

const wchar_t* XCtrlItem::GetTextW() {
    return nullptr;
}

void XCtrlItem::SetClickHandler(XCallback<> click) {
    click_ = std::move(click);
    // OnLButtonDown tests this flag, so storing click_ without it would leave the handler
    // uncalled.
    clickHandlerSet = 1;
}

void XCtrlItem::SetPressHandler(XCallback<XCtrlItem*> press) {
    press_ = std::move(press);
}

bool XCtrlItem::IsEnabled() {
    return state != kDisabled;
}

void XCtrlItem::Disable() {
    if (IsEnabled()) state = kDisabled;
}

void XCtrlItem::Enable() {
    // The guard keeps a hovered or pressed item from being reset to normal.
    if (!IsEnabled()) state = kNormal;
}

bool XCtrlItem::IsSelected() {
    return selected != 0;
}

void XCtrlItem::SetState(int32_t newState) {
    // Stored unchecked, so this can also take an item out of the disabled state.
    state = newState;
}

void XCtrlItem::SetValue(int32_t newValue) {
    value = newValue;
}

int32_t XCtrlItem::GetValue() {
    return value;
}

const char* XCtrlItem::GetName() {
    return itemName;
}
