/*
 * Shows one line of text through a sprite that the label owns and releases. The text is fitted to
 * the maximum width first, and the window then takes its width from the sprite made of the result.
 */
#include "ui/controls/text/text_ctrl.h"

#include "core/render/screen_text.h"
#include "ui/looks/text_fitting.h"
#include "ui/looks/ui_fonts.h"

XTextCtrl::XTextCtrl(const std::wstring& text, uint32_t argb, enFont* font, int32_t maxWidth)
    : color_(argb), font_(font), maxWidth_(maxWidth) {
    const std::wstring shown = Fit(text);
    text_ = CreateTextSprite(shown, font);
    if (shown != text) SetHelpText(text.c_str());
    SetSize(TextObjectWidth(text_), GetUIFontHeight(font));
}

XTextCtrl::~XTextCtrl() {
    if (text_) text_->Release();
}

std::wstring XTextCtrl::Fit(const std::wstring& text) const {
    return maxWidth_ < 0 ? text : EllipsizeText(text, maxWidth_, font_);
}

void XTextCtrl::SetText(const std::wstring& text) {
    if (!text_) return;
    text_->setText(Fit(text));
    SetSize(TextObjectWidth(text_), 16);
}

std::wstring XTextCtrl::GetText() const {
    return text_ ? text_->text() : std::wstring();
}

void XTextCtrl::Draw() {
    if (outline_ != 0) {
        constexpr int32_t kAround[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        // Four copies shifted by one pixel each way form the outline; the text itself has to be
        // drawn after them, or they would cover it.
        for (const auto& d : kAround) XWin::DrawText(d[0], d[1], text_, outline_);
    }
    XWin::DrawText(0, 0, text_, color_);
    XWin::Draw();
}
