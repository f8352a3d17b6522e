#pragma once
// XRestoreProfile: the screen on which a player brings an existing online account onto this
// computer: alias and password, a log-in through the connection dialog and one request; when the
// server accepts, a local profile of that alias and password is made and the lobby opens.
#include <cstdint>

#include "ui/win.h"

class XButtonsBlock;
class XTextInputCtrl;
class XTiledWin;

class XRestoreProfile : public XWin {
public:
    static constexpr int32_t kWidth = 360;
    static constexpr int32_t kBackgroundHeight = 130;
    static constexpr int32_t kMaxAlias = 31;
    // The log-in carries at most 14 characters of password: a longer one could never be right.
    static constexpr int32_t kMaxPassword = 14;

    XRestoreProfile();

    int OnOK();
    int OnCancel();

    int OnShow() override;
    int OnChar(uint32_t character) override;
    int OnKeyDown() override;
    void Draw() override;
    int OnScreenResize() override;

    XTextInputCtrl* AliasInput() const { return alias_; }
    XTextInputCtrl* PasswordInput() const { return password_; }

private:
    XTiledWin* background_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    XTextInputCtrl* alias_ = nullptr;
    XTextInputCtrl* password_ = nullptr;
};
