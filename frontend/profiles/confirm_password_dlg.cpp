/*
 * Runs a small modal window with one masked input, and hands the typed text to the caller once the
 * loop has ended. OK, Enter and Cancel or Esc end in OnOK or OnCancel, which set cancelled_ and
 * confirmed_ before closing; DoModal then returns the flag. The caller reads the text from the
 * dialog afterwards, so it must ask for destruction only when it does not need that text.
 */
#include "frontend/profiles/confirm_password_dlg.h"

#include "core/base/texts/text_table.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "core/engine/engine.h"
#include "ui/focus.h"
#include "ui/modal_stack.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr uint32_t kConfirmEscape = 27;
constexpr int32_t kConfirmCaptionY = 46;
constexpr int32_t kConfirmCaptionHeight = 20;
constexpr int32_t kConfirmCaptionFormat = 1;
constexpr int32_t kConfirmInputWidth = 155;
constexpr XPoint kConfirmInputPlace{57, 81};
constexpr int32_t kConfirmButtonsY = 200;

}  // namespace

XConfirmPasswordDlg::XConfirmPasswordDlg() {
    result = 0;
    cancelKey = 0;
    SetSize(kWidth, kHeight);
    background_ = new XTiledWin(kWidth, kBackgroundHeight, 1);
    AddChild(background_, false);
    background_->MoveToInParent(0, 0);

    caption_ = new XTextCtrlEx(::GetText("reg_confirmpwd"), kTextColour, kWidth, kConfirmCaptionHeight,
                               gUIFonts[kSystemFont13], kConfirmCaptionFormat);
    AddChild(caption_, false);
    caption_->MoveToInParent(0, kConfirmCaptionY);

    input_ = new XTextInputCtrl(kConfirmInputWidth, kMaxPassword, true, XTextInputCtrl::kTiles);
    input_->SetEnterHandler(XCallback<>(&XConfirmPasswordDlg::OnOK, this));
    // The typed marks in white: the input's own black would not show on its dark tiles.
    input_->textColor = 0xFFFFFFFF;
    AddChild(input_, false);
    input_->MoveToInParent(kConfirmInputPlace.x, kConfirmInputPlace.y);

    buttons_ = new XButtonsBlock(2);
    buttons_->AddButton(::GetText("stddb_cancel"), XCallback<>(&XConfirmPasswordDlg::OnCancel, this));
    buttons_->AddButton(::GetText("stddb_ok"), XCallback<>(&XConfirmPasswordDlg::OnOK, this));
    AddChild(buttons_, false);
    // Comes last in the constructor, as it places buttons_, which must exist by then.
    OnScreenResize();
}

int32_t XConfirmPasswordDlg::DoModal(bool destroyAfter) {
    // A second call while the loop runs starts no other loop and answers with the flag as it
    // stands.
    if (inModalLoop) return cancelled_;
    XWinRef self(this);
    PushModal(this, true);
    SetFocus(input_);
    RunModalLoop(this);
    // The closing key must not reach the window below.
    if (gEngine && gEngine->input) gEngine->input->keyboard.flush();
    // Copied before Destroy, after which the member may no longer be read.
    const int32_t value = cancelled_;
    RemoveFromParent();
    if (destroyAfter) Destroy();
    return value;
}

int XConfirmPasswordDlg::OnShow() {
    XWin::OnShow();
    if (input_) SetFocus(input_);
    return 0;
}

int XConfirmPasswordDlg::OnChar(uint32_t character) {
    if (character == kConfirmEscape) return OnCancel();
    return XDialog::OnChar(character);
}

void XConfirmPasswordDlg::Draw() {
    buttons_->PlaceConnector();
    XDialog::Draw();
}

int XConfirmPasswordDlg::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
    // The buttons adapt to the screen first, because the centring below reads their width.
    buttons_->OnScreenResize();
    buttons_->MoveToInParent((kWidth - buttons_->GetWidth()) / 2, kConfirmButtonsY);
    return 0;
}

int XConfirmPasswordDlg::OnOK() {
    confirmed_.clear();
    const std::wstring& typed = input_->GetText();
    // Stops at 15 characters. Each one keeps its low byte, so characters up to 0xFF keep their
    // value.
    for (size_t i = 0; i < typed.size() && i < static_cast<size_t>(kMaxPassword); ++i)
        confirmed_.push_back(static_cast<char>(typed[i] & 0xFF));
    cancelled_ = 0;
    // Both ways out close with 1; what tells them apart is cancelled_, set before the loop can
    // end.
    Close(1);
    return 0;
}

int XConfirmPasswordDlg::OnCancel() {
    // Drops the text of an earlier OK, so that GetText is empty after a cancel.
    confirmed_.clear();
    cancelled_ = 1;
    Close(1);
    return 0;
}
