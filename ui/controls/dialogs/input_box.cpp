#include "ui/controls/dialogs/input_box.h"

#include "core/render/complex_sprite.h"
#include "core/render/screen_text.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/pictures/tiled_sprite.h"
#include "ui/controls/text/multi_text_input_ctrl.h"
#include "ui/draw_target.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/text_fitting.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"

XInputBox::XInputBox(const std::wstring& prompt, uint32_t flags)
    : XOriginalDialogBox(flags, nullptr, kSound) {
    auto* background = new XTiledWin(420, 155, 1);
    AddChildFirst(background, false);
    background->MoveTo(rect.left, rect.top);
    SetSize(420, 225);
    strip_ = LoadSprite(kStripName);
    caption_ = CreateTextSprite(prompt, gUIFonts[kSystemFont13]);
    constexpr int32_t kInputLeft = 30, kInputWidth = 360, kInputHeight = 100;
    // The empty input was the box's own blue, with nothing to show where to type: it stands on a
    // darker field in a thin frame, drawn before it. The box lets the screen behind show through;
    // the field does not (an opaque panel under the dark strip), so no text shows in the input
    // but the typed one.
    const int32_t fieldWidth = kInputWidth + 2 * kFieldMargin, fieldHeight = kInputHeight + 2 * kFieldMargin;
    AddChildAt(kInputLeft - kFieldMargin, kInputTop - kFieldMargin,
               new XTiledSprite(kFieldName, fieldWidth, fieldHeight), false);
    AddChildAt(kInputLeft - kFieldMargin, kInputTop - kFieldMargin,
               new XTiledSprite(kStripName, fieldWidth, fieldHeight), false);
    AddChildAt(kInputLeft - kFieldMargin, kInputTop - kFieldMargin, new XBorderWithBg(fieldWidth, fieldHeight, 0),
               false);
    auto* input = new XMultiTextInputCtrl(kInputWidth, kInputHeight, 250);
    AddChildAt(kInputLeft, kInputTop, input, false);
    contentWindow = input;
    OnScreenResize();
}

XInputBox::~XInputBox() {
    if (strip_) strip_->Release();
    if (caption_) caption_->Release();
}

XMultiTextInputCtrl* XInputBox::Input() const {
    return static_cast<XMultiTextInputCtrl*>(contentWindow);
}

int XInputBox::OnShow() {
    SetFocus(contentWindow);
    return 0;
}

int XInputBox::OnSetFocus() {
    SetFocus(contentWindow);
    XWin::OnSetFocus();
    return 1;
}

void XInputBox::Draw() {
    Block()->PlaceConnector();
    XDialog::Draw();
    // The prompt stands inside the frame, under its top edge and above the input, on a strip
    // that follows its width: on the frame's edge it cut the border and read as a black bar.
    const int32_t width = TextObjectWidth(caption_);
    const int32_t left = (GetWidth() - width) / 2;
    // Drawn three times over: the strip's picture is faint.
    for (int i = 0; i < 3; ++i)
        StretchSprite(strip_, static_cast<float>(rect.left + left - kPromptPadding),
                      static_cast<float>(rect.top + kPromptTop - 1),
                      static_cast<float>(rect.left + left + width + kPromptPadding),
                      static_cast<float>(rect.top + kInputTop - 2));
    DrawText(left, kPromptTop, caption_, 0xFFFFFFFFu);
}

int XInputBox::OnChar(uint32_t character) {
    if (character == 27) {
        result = kBoxSecond;
        Close(1);
        return 0;
    }
    if (character == 32) return 0;
    return XOriginalDialogBox::OnChar(character);
}

int XInputBox::OnKeyDown() {
    const bool ctrl = IsKeyDown(plat::kScanLeftCtrl, false) || IsKeyDown(plat::kScanRightCtrl, false);
    if (ctrl && IsKeyDown(plat::kScanReturn, false)) {
        result = kBoxFirst;
        Close(1);
        return 0;
    }
    return XWin::OnKeyDown();
}
