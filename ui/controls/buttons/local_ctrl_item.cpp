/*
 * Loads one sprite per look from a single buttons record and draws the one that fits the item's
 * state. The constructor fills the five pointers, Draw chooses among them, and the destructor
 * releases them. Look finds them by the record's look number, where the focused look serves as the
 * selected one.
 */
#include "ui/controls/buttons/local_ctrl_item.h"

#include "ui/controls/buttons/button_looks.h"

XLocalCtrlItem::XLocalCtrlItem(const std::string& buttonName) {
    XButtonRecord record;
    if (!GetButtonRecord(buttonName, record)) return;  // logged there
    normal_ = LoadButtonLook(record, XButtonRecord::kNormal);
    hover_ = LoadButtonLook(record, XButtonRecord::kHover);
    pressed_ = LoadButtonLook(record, XButtonRecord::kPressed);
    disabled_ = LoadButtonLook(record, XButtonRecord::kDisabled);
    selected_ = LoadButtonLook(record, XButtonRecord::kFocused);
    SetSize(record.width, record.height);
}

XLocalCtrlItem::~XLocalCtrlItem() {
    ReleaseLook(normal_);
    ReleaseLook(pressed_);
    ReleaseLook(hover_);
    ReleaseLook(disabled_);
    ReleaseLook(selected_);
}

enComplexSprite* XLocalCtrlItem::Look(int look) const {
    switch (look) {
        case XButtonRecord::kNormal: return normal_;
        case XButtonRecord::kHover: return hover_;
        case XButtonRecord::kPressed: return pressed_;
        case XButtonRecord::kDisabled: return disabled_;
        case XButtonRecord::kFocused: return selected_;
        default: return nullptr;
    }
}

void XLocalCtrlItem::Draw() {
    enComplexSprite* look = nullptr;
    // Selection goes before the state, so a selected item that is disabled still shows the
    // selected look. Without that sprite the state decides.
    if (selected && selected_)
        look = selected_;
    else if (state == kNormal)
        look = normal_;
    else if (state == kHover)
        look = hover_;
    else if (state == kPressed)
        look = pressed_;
    else if (state == kDisabled)
        look = disabled_;
    if (look) DrawSpriteAt(0, 0, look);
    XWin::Draw();
}
