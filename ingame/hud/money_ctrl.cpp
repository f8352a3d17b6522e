/*
 * Shows a number centred in its box and, while blinking, drives a colour pulse from the drawing
 * itself. The constructor reads the layout and creates the sprites, SetValue changes text and
 * visibility, and SetBlinking picks the starting colour. UpdateBlink runs from Draw, so the pulse
 * stands still while the value is hidden.
 */
#include "ingame/hud/money_ctrl.h"

#include <string>

#include "core/render/complex_sprite.h"
#include "core/render/screen_text.h"
#include "ingame/hud/hud_colors.h"
#include "ingame/hud/tolv_layout.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"
#include "ui/ui_clock.h"

XMoneyCtrl::XMoneyCtrl() {
    const XTolvLayout info = XTolvLayout::Read("tolv_panel_info_data");
    centreWidth_ = info.Int(0);
    textY_ = info.Int(1);
    baseColor_ = info.Color(2);
    color_ = baseColor_;
    const std::wstring marker = XTolvLayout::Read("tolv_panel_leaked_resource").Text(0);
    std::string markerName;
    // Each wide character keeps only its low byte, so the picture's name must fit in single-byte
    // characters.
    for (wchar_t c : marker) markerName.push_back(static_cast<char>(c & 0xFF));
    if (!markerName.empty()) marker_ = LoadSprite(markerName);
    text_ = CreateTextSprite(L"", gUIFonts[kSystemFont13]);
}

XMoneyCtrl::~XMoneyCtrl() {
    if (text_) text_->Release();
    if (marker_) marker_->Release();
}

void XMoneyCtrl::SetValue(int32_t value) {
    value_ = value;
    visible_ = value >= 0;
    if (text_) text_->setText(std::to_wstring(value));
}

void XMoneyCtrl::SetBlinking(bool on) {
    blinking_ = on;
    // Switching on again during a pulse restarts it from the low end.
    rising_ = true;
    color_ = on ? static_cast<uint32_t>(kPulseLow) : baseColor_;
}

void XMoneyCtrl::UpdateBlink() {
    const float dt = UIClock().FrameStep();
    // The range from low to high is 7831296, half the speed, so one sweep takes about half a
    // second.
    const int64_t step = static_cast<int64_t>(static_cast<double>(kPulseSpeed) * dt);
    // Signed arithmetic in 64 bits: the sum may pass the 32-bit range before it is clamped.
    const int64_t current = static_cast<int32_t>(color_);
    if (rising_) {
        const int64_t sum = current + step;
        if (sum >= kPulseHigh) {
            color_ = static_cast<uint32_t>(kPulseHigh);
            rising_ = false;
        } else {
            // The mask keeps alpha and red: at 0.02 seconds the step is 313251, and FF880000
            // becomes FF8CC7A3, stored as FF8C0000. Green therefore appears only at the high end.
            color_ = static_cast<uint32_t>(sum) & 0xFFFF0000u;
        }
    } else {
        const int64_t difference = current - step;
        if (difference <= kPulseLow) {
            color_ = static_cast<uint32_t>(kPulseLow);
            rising_ = true;
        } else {
            color_ = static_cast<uint32_t>(difference) & 0xFFFF0000u;
        }
    }
}

void XMoneyCtrl::Draw() {
    if (visible_) {
        if (blinking_) {
            if (marker_) DrawSprite(marker_, static_cast<float>(rect.left - 4), static_cast<float>(rect.top - 2));
            UpdateBlink();
        }
        const int32_t width = text_ ? static_cast<int32_t>(text_->width()) : 0;
        // A box of 60 and a text of 24 start the text at 18; a wider text starts left of the box.
        DrawText((centreWidth_ - width) >> 1, textY_, text_, HudShownColor(color_));
    }
    XWin::Draw();
}
