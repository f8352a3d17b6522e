/*
 * Builds the country panel from layout texts and refills it on demand. The constructor creates the
 * child controls once, at places read by token position. ShowCountry then derives the name, two
 * logos and five numbers from the game's state and pushes them into those children. It also sets
 * shield_, which decides what the second number means, which tip its icon carries and whether Draw
 * paints the shield.
 */
#include "ingame/hud/country_ctrl.h"

#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "ingame/hud/hud_colors.h"
#include "ingame/hud/logo_ctrl.h"
#include "ingame/hud/money_ctrl.h"
#include "ingame/hud/tolv_layout.h"
#include "model/game_data.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

namespace {

// Player flags that add 2 to a shown value: the disclose money of the player's allies, and the
// guerrilla money of its disclosed allies.
constexpr int32_t kDiscloseBonusFlag = 0x40;
constexpr int32_t kGuerrillaBonusFlag = 0x80;
constexpr int32_t kRelationDisclosedAlly = 2;
// What a row is given when ShowCountry has nothing to put in it.
constexpr int32_t kHiddenValue = -1;

// Indexed by the Value enum, so the order must match it. ShowCountry swaps the second tip while
// the shield is shown.
const char* const kCountryIconTips[XCountryCtrl::kValueCount] = {
    "tt_treasure", "tt_secret_army", "tt_guerrilla", "tt_revenue_per_turn", "tt_revenue_turns_left"};

}  // namespace

XCountryCtrl::XCountryCtrl() {
    const XTolvLayout nameData = XTolvLayout::Read("tolv_country_name_data");
    nameWidth_ = nameData.Int(0);
    nameHeight_ = nameData.Int(1);
    // The third token is a colour the panel does not use: the name is always in the heading colour.
    nameX_ = nameData.Int(3);
    nameY_ = nameData.Int(4);
    name_ = new XTextCtrlEx(L"", HudShownColor(kHudHeadingColor), nameWidth_, nameHeight_, gUIFonts[kSystemFont10],
                            kTextCentreLines | kTextCentreBlock);
    AddChildAt(nameX_, nameY_, name_, false);

    const XTolvLayout logos = XTolvLayout::Read("tolv_panel_logo_pos");
    control_ = new XLogoCtrl();
    // The first pair of tokens places the control logo, the second pair the status logo.
    AddChildAt(logos.Int(0), logos.Int(1), control_, false);
    status_ = new XLogoCtrl();
    AddChildAt(logos.Int(2), logos.Int(3), status_, false);

    const XTolvLayout money = XTolvLayout::Read("tolv_panel_money_pos");
    for (int32_t i = 0; i < kValueCount; ++i) {
        // Tokens come in x, y pairs: row 2 reads tokens 4 and 5.
        const int32_t x = money.Int(static_cast<size_t>(2 * i));
        const int32_t y = money.Int(static_cast<size_t>(2 * i + 1));
        auto* icon = new XIcon(kIconWidth, kIconHeight, GetText(kCountryIconTips[i]).c_str());
        // The icon ends where the number begins: with x = 200 it covers 80 to 200.
        AddChildAt(x - kIconWidth, y, icon, false);
        icons_[static_cast<size_t>(i)] = icon;
        auto* value = new XMoneyCtrl();
        AddChildAt(x, y, value, false);
        values_[static_cast<size_t>(i)] = value;
    }

    const XTolvLayout shieldPos = XTolvLayout::Read("tolv_indemnity_pos");
    shieldX_ = shieldPos.Int(0);
    shieldY_ = shieldPos.Int(1);
    shieldPicture_ = LoadSprite(kShieldPicture);
}

XCountryCtrl::~XCountryCtrl() {
    if (shieldPicture_) shieldPicture_->Release();
}

void XCountryCtrl::SetName(const std::wstring& text) {
    nameText_ = text;
    name_->WrapText(text, HudShownColor(kHudHeadingColor), -1);
}

void XCountryCtrl::ShowCountry(int32_t countryId, XGameData* game) {
    lastCountryId_ = countryId;
    status_->SetPicture(XLogoCtrl::kNone);
    control_->SetPicture(XLogoCtrl::kNone);
    int32_t shown[kValueCount] = {kHiddenValue, kHiddenValue, kHiddenValue, kHiddenValue, kHiddenValue};

    XCountry* country = game ? game->GetCountry(countryId) : nullptr;
    if (!country) {
        status_->SetHelpText(L"");
        control_->SetHelpText(L"");
        SetName(L"");
    } else {
        const XCountry& k = *country;
        // Disclosed with no disclose money left. This has to be settled before the second value
        // and its tip are chosen below.
        shield_ = k.IsDisclosed() && k.disclosureMoney == 0;
        SetName(k.GetName());
        const int32_t local = game->GetLocalSide();
        const int32_t other = game->GetOpponentSide();
        const bool disabled = k.disabled == 1;
        bool revealed = false;

        // Whose ally it is, as far as the local player can tell.
        int32_t picture = XLogoCtrl::kNone;
        const char* tip = nullptr;
        // The first match wins, so a conquered country shows as defeated even if it is also
        // somebody's ally.
        if (disabled) {
            picture = XLogoCtrl::kDisabled, tip = "tt_disabled_country";
        } else if (k.IsConqueredBy(local)) {
            // The defeated picture belongs to the loser: a country conquered by the local side
            // gets the opponent's picture, and the other way round below.
            picture = XLogoCtrl::ForSide(XLogoCtrl::kDefeated, other), tip = "tt_en_defeated";
        } else if (k.IsConqueredBy(other)) {
            picture = XLogoCtrl::ForSide(XLogoCtrl::kDefeated, local), tip = "tt_my_defeated";
        } else if (k.IsDisclosedAllyOf(local)) {
            picture = XLogoCtrl::ForSide(XLogoCtrl::kDisclosed, local), tip = "tt_my_disclosed";
        } else if (k.IsDisclosedAllyOf(other)) {
            picture = XLogoCtrl::ForSide(XLogoCtrl::kDisclosed, other), tip = "tt_en_disclosed";
        } else {
            int32_t mine = 0, theirs = 0, open = 0;
            game->GetCountries().CountSecretAllies(local, k.sizeClass, mine, theirs, open);
            if ((game->GetModeFlags() & kModeReplay) == 0) {
                // The local side's own secret ally is shown outright. The opponent's is named only
                // when theirs equals open, for example 2 and 2. With 2 and 3 it falls through and,
                // unless the opponent has invaded it, shows as merely possible.
                if (k.IsSecretAllyOf(local)) {
                    picture = XLogoCtrl::ForSide(XLogoCtrl::kSecret, local), tip = "tt_my_secret";
                } else if (k.IsSecretAllyOf(other) && theirs == open) {
                    picture = XLogoCtrl::ForSide(XLogoCtrl::kSecret, other), tip = "tt_en_secret";
                    // Lets the disclose money be shown below although the country is not the local
                    // player's ally.
                    revealed = true;
                } else if (k.IsInvadedBy(other) || theirs <= 0) {
                    picture = XLogoCtrl::kNeutral, tip = "tt_neutral";
                } else {
                    // Unaligned countries reach this branch as well as real secret allies, so the
                    // picture does not tell them apart.
                    picture = XLogoCtrl::ForSide(XLogoCtrl::kPossible, other), tip = "tt_en_possible";
                    revealed = true;
                }
            } else {
                // A replay shows both sides' view; its pictures carry no tool tip.
                tip = "";
                // revealed stays false here, so the disclose money then depends on IsLocalAlly.
                if (game->CheckDisclosureRule(&k)) {
                    picture = XLogoCtrl::ForSide(XLogoCtrl::kSecret, k.allianceSide);
                } else if (theirs > 0 && !k.IsInvadedBy(other)) {
                    picture = XLogoCtrl::ForSide(XLogoCtrl::kPossible, other);
                    revealed = true;
                } else if (mine > 0 && !k.IsInvadedBy(local)) {
                    picture = XLogoCtrl::ForSide(XLogoCtrl::kPossible, local);
                    revealed = true;
                } else {
                    picture = XLogoCtrl::kNeutral;
                }
            }
        }
        status_->SetPicture(picture);
        // Every branch above has set tip, so it can be read; the empty one of a replay skips the
        // text lookup.
        status_->SetHelpText(*tip ? GetText(tip).c_str() : L"");

        // Who holds the territory.
        const int32_t holder = k.GetCountryControl(game->GetGrid());
        // picture and tip are reused; each branch sets both, so nothing of the status logo carries
        // over.
        if (disabled) {
            picture = XLogoCtrl::kDisabled, tip = "tt_disabled_country";
        } else if (holder == local) {
            // Holding the territory borrows the disclosed-ally picture of that side; only the tip
            // differs.
            picture = XLogoCtrl::ForSide(XLogoCtrl::kDisclosed, local), tip = "tt_my_control";
        } else if (holder == other) {
            picture = XLogoCtrl::ForSide(XLogoCtrl::kDisclosed, other), tip = "tt_en_control";
        } else if (holder == -1) {
            picture = XLogoCtrl::kDisputed, tip = "tt_disputed_control";
        } else {
            picture = XLogoCtrl::kNeutral, tip = "tt_neutral_control";
        }
        control_->SetPicture(picture);
        control_->SetHelpText(GetText(tip).c_str());

        if (!disabled) {
            // A zero bank stays hidden, as does the bank of a country neither disclosed nor
            // invaded.
            if ((k.IsDisclosed() || k.HasInvader()) && k.bank != 0) shown[kBank] = k.bank;

            // The second row has two meanings: the contribution while the shield is shown,
            // otherwise the disclose money.
            if (shield_) {
                if (k.contribution != 0) shown[kSecondValue] = k.contribution;
            } else if (k.disclosureMoney != 0 && (revealed || game->IsLocalAlly(&k))) {
                int32_t money = k.disclosureMoney;
                // The side is checked first because only sides 1 and 2 are looked up as players
                // here. With the flag set, 3 is shown as 5; a negative amount is left alone.
                if ((k.allianceSide == 1 || k.allianceSide == 2) &&
                    (game->GetPlayerBySide(k.allianceSide).flags & kDiscloseBonusFlag) && money > 0)
                    money += 2;
                shown[kSecondValue] = money;
            }

            if (k.guerillaMoney != 0) {
                int32_t money = k.guerillaMoney;
                const bool localBonus = k.GetRelationTo(local) == kRelationDisclosedAlly &&
                                        (game->GetLocalPlayer().flags & kGuerrillaBonusFlag);
                const bool otherBonus = k.GetRelationTo(other) == kRelationDisclosedAlly &&
                                        (game->GetOpponent().flags & kGuerrillaBonusFlag);
                // The bonus counts once even if both tests hold: 4 becomes 6, not 8.
                if (money > 0 && (localBonus || otherBonus)) money += 2;
                shown[kGuerrilla] = money;
            }

            // The test for a zero dose also guards the division below.
            if (k.totalRevenue != 0 && k.revenueDose != 0) {
                shown[kRevenuePerTurn] = k.revenueDose;
                // Whole turns only: a total of 10 at 3 per turn gives 3.
                shown[kTurnsLeft] = static_cast<int32_t>(static_cast<uint32_t>(k.totalRevenue) /
                                                         static_cast<uint32_t>(k.revenueDose));
            }
        }
    }

    // Hidden rows are written too, so numbers of the country shown before do not linger.
    for (int32_t i = 0; i < kValueCount; ++i) values_[static_cast<size_t>(i)]->SetValue(shown[i]);
    for (int32_t i = 0; i < kValueCount; ++i) {
        const char* key = i == kSecondValue && shield_ ? "tt_indemnity" : kCountryIconTips[i];
        icons_[static_cast<size_t>(i)]->SetHelpText(GetText(key).c_str());
    }
}

// Starting phases only add blinking. To move it from one value to another the caller has to pass 0
// in between, or both keep blinking.
void XCountryCtrl::HighlightMoney(int32_t phase) {
    switch (phase) {
        case 0:
            for (XMoneyCtrl* value : values_) value->SetBlinking(false);
            break;
        case 1:
            values_[kGuerrilla]->SetBlinking(true);
            break;
        case 4:
            values_[kSecondValue]->SetBlinking(true);
            break;
        case 5:
            values_[kBank]->SetBlinking(true);
            break;
        default:
            break;
    }
}

void XCountryCtrl::Draw() {
    // Painted before the base class draws, so whatever that draws lies over the shield.
    if (shield_) DrawSpriteAt(shieldX_, shieldY_, shieldPicture_);
    XWin::Draw();
}
