#pragma once
// XConfirmPasswordDlg: asks for a password a second time (registration and the lobby's profile
// pages). DoModal answers 0 after OK and 1 after Cancel or Esc; the caller then reads the text
// and destroys the dialog.
#include <cstdint>
#include <string>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XTextCtrlEx;
class XTextInputCtrl;
class XTiledWin;

class XConfirmPasswordDlg : public XDialog {
public:
    static constexpr int32_t kWidth = 280;
    static constexpr int32_t kHeight = 250;
    static constexpr int32_t kBackgroundHeight = 180;
    static constexpr int32_t kMaxPassword = 15;
    static constexpr uint32_t kTextColour = 0xFF67A3D4;

    XConfirmPasswordDlg();

    // Shows the dialog modally without a backdrop, the focus in the input; the cancelled flag.
    int32_t DoModal(bool destroyAfter) override;

    int OnShow() override;
    int OnChar(uint32_t character) override;
    void Draw() override;
    int OnScreenResize() override;

    int OnOK();
    int OnCancel();

    bool IsCancelled() const { return cancelled_ != 0; }
    // The confirmed text, narrowed to 8 bits: at most 15 characters, empty after a cancel.
    std::string GetText() const { return confirmed_; }

    XTextInputCtrl* Input() const { return input_; }
    XTextCtrlEx* Caption() const { return caption_; }
    XButtonsBlock* Buttons() const { return buttons_; }

private:
    int32_t cancelled_ = 0;
    std::string confirmed_;
    XTiledWin* background_ = nullptr;
    XTextCtrlEx* caption_ = nullptr;
    XTextInputCtrl* input_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
};
