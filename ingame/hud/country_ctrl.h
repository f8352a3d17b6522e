#pragma once
// XCountryCtrl: the country panel inside the right panel: the name of the country under the
// mouse (or chosen), a status picture (whose ally it is, as far as the local player may know),
// a control picture (who holds its territory), five money values with tool tips and, for a
// disclosed country that has paid its disclose money, the indemnity shield. Places come from the
// layout texts "tolv_country_name_data", "tolv_panel_logo_pos", "tolv_panel_money_pos" and
// "tolv_indemnity_pos".
#include <array>
#include <cstdint>
#include <string>

#include "ui/win.h"

class XGameData;
class XIcon;
class XLogoCtrl;
class XMoneyCtrl;
class XTextCtrlEx;

class XCountryCtrl : public XWin {
public:
    // The five values, in their order.
    enum Value : int32_t { kBank = 0, kSecondValue = 1, kGuerrilla = 2, kRevenuePerTurn = 3, kTurnsLeft = 4 };
    static constexpr int32_t kValueCount = 5;
    static constexpr int32_t kIconWidth = 120;
    static constexpr int32_t kIconHeight = 26;
    static constexpr const char* kShieldPicture = "Indemnity_shield.dds";

    XCountryCtrl();
    ~XCountryCtrl() override;

    void Draw() override;

    // Fills the panel for the country of that id in the game; no such country (or no game)
    // clears it. Blinking values keep blinking.
    void ShowCountry(int32_t countryId, XGameData* game);
    // 0 stops every value's blinking; 1 starts the guerrilla value's, 4 the second value's, 5
    // the bank's; other phases do nothing.
    void HighlightMoney(int32_t phase);

    int32_t LastCountryId() const { return lastCountryId_; }
    bool HasShield() const { return shield_; }
    const std::wstring& NameText() const { return nameText_; }
    XLogoCtrl* StatusLogo() const { return status_; }
    XLogoCtrl* ControlLogo() const { return control_; }
    XMoneyCtrl* MoneyValue(int32_t index) const { return values_[static_cast<size_t>(index)]; }
    XIcon* MoneyIcon(int32_t index) const { return icons_[static_cast<size_t>(index)]; }

private:
    void SetName(const std::wstring& text);

    XTextCtrlEx* name_ = nullptr;
    std::wstring nameText_;
    int32_t nameX_ = 0, nameY_ = 0, nameWidth_ = 0, nameHeight_ = 0;
    XLogoCtrl* status_ = nullptr;
    XLogoCtrl* control_ = nullptr;
    std::array<XMoneyCtrl*, kValueCount> values_{};
    std::array<XIcon*, kValueCount> icons_{};
    enComplexSprite* shieldPicture_ = nullptr;
    int32_t shieldX_ = 0, shieldY_ = 0;
    bool shield_ = false;
    int32_t lastCountryId_ = 0;
};
