/*
 * Drives a picture button through a small state machine: entering, leaving, pressing and releasing
 * the mouse change the state, and Draw picks the look from it. State 3 ignores all of these until
 * SetState changes it.
 */
#include "ui/controls/record_button.h"

#include "core/render/complex_sprite.h"
#include "ui/controls/buttons_file.h"
#include "ui/draw_target.h"
#include "ui/load_sprite.h"

XRecordButton::XRecordButton(const std::string& recordName, XCallback<> click) : click_(std::move(click)) {
    XButtonRecord record;
    hasRecord_ = GetButtonRecord(recordName, record);
    if (!hasRecord_) return;  // logged once by the look-up; the button draws nothing
    for (int look = 0; look < 4; ++look)
        if (record.Texture(look)[0]) looks_[static_cast<size_t>(look)] = LoadSprite(record.Texture(look));
    SetSize(record.width, record.height);
}

XRecordButton::~XRecordButton() {
    for (enComplexSprite* look : looks_)
        if (look) look->Release();
}

void XRecordButton::Draw() {
    const size_t look = state_ >= 0 && state_ < 4 ? static_cast<size_t>(state_) : 0;
    // A look without a texture, or a state outside 0 to 3, falls back to the normal look.
    DrawSprite(looks_[look] ? looks_[look] : looks_[0], static_cast<float>(rect.left),
               static_cast<float>(rect.top));
    XWin::Draw();
}

int XRecordButton::OnLButtonDown(XPoint) {
    if (state_ != 3) state_ = 2;
    return 0;
}

int XRecordButton::OnLButtonUp(XPoint) {
    // Leaving resets the press, so pressing, leaving, returning and releasing does not click.
    if (state_ != 2) return 0;
    // Set before the handler runs, so a state the handler sets, such as 3, is not overwritten.
    state_ = 1;
    XWinRef self(this);  // the handler may remove the button
    click_();
    return 0;
}

int XRecordButton::OnMouseEnter() {
    if (state_ != 3) state_ = 1;
    return XWin::OnMouseEnter();
}

int XRecordButton::OnMouseLeave() {
    if (state_ != 3) state_ = 0;
    return XWin::OnMouseLeave();
}
