// The game's panels behind the selection, clicks, hover and hints: the real HUD when the game
// installed it, else nothing; the combat controls' panels are not there yet, so the weapon choice
// answers the first weapon.
#include "ingame/clicks/click_panels.h"

#include "core/engine/engine.h"
#include "core/engine/input.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/game_main.h"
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

XClickPanels gGameClickPanels;
XClickPanels* gClickPanelsInUse = &gGameClickPanels;

XTolvHudPanels* ClickHud() {
    return gGameMain ? dynamic_cast<XTolvHudPanels*>(&gGameMain->Hud()) : nullptr;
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
    if (!gGameMain) return nullptr;
    XClicksRoom& clicks = gGameMain->Clicks();
    if (!clicks.HintPanel() && make) {
        auto* panel = new XHelpMessageCtrl();
        gGameMain->AddChild(panel, false);
        clicks.SetHintPanel(panel);
    }
    return clicks.HintPanel();
}

}  // namespace

bool XClickPanels::IsChooserShown() {
    XTolvSelectNewUnitCtrl* chooser = ClickChooser();
    return chooser && chooser->parent;
}

int32_t XClickPanels::ChooserCountry() {
    return gGameMain ? gGameMain->GetChooserCountry() : 0;
}

const UNIT* XClickPanels::ChosenType() {
    XTolvSelectNewUnitCtrl* chooser = ClickChooser();
    return chooser ? chooser->GetChosenType() : nullptr;
}

void XClickPanels::ShowChooserTab(int32_t group) {
    if (XTolvSelectNewUnitCtrl* chooser = ClickChooser()) chooser->ShowTab(group);
}

void XClickPanels::SelectChooserType(int32_t type) {
    if (XTolvSelectNewUnitCtrl* chooser = ClickChooser()) chooser->SelectUnitType(type, false);
}

void XClickPanels::RefreshChooserItems(int32_t phase, int32_t countryId) {
    if (XTolvSelectNewUnitCtrl* chooser = ClickChooser()) chooser->RefreshItemStates(phase, countryId);
}

int32_t XClickPanels::ChooserTypeUnderMouse() {
    return kNoChosenUnitType;
}

bool XClickPanels::IsRightPanelShown() {
    return gGameMain && gGameMain->Hud().IsRightPanelShown();
}

bool XClickPanels::IsEndPhaseButtonActive() {
    if (XRightPanelCtrl* panel = ClickRightPanel()) return panel->parent && panel->IsEndPhaseButtonActive();
    return gGameMain && gGameMain->Hud().IsRightPanelShown() && gGameMain->Hud().IsEndPhaseEnabled();
}

bool XClickPanels::IsMouseInRightPanel() {
    XRightPanelCtrl* panel = ClickRightPanel();
    if (!panel || !panel->parent || !gEngine || !gEngine->input) return false;
    const enMouse& mouse = gEngine->input->mouse;
    return mouse.posX >= panel->rect.left && mouse.posX < panel->rect.right && mouse.posY >= panel->rect.top &&
           mouse.posY < panel->rect.bottom;
}

void XClickPanels::ShowUnitInfo(const XUnit* unit) {
    if (XRightPanelCtrl* panel = ClickRightPanel()) {
        if (unit)
            panel->ShowUnitInfo(unit);
        else
            panel->HideUnitInfo();
    }
}

void XClickPanels::ShowUnitTypeInfo(int32_t type) {
    if (XRightPanelCtrl* panel = ClickRightPanel()) panel->ShowUnitTypeInfo(type);
}

void XClickPanels::ShowCountry(int32_t countryId) {
    XRightPanelCtrl* panel = ClickRightPanel();
    if (panel && panel->CountryPanel() && gGameMain)
        panel->CountryPanel()->ShowCountry(countryId, gGameMain->GetGame());
}

bool XClickPanels::IsPassengersPanelShown() {
    return gGameMain && gGameMain->Hud().IsPassengersPanelShown();
}

void XClickPanels::ClosePassengersPanel() {
    if (gGameMain) gGameMain->Hud().DismissPassengers();
}

void XClickPanels::RunPassengersPanel(int32_t holderId) {
    XGameData* game = gGameMain ? gGameMain->GetGame() : nullptr;
    if (!game) return;
    // The holder is a carrier's unit id or a country's UID (its capital's units).
    if (XUnit* carrier = game->GetUnit(holderId)) {
        gGameMain->Hud().RunCargoPanel(carrier);
    } else if (const XCountry* country = game->GetCountries().FindByUid(holderId)) {
        gGameMain->Hud().RunCapitalPanel(country->id);
    }
}

bool XClickPanels::IsWeaponChooserShown() {
    return gGameMain && gGameMain->Hud().IsWeaponChoiceShown();
}

void XClickPanels::CloseWeaponChooser() {
    if (gGameMain) gGameMain->Hud().CloseWeaponChoice();
}

int32_t XClickPanels::RunWeaponChooser(const XUnit& unit) {
    if (!gGameMain) return -1;
    // The choice reaches the screen through its SetChosenWeapon while the panel runs.
    gGameMain->Clicks().SetChosenWeapon(-1);
    gGameMain->Hud().RunWeaponChoice(const_cast<XUnit*>(&unit));
    return gGameMain->Clicks().ChosenWeapon();
}

void XClickPanels::ClearHints() {
    if (XHelpMessageCtrl* panel = ClickHintPanel(false)) panel->Clear();
}

void XClickPanels::AddHint(const std::wstring& text) {
    if (XHelpMessageCtrl* panel = ClickHintPanel(true)) panel->AddMessage(text);
}

void XClickPanels::SetHintWidth(int32_t width) {
    if (XHelpMessageCtrl* panel = ClickHintPanel(true)) panel->SetMaxWidth(width);
}

void XClickPanels::PlaceHints(int32_t x, int32_t bottom) {
    XHelpMessageCtrl* panel = ClickHintPanel(false);
    if (!panel) return;
    const int32_t height = panel->rect.bottom - panel->rect.top;
    panel->MoveTo(x, bottom - height);
}

bool XClickPanels::IsChatShown() {
    return false;
}

void XClickPanels::ShowUnitHelpPage(int32_t type) {
    auto* help = new XHelpCtrl("help.txt", XHelpCtrl::kIngameHelp, 0);
    help->ShowUnitType(type);
    help->DoModal(true);
    // The key that closed the help is not seen again by the screen.
    if (gEngine && gEngine->input) gEngine->input->keyboard.prevState = gEngine->input->keyboard.state;
}

XClickPanels& GetClickPanels() {
    return *gClickPanelsInUse;
}

void SetClickPanels(XClickPanels* panels) {
    gClickPanelsInUse = panels ? panels : &gGameClickPanels;
}

void ShowUnitHelp(int32_t type) {
    GetClickPanels().ShowUnitHelpPage(type);
}
