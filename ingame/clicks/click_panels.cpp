// The game's panels behind the selection, clicks, hover and hints: the HUD of the screen that
// handed them its XClickPanelsScreen, else nothing; the combat controls' panels are not there yet, so the weapon choice
// answers the first weapon.
#include "ingame/clicks/click_panels.h"

#include "core/engine/engine.h"
#include "core/engine/input.h"
#include "ingame/clicks/click_panels_screen.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/right_panel/right_panel_ctrl.h"
#include "ingame/hud/country_ctrl.h"
#include "ingame/hud/tolv_hud_panels.h"
#include "ingame/hud/tolv_select_new_unit_ctrl.h"
#include "ingame/clicks/chosen_unit_type.h"
#include "model/units/unit_desc.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "ui/controls/dialogs/help_ctrl.h"
#include "ui/controls/dialogs/help_message_ctrl.h"

namespace {

// Has no fields of its own: each call looks the registered screen up anew, so one instance serves
// whichever screen is current.
XScreenClickPanels gGameClickPanels;
// Never null: it starts at the game's panels and SetClickPanels turns null back into them, so
// GetClickPanels can dereference it untested.
XClickPanels* gClickPanelsInUse = &gGameClickPanels;
// Not owned. A screen has to be forgotten before it is destroyed, or this pointer dangles; null is
// a normal state that the methods below test for.
XClickPanelsScreen* gClickPanelsScreen = nullptr;

// The cast is made on a pointer, so a HUD of another kind gives null instead of throwing. Null
// therefore means either no screen or a different HUD, and callers must test for it.
XTolvHudPanels* ClickHud() {
    return gClickPanelsScreen ? dynamic_cast<XTolvHudPanels*>(&gClickPanelsScreen->Hud()) : nullptr;
}

XTolvSelectNewUnitCtrl* ClickChooser() {
    XTolvHudPanels* hud = ClickHud();
    return hud ? hud->Chooser() : nullptr;
}

XRightPanelCtrl* ClickRightPanel() {
    XTolvHudPanels* hud = ClickHud();
    return hud ? hud->RightPanel() : nullptr;
}

XHelpMessageCtrl* ClickHintPanel(bool make) {
    return gClickPanelsScreen ? gClickPanelsScreen->HintPanel(make) : nullptr;
}

}  // namespace

// A chooser that exists but has no parent window counts as not shown.
bool XScreenClickPanels::IsChooserShown() {
    XTolvSelectNewUnitCtrl* chooser = ClickChooser();
    return chooser && chooser->parent;
}

// Read from the screen and not from the chooser control, so it still answers when ClickHud finds
// no matching HUD.
int32_t XScreenClickPanels::ChooserCountry() {
    return gClickPanelsScreen ? gClickPanelsScreen->ChooserCountry() : 0;
}

const UNIT* XScreenClickPanels::ChosenType() {
    XTolvSelectNewUnitCtrl* chooser = ClickChooser();
    return chooser ? chooser->GetChosenType() : nullptr;
}

void XScreenClickPanels::ShowChooserTab(int32_t group) {
    if (XTolvSelectNewUnitCtrl* chooser = ClickChooser()) chooser->ShowTab(group);
}

void XScreenClickPanels::SelectChooserType(int32_t type) {
    if (XTolvSelectNewUnitCtrl* chooser = ClickChooser()) chooser->SelectUnitType(type, false);
}

void XScreenClickPanels::RefreshChooserItems(int32_t phase, int32_t countryId) {
    if (XTolvSelectNewUnitCtrl* chooser = ClickChooser()) chooser->RefreshItemStates(phase, countryId);
}

int32_t XScreenClickPanels::ChooserTypeUnderMouse() {
    return kNoChosenUnitType;
}

bool XScreenClickPanels::IsRightPanelShown() {
    return gClickPanelsScreen && gClickPanelsScreen->Hud().IsRightPanelShown();
}

// When the HUD has a right panel control, its answer is final, even when it is no. The questions
// to the general HUD interface are reached only without that control.
bool XScreenClickPanels::IsEndPhaseButtonActive() {
    if (XRightPanelCtrl* panel = ClickRightPanel()) return panel->parent && panel->IsEndPhaseButtonActive();
    return gClickPanelsScreen && gClickPanelsScreen->Hud().IsRightPanelShown() &&
           gClickPanelsScreen->Hud().IsEndPhaseEnabled();
}

bool XScreenClickPanels::IsMouseInRightPanel() {
    XRightPanelCtrl* panel = ClickRightPanel();
    if (!panel || !panel->parent || !gEngine || !gEngine->input) return false;
    const enMouse& mouse = gEngine->input->mouse;
    // The left and top edges belong to the panel, the right and bottom ones do not: with left 100
    // and right 300, x = 100 is inside and x = 300 is outside.
    return mouse.posX >= panel->rect.left && mouse.posX < panel->rect.right && mouse.posY >= panel->rect.top &&
           mouse.posY < panel->rect.bottom;
}

void XScreenClickPanels::ShowUnitInfo(const XUnit* unit) {
    if (XRightPanelCtrl* panel = ClickRightPanel()) {
        // A null unit is a valid request: it takes the unit's information off the panel.
        if (unit)
            panel->ShowUnitInfo(unit);
        else
            panel->HideUnitInfo();
    }
}

void XScreenClickPanels::ShowUnitTypeInfo(int32_t type) {
    if (XRightPanelCtrl* panel = ClickRightPanel()) panel->ShowUnitTypeInfo(type);
}

void XScreenClickPanels::ShowCountry(int32_t countryId) {
    XRightPanelCtrl* panel = ClickRightPanel();
    if (panel && panel->CountryPanel() && gClickPanelsScreen)
        panel->CountryPanel()->ShowCountry(countryId, gClickPanelsScreen->Game());
}

bool XScreenClickPanels::IsPassengersPanelShown() {
    return gClickPanelsScreen && gClickPanelsScreen->Hud().IsPassengersPanelShown();
}

void XScreenClickPanels::ClosePassengersPanel() {
    if (gClickPanelsScreen) gClickPanelsScreen->Hud().DismissPassengers();
}

// The id is tried as a unit first and as a country's UID second; an id that matches neither opens
// nothing.
void XScreenClickPanels::RunPassengersPanel(int32_t holderId) {
    XGameData* game = gClickPanelsScreen ? gClickPanelsScreen->Game() : nullptr;
    if (!game) return;
    // The holder is a carrier's unit id or a country's UID (its capital's units).
    if (XUnit* carrier = game->GetUnit(holderId)) {
        gClickPanelsScreen->Hud().RunCargoPanel(carrier);
    } else if (const XCountry* country = game->GetCountries().FindByUid(holderId)) {
        // The capital panel takes the country's id, not the UID that came in as the holder.
        gClickPanelsScreen->Hud().RunCapitalPanel(country->id);
    }
}

bool XScreenClickPanels::IsWeaponChooserShown() {
    return gClickPanelsScreen && gClickPanelsScreen->Hud().IsWeaponChoiceShown();
}

void XScreenClickPanels::CloseWeaponChooser() {
    if (gClickPanelsScreen) gClickPanelsScreen->Hud().CloseWeaponChoice();
}

// Answers -1, a cancelled choice, when there is no screen. The reset must come before the run: a
// panel closed without a choice would otherwise return the weapon chosen the time before.
int32_t XScreenClickPanels::RunWeaponChooser(const XUnit& unit) {
    if (!gClickPanelsScreen) return -1;
    // The choice reaches the clicks room through the panel's callback while the panel runs.
    gClickPanelsScreen->ResetChosenWeapon();
    // The HUD takes a non-const unit, hence the cast; the caller's unit must not be an object
    // defined const if the panel writes to it.
    gClickPanelsScreen->Hud().RunWeaponChoice(const_cast<XUnit*>(&unit));
    return gClickPanelsScreen->ChosenWeapon();
}

void XScreenClickPanels::ClearHints() {
    // Passes false, since a panel that was never made has nothing to clear. AddHint and
    // SetHintWidth pass true and so may create it.
    if (XHelpMessageCtrl* panel = ClickHintPanel(false)) panel->Clear();
}

void XScreenClickPanels::AddHint(const std::wstring& text) {
    if (XHelpMessageCtrl* panel = ClickHintPanel(true)) panel->AddMessage(text);
}

void XScreenClickPanels::SetHintWidth(int32_t width) {
    if (XHelpMessageCtrl* panel = ClickHintPanel(true)) panel->SetMaxWidth(width);
}

void XScreenClickPanels::PlaceHints(int32_t x, int32_t bottom) {
    XHelpMessageCtrl* panel = ClickHintPanel(false);
    if (!panel) return;
    const int32_t height = panel->rect.bottom - panel->rect.top;
    // Keeps the bottom edge fixed while the height follows the text: with bottom 700 and a panel
    // 120 high, the top goes to 580. Call it after the hints are added, as it uses the height of
    // that moment.
    panel->MoveTo(x, bottom - height);
}

bool XScreenClickPanels::IsChatShown() {
    return false;
}

void XScreenClickPanels::ShowUnitHelpPage(int32_t type) {
    auto* help = new XHelpCtrl("help.txt", XHelpCtrl::kIngameHelp, 0);
    // The page is set before the modal run, because DoModal returns only once the help is closed.
    help->ShowUnitType(type);
    help->DoModal(true);
    // The key that closed the help is not seen again by the screen.
    if (gEngine && gEngine->input) gEngine->input->keyboard.prevState = gEngine->input->keyboard.state;
}

XClickPanels& GetClickPanels() {
    return *gClickPanelsInUse;
}

void SetClickPanels(XClickPanels* panels) {
    // Null restores the game's own panels. The pointer is only borrowed, so a replacement must
    // stay alive until it is unregistered.
    gClickPanelsInUse = panels ? panels : &gGameClickPanels;
}

void SetClickPanelsScreen(XClickPanelsScreen* screen) {
    gClickPanelsScreen = screen;
}

void ForgetClickPanelsScreen(const XClickPanelsScreen& screen) {
    // Compares addresses, so a screen that goes after its successor has registered leaves the
    // successor in place.
    if (gClickPanelsScreen == &screen) gClickPanelsScreen = nullptr;
}

void ShowUnitHelp(int32_t type) {
    // Goes through the registered panels, so a replacement set with SetClickPanels receives the
    // call too.
    GetClickPanels().ShowUnitHelpPage(type);
}
