/*
 * Runs the in-game right panel, whose mode decides which of the buttons and the country panel are
 * attached, how large the panel is and which background it draws. SetMode changes the parts, then
 * the size, and then calls OnScreenResize, which needs both to anchor the panel in the lower right
 * corner. Button presses go to the host, and the game is fetched through it at each use, so
 * without a host or game the panel stands idle. The unit card is attached on demand and placed
 * relative to the panel.
 */
#include "ingame/hud/right_panel/right_panel_ctrl.h"

#include <string>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "core/render/screen_text.h"
#include "ingame/phase_title.h"
#include "ingame/hud/country_ctrl.h"
#include "ingame/hud/hud_colors.h"
#include "ingame/hud/right_panel/right_panel_host.h"
#include "ingame/hud/tolv_info_ctrl.h"
#include "ingame/hud/tolv_layout.h"
#include "model/game_data.h"
#include "model/units/unit_desc.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/draw_target.h"
#include "ui/drop_child.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kPanelLastUnitType = 42;

struct XPanelButtonRecord {
    const char* name;
    const char* regionKey;  // null: the button's rectangle
    const char* tipKey;     // null: no tool tip
};

// One index ties each row to its action in the constructor, its place in kButtonsOnlyPlaces and
// the button constants, so reordering means changing them together.
const XPanelButtonRecord kPanelButtons[XRightPanelCtrl::kButtonCount] = {
    {"tolv_stats_button", nullptr, nullptr},
    {"tolv_menu_button", nullptr, nullptr},
    {"tolv_rewind_button", "rewind_btn_shape", "tt_rewind"},
    {"tolv_undo_button", "undo_btn_shape", "tt_undo"},
    {"tolv_end_phase_button", "end_phase_btn_shape", nullptr},
};

// The buttons' places in the panel of buttons alone (modes 4 and 6).
constexpr XPoint kButtonsOnlyPlaces[XRightPanelCtrl::kButtonCount] = {
    {19, 18}, {95, 18}, {20, 41}, {94, 41}, {20, 132}};
constexpr int32_t kButtonsOnlyWidth = 182;
constexpr int32_t kButtonsOnlyHeight = 202;
constexpr int32_t kCountryOnlyWidth = 185;
constexpr int32_t kCountryOnlyHeight = 266;

}  // namespace

XRightPanelCtrl::XRightPanelCtrl(XRightPanelHost* host) : host_(host) {
    const XTolvLayout size = XTolvLayout::Read("tolv_right_panel_size");
    // Kept apart from the window's current size, because mode 1 still anchors by the whole panel's
    // measures after shrinking.
    panelWidth_ = size.Int(0);
    panelHeight_ = size.Int(1);
    const XTolvLayout phase = XTolvLayout::Read("tolv_phase_data");
    titleX_ = phase.Int(0);
    titleY_ = phase.Int(1);
    titleWidth_ = phase.Int(2);
    titleColor_ = phase.Color(3);
    const XTolvLayout unitInfo = XTolvLayout::Read("tolv_unit_info_data");
    unitOffsetX_ = unitInfo.Int(0);
    unitOffsetY_ = unitInfo.Int(1);  // read as the layout gives it; the panel's height places it
    SetSize(panelWidth_, panelHeight_);

    // Each action looks at host_ when pressed and captures the panel itself, so the buttons must
    // not outlive the panel.
    const XCallback<> actions[kButtonCount] = {
        XCallback<>([this] { return host_ ? host_->ShowStatistics() : 0; }),
        XCallback<>([this] { return host_ ? host_->OpenQuickMenu() : 0; }),
        XCallback<>([this] {
            if (host_) host_->OnRewindButton();
            return 0;
        }),
        XCallback<>([this] {
            if (host_) host_->OnUndoButton();
            return 0;
        }),
        XCallback<>(&XRightPanelCtrl::OnEndPhase, this),
    };
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const XPanelButtonRecord& record = kPanelButtons[i];
        XLocalButton* button = CreateLocalButton(actions[i], record.name, this, true);
        if (record.regionKey) button->SetRegionFromText(record.regionKey);
        if (record.tipKey) button->SetHelpText(GetText(record.tipKey).c_str());
        buttons_[static_cast<size_t>(i)] = button;
    }

    title_ = CreateTextSprite(L"", gUIFonts[kSystemFont13]);
    bankLine_ = CreateTextSprite(L"", gUIFonts[kSystemFont24]);
    gameBackground_ = LoadSprite("Ingame_interface_background.dds");
    countryBackground_ = LoadSprite("country_info_bg.dds");
    buttonsBackground_ = LoadSprite("buttons_bg.dds");

    country_ = new XCountryCtrl();
    AddChild(country_, true);
    // Created without a parent; PlaceUnitPanel attaches it when there is something to show.
    unitPanel_ = new XTolvInfoCtrl(false);
    // The mode is set directly because the parts were just attached by hand. OnScreenResize below
    // reads it.
    mode_ = kInitialMode;
    OnScreenResize();
}

XRightPanelCtrl::~XRightPanelCtrl() {
    // The buttons and both panels come and go with the mode, kept alive: they are the panel's to
    // destroy.
    for (XWin* part : buttons_) RemoveAndDestroy(part);
    DropChild(unitPanel_);
    DropChild(country_);
    for (enComplexSprite* sprite : {gameBackground_, countryBackground_, buttonsBackground_})
        if (sprite) sprite->Release();
    if (title_) title_->Release();
    if (bankLine_) bankLine_->Release();
}

void XRightPanelCtrl::SetMode(int32_t mode) {
    // Repeating the current mode changes nothing, not even the position; a changed screen size has
    // to go through OnScreenResize.
    if (mode == mode_) return;
    mode_ = mode;

    if (mode & kModeCountry) {
        // The parent tells whether the part is already attached, so going between two modes that
        // both show it does not add it twice.
        if (!country_->parent) AddChild(country_, true);
    } else if (country_->parent) {
        country_->RemoveFromParent();
    }
    for (XLocalButton* button : buttons_) {
        if (mode & kModeButtons) {
            if (!button->parent) AddChild(button, true);
        } else if (button->parent) {
            button->RemoveFromParent();
        }
    }

    if (mode == 1) {
        SetSize(kCountryOnlyWidth, kCountryOnlyHeight);
    } else if ((mode & kModeButtons) && !(mode & kModeCountry)) {
        // This layout is smaller than the whole panel, so the buttons get places of their own.
        // They were attached above, which the placement relative to the parent relies on.
        SetSize(kButtonsOnlyWidth, kButtonsOnlyHeight);
        for (int32_t i = 0; i < kButtonCount; ++i) {
            XLocalButton* button = buttons_[static_cast<size_t>(i)];
            if (button->parent) button->MoveToInParent(kButtonsOnlyPlaces[i].x, kButtonsOnlyPlaces[i].y);
        }
    } else if (mode == kInitialMode) {
        const XTolvLayout size = XTolvLayout::Read("tolv_right_panel_size");
        SetSize(size.Int(0), size.Int(1));
        // Puts the buttons back where their layout records place them, undoing the moves made for
        // the buttons-only panel.
        for (XLocalButton* button : buttons_)
            if (button->parent) button->MoveToInParent(button->recordX, button->recordY);
    } else {
        // With no layout of its own the mode shrinks the panel to a single point, which
        // PlaceUnitPanel takes into account.
        SetSize(1, 1);
    }
    // Has to follow SetSize: except in mode 1 the position is the screen size less the panel's new
    // size.
    OnScreenResize();
}

// For example, on a 1024 by 768 screen the buttons-only panel of 182 by 202 goes to 842, 566. In
// mode 1 the panel's own 185 by 266 is not used for this.
int XRightPanelCtrl::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    if (mode_ == 1) {
        // Anchored as the whole panel would be, so that the country panel keeps its place.
        MoveTo(screen.width - panelWidth_, screen.height - panelHeight_);
    } else {
        MoveTo(screen.width - GetWidth(), screen.height - GetHeight());
    }
    if (country_->parent) country_->MoveToInParent(0, 0);
    return 0;
}

void XRightPanelCtrl::UpdatePhaseTitle() {
    XGameData* game = host_ ? host_->PanelGame() : nullptr;
    if (!game) return;
    // The title is taken from the phase at this moment, so it stays the same until this is called
    // again after a phase change.
    phaseTitle_ = GetPhaseTitle(game->GetPhase());
    if (title_) title_->setText(phaseTitle_);
}

// Active means that the panel is attached, the button is attached to it and the button is not
// disabled. The index must lie between 0 and kButtonCount - 1.
bool XRightPanelCtrl::IsButtonActive(int32_t index) const {
    const XLocalButton* button = buttons_[static_cast<size_t>(index)];
    return parent && button && button->parent && button->state != XLocalButton::kDisabled;
}

void XRightPanelCtrl::SetButtonEnabled(int32_t index, bool enabled) {
    XLocalButton* button = buttons_[static_cast<size_t>(index)];
    if (!button) return;
    // Enabling acts only on a disabled button, so a repeated call leaves whatever other state the
    // button is in untouched.
    if (!enabled)
        button->state = XLocalButton::kDisabled;
    else if (button->state == XLocalButton::kDisabled)
        button->state = XLocalButton::kNormal;
}

void XRightPanelCtrl::EnableUndoButton() { SetButtonEnabled(kUndoButton, true); }
void XRightPanelCtrl::DisableUndoButton() { SetButtonEnabled(kUndoButton, false); }
void XRightPanelCtrl::EnableRewindButton() { SetButtonEnabled(kRewindButton, true); }
void XRightPanelCtrl::DisableRewindButton() { SetButtonEnabled(kRewindButton, false); }
void XRightPanelCtrl::EnableEndPhaseButton() { SetButtonEnabled(kEndPhaseButton, true); }
void XRightPanelCtrl::DisableEndPhaseButton() { SetButtonEnabled(kEndPhaseButton, false); }

int XRightPanelCtrl::OnEndPhase() {
    // A phase handler may take the panel off the screen, or the screen away.
    XWinRef self(this);
    // Disabled before the handler runs, so a second press cannot end the phase again meanwhile. It
    // is enabled again below only if the handler reports 0.
    DisableEndPhaseButton();
    XGameData* game = host_ ? host_->PanelGame() : nullptr;
    if (!game) return 0;
    int ended = 1;
    // The host needs no check in the cases: a game was found only through a non-null host.
    switch (game->GetPhase()) {
        case kPhaseGuerilla:
            ended = host_->EndGuerillaPhase();
            break;
        case kPhaseCombat:
            ended = host_->OnEndCombat();
            break;
        case kPhaseDisclose:
            ended = host_->EndDisclosePhase();
            break;
        case kPhaseDeployment:
            ended = host_->EndDeploymentPhase();
            break;
        case kPhaseEndTurn:
            ended = host_->EndTurnAgain();
            break;
        case kPhaseShowMovement:
            // Skipping the movement reports no result, so the button stays disabled unless the
            // host enables it.
            host_->OnSkipMovement();
            return 0;
        default:
            // Nothing ends here; the button waits for the next refresh.
            return 0;
    }
    if (ended == 0) EnableEndPhaseButton();
    return 0;
}

void XRightPanelCtrl::HideUnitInfo() {
    // The card is only detached, not destroyed, and serves again for the next unit.
    if (unitPanel_->parent) unitPanel_->RemoveFromParent();
}

void XRightPanelCtrl::PlaceUnitPanel() {
    if (!unitPanel_->parent) AddChild(unitPanel_, true);
    // Beside the panel's left edge while it shows its buttons or the country panel (the card laid
    // over the country panel of a replay hid it); a panel that shows neither is a point in the
    // corner, and the card stands at the screen's right edge.
    const int32_t beside = (mode_ & (kModeButtons | kModeCountry)) ? -1 : GetWidth() - 10;
    const XScreenSize screen = GetScreenSize();
    // The card's bottom edge stays 20 pixels above the screen's. With the one-point panel, beside
    // is 1 - 10 = -9, so the card starts at the screen width - 10 plus the layout's offset.
    unitPanel_->MoveTo(rect.left + unitOffsetX_ + beside, screen.height - unitPanel_->GetHeight() - 20);
}

void XRightPanelCtrl::ShowUnitInfo(const XUnit* unit) {
    // The card is taken off first, so a null unit simply leaves it hidden.
    HideUnitInfo();
    if (!unit) return;
    PlaceUnitPanel();
    unitPanel_->ShowUnitObject(unit);
}

// Works on the caller's record. Types 13 apart, such as 0 and 13 or 5 and 18, share a flag bit and
// its effect. For example, type 15 with 0x100000 set gets HP 4 and MP 30, whatever it had before.
void XRightPanelCtrl::ApplyPlayerBonus(UNIT& type, int32_t flags) {
    switch (type.type) {
        case 0:
        case 13:
            if (flags & 0x20) type.HP = 5;
            break;
        case 4:
        case 17:
            if (flags & 0x200000) type.HP = 5;
            break;
        case 3:
        case 16:
            if (flags & 0x400000) type.HP = 4;
            break;
        case 1:
        case 14:
            if (flags & 0x8000) type.HP = 9;
            break;
        case 2:
        case 15:
            if (flags & 0x100000) {
                type.HP = 4;
                type.MP = 30;
            }
            break;
        case 5:
        case 18:
            if (flags & 0x800000) {
                type.WD = 3;
                type.WR = 5;
            }
            break;
        // What a purchase gives: the land transport 6 has never had this bonus.
        case 10:
        case 19:
        case 23:
            // Unlike the other bonuses this one adds, so it must be applied once to a fresh copy:
            // a second call would give 40.
            if (flags & 0x2000) type.MP += 20;
            break;
        default:
            break;
    }
}

void XRightPanelCtrl::ShowUnitTypeInfo(int32_t unitType) {
    HideUnitInfo();
    // 43 is "no type"; any other type outside the table is treated alike.
    if (unitType < 0 || unitType > kPanelLastUnitType) return;
    const UNIT* desc = GetUnitDesc(unitType);
    if (!desc) return;
    // The bonus is written into a copy, which leaves the shared description with its base values.
    UNIT copy = *desc;
    // The bonus and the card both go by the type in the copy, so it is set to the number asked
    // for.
    copy.type = unitType;
    PlaceUnitPanel();
    // Without a game the card shows the base values.
    if (XGameData* game = host_ ? host_->PanelGame() : nullptr) ApplyPlayerBonus(copy, game->GetLocalPlayer().flags);
    unitPanel_->ShowUnit(copy.HP, copy.MP, copy.WD, copy.WR, copy.type, std::string(), std::string());
}

void XRightPanelCtrl::Draw() {
    const XScreenSize screen = GetScreenSize();
    if (mode_ & kModeBankLine) {
        XGameData* game = host_ ? host_->PanelGame() : nullptr;
        const XCountry* shown = game ? game->GetCountry(country_->LastCountryId()) : nullptr;
        if (shown && bankLine_) {
            // The text depends on the amount alone, so it is built again only when the amount
            // differs, even if another country is shown.
            if (bankLineAmount_ != shown->bank) {
                bankLine_->setText(FormatText(GetText("resources"), shown->bank));
                bankLineAmount_ = shown->bank;
            }
            const int32_t width = static_cast<int32_t>(bankLine_->width());
            // Centred on the whole screen rather than on the panel: a text of 200 on a width of
            // 1024 starts at 412.
            DrawTextAt(static_cast<float>((screen.width - width) / 2), static_cast<float>(kBankLineY), bankLine_,
                       HudShownColor(titleColor_));
        }
    }
    // The backgrounds come before the title and the child windows, which would otherwise be
    // covered. Mode 1 and the initial mode are tested first, as the last test would also accept a
    // mode that shows buttons together with the country.
    if (mode_ == kInitialMode)
        DrawSpriteAt(0, 0, gameBackground_);
    else if (mode_ == 1)
        DrawSpriteAt(0, 0, countryBackground_);
    else if (mode_ & kModeButtons)
        DrawSpriteAt(0, 0, buttonsBackground_);
    if ((mode_ & kModeButtons) && title_) {
        const int32_t width = static_cast<int32_t>(title_->width());
        const int32_t y = (mode_ & kModeCountry) ? titleY_ : kTitleYWithoutCountry;
        // Half the free width goes to the left: with a title width of 150 and a text of 90 it
        // starts 30 right of titleX_.
        DrawText(titleX_ + (titleWidth_ - width) / 2, y, title_, HudShownColor(titleColor_));
    }
    XWin::Draw();
}
