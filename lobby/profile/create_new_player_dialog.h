#pragma once
// XCreateNewPlayeDialog: the screen on which a player registers a new online account (alias,
// password, name, gender, e-mail address, country). The registration goes to the game server
// through the connection dialog after the administrator's log-in; once the server accepts it, the
// account becomes a local profile and the player goes on to the lobby, or for the very first
// profile on this computer to the mentor meeting panel. It lives in the lobby's library because
// it talks to the server and opens the lobby; the main menu reaches it through the front end's
// registry of screens.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/win.h"

class XButtonsBlock;
class XCheckBox;
class XCountrySelectCtrl;
class XSelectCtrl;
class XTextInputCtrl;
class XTiledWin;

class XCreateNewPlayeDialog : public XWin {
public:
    static constexpr int32_t kWidth = 445;
    static constexpr int32_t kHeight = 525;
    static constexpr int32_t kMaxName = 32;
    static constexpr int32_t kMaxAlias = 15;
    static constexpr int32_t kMaxEmail = 255;
    static constexpr int32_t kMaxPassword = 14;

    XCreateNewPlayeDialog();

    int OnRegister();
    int OnCancel();

    int OnShow() override;
    int OnChar(uint32_t character) override;
    int OnKeyDown() override;
    void Draw() override;
    void Tick() override;
    int OnScreenResize() override;

    XTextInputCtrl* AliasInput() const { return alias_; }
    XTextInputCtrl* PasswordInput() const { return password_; }
    XTextInputCtrl* NameInput() const { return name_; }
    XTextInputCtrl* EmailInput() const { return email_; }
    XSelectCtrl* GenderSelector() const { return gender_; }
    XCountrySelectCtrl* CountrySelector() const { return country_; }
    XCheckBox* SystemInfoBox() const { return systemInfo_; }
    XCheckBox* NotifyBox() const { return notify_; }

private:
    int OnNotifyClicked();
    void KeepOpenListOnTop();
    // Refuses with the tip and gives the focus to the control; always 0.
    int Refuse(const char* key, XWin* focus);

    XTiledWin* background_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    XTextInputCtrl* alias_ = nullptr;
    XTextInputCtrl* password_ = nullptr;
    XTextInputCtrl* name_ = nullptr;
    XSelectCtrl* gender_ = nullptr;
    XTextInputCtrl* email_ = nullptr;
    XCountrySelectCtrl* country_ = nullptr;
    XCheckBox* systemInfo_ = nullptr;
    XCheckBox* notify_ = nullptr;
    uint8_t touched_ = 0;
    // The selector moved to the end of the children while its list is open, and its place.
    XSelectCtrl* raised_ = nullptr;
    size_t raisedFrom_ = 0;
};

// The country as the registration sends it: narrowed to 8 bits, and a name in Russian letters
// replaced by its Latin name when the country table has one.
std::string RegistrationCountry(const std::wstring& shown);
