/*
 * Holds the in-game panels and passes the screen's requests on to them. A panel is shown by
 * attaching it to a window and hidden by detaching it, so a set parent is the test for being
 * shown. The right panel, the unit chooser and the weapon choice can be replaced by new objects,
 * so other code should ask for them here and not keep pointers. The right panel's mode and button
 * states live in fields, from which each new panel is set up. The weapon choice and the passengers
 * panel run through RunCombatModal and give way to each other.
 */
#include "ingame/hud/tolv_hud_panels.h"

#include <functional>

#include "ingame/hud/country_ctrl.h"
#include "ingame/hud/combat/choose_fire_ctrl.h"
#include "ingame/hud/combat/combat_modal_runner.h"
#include "ingame/hud/combat/combat_speed_ctrl.h"
#include "ingame/hud/combat/passangers_info_ctrl.h"
#include "ingame/hud/hud_panels_screen.h"
#include "ingame/hud/right_panel/right_panel_ctrl.h"
#include "ingame/hud/combat/screen_combat_host.h"
#include "ingame/hud/right_panel/screen_panel_host.h"
#include "ingame/hud/minimap/small_map.h"
#include "ingame/hud/tolv_select_new_unit_ctrl.h"
#include "model/game_data.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/drop_child.h"
#include "ui/focus.h"

namespace {

// The end-phase button ends the phase through the screen's phase flow.
class XTolvPanelHost : public XScreenPanelHost {
public:
    using XScreenPanelHost::XScreenPanelHost;
    int EndGuerillaPhase() override { return Screen().EndGuerillaPhase(); }
    int OnEndCombat() override { return Screen().OnEndCombat(); }
    int EndDisclosePhase() override { return Screen().EndDisclosePhase(); }
    int EndDeploymentPhase() override { return Screen().EndDeploymentPhase(); }
    int EndTurnAgain() override { return Screen().EndTurnAgain(); }
    void OnSkipMovement() override { Screen().SkipMovement(); }
};

std::unique_ptr<XHudPanels> MakeTolvHudPanels(XHudPanelsScreen& screen) {
    return std::make_unique<XTolvHudPanels>(screen);
}

}  // namespace

XTolvHudPanels::XTolvHudPanels(XHudPanelsScreen& screen)
    : screen_(screen), host_(std::make_unique<XTolvPanelHost>(screen)) {
    // The initializer list has already made host_, whose raw pointer the new panel receives.
    MakeRightPanel();
    minimap_ = new XSmallMap();
    // The game is asked for through the screen at each call, so the minimap holds no game pointer
    // of its own. The screen is captured by reference and must outlive the minimap.
    minimap_->SetGameSource([&screen] { return screen.Game(); });
    chooser_ = new XTolvSelectNewUnitCtrl();
    // The lambda reads rightPanel_ when called, because ToggleRightPanel may have replaced the
    // panel by then. The host must exist before the speed control and the passengers panel, which
    // are given its raw pointer.
    combatHost_ = std::make_unique<XScreenCombatHost>(screen, [this] { return rightPanel_; });
    combatSpeed_ = new XCombatSpeedCtrl(combatHost_.get());
    RenewCombatPanels();
}

XTolvHudPanels::~XTolvHudPanels() {
    // The panels are dropped in the destructor's body, while host_ and combatHost_ still exist;
    // the members are destroyed only afterwards, and some panels were given raw pointers to them.
    DropChild(passengers_);
    DropChild(weaponChoice_);
    DropChild(combatSpeed_);
    DropChild(chooser_);
    DropChild(minimap_);
    DropRightPanel();
}

void XTolvHudPanels::MakeRightPanel() {
    rightPanel_ = new XRightPanelCtrl(host_.get());
    // A new panel starts from the stored mode and button states, so replacing it loses none of
    // them.
    rightPanel_->SetMode(rightPanelMode_);
    if (undoEnabled_) rightPanel_->EnableUndoButton(); else rightPanel_->DisableUndoButton();
    if (rewindEnabled_) rightPanel_->EnableRewindButton(); else rightPanel_->DisableRewindButton();
    if (endPhaseEnabled_) rightPanel_->EnableEndPhaseButton(); else rightPanel_->DisableEndPhaseButton();
}

void XTolvHudPanels::DropRightPanel() {
    DropChild(rightPanel_);
}

void XTolvHudPanels::SetRightPanelMode(int32_t mode) {
    // Stored even when there is no panel, so that MakeRightPanel can apply it later; the three
    // button setters below do the same.
    rightPanelMode_ = mode;
    if (rightPanel_) rightPanel_->SetMode(mode);
}

int32_t XTolvHudPanels::GetRightPanelMode() const { return rightPanelMode_; }

void XTolvHudPanels::AttachPanels(XWin* screen, bool attach) {
    // The screen attaches its panels on every tick. The minimap is laid out only when it comes
    // onto the screen: its layout marks its static layers for a redraw, and screen-size changes
    // (device resets included) reach it as they reach every live window.
    const bool minimapArrives = attach && minimap_ && !minimap_->parent;
    // This loop gives the minimap its parent, so minimapArrives has to be worked out before it.
    // Panels that already have a parent are not added again, which makes repeated calls harmless
    // to the window tree.
    for (XWin* panel : {static_cast<XWin*>(minimap_), static_cast<XWin*>(rightPanel_)}) {
        if (!panel) continue;
        if (attach && screen && !panel->parent) screen->AddChild(panel, true);
        if (!attach) panel->RemoveFromParent();
    }
    if (minimapArrives) minimap_->OnScreenResize();
    // Unlike the minimap, the right panel is laid out again on every attaching call.
    if (attach && rightPanel_) rightPanel_->OnScreenResize();
}

bool XTolvHudPanels::IsRightPanelShown() const { return rightPanel_ && rightPanel_->parent; }

void XTolvHudPanels::SetUndoEnabled(bool on) {
    undoEnabled_ = on;
    if (!rightPanel_) return;
    if (on) rightPanel_->EnableUndoButton(); else rightPanel_->DisableUndoButton();
}

void XTolvHudPanels::SetRewindEnabled(bool on) {
    rewindEnabled_ = on;
    if (!rightPanel_) return;
    if (on) rightPanel_->EnableRewindButton(); else rightPanel_->DisableRewindButton();
}

void XTolvHudPanels::SetEndPhaseEnabled(bool on) {
    endPhaseEnabled_ = on;
    if (!rightPanel_) return;
    if (on) rightPanel_->EnableEndPhaseButton(); else rightPanel_->DisableEndPhaseButton();
}

bool XTolvHudPanels::IsUndoEnabled() const { return undoEnabled_; }

bool XTolvHudPanels::IsRewindEnabled() const { return rewindEnabled_; }

bool XTolvHudPanels::IsEndPhaseEnabled() const { return endPhaseEnabled_; }

void XTolvHudPanels::OnEndPhase() {
    if (rightPanel_) rightPanel_->OnEndPhase();
}

void XTolvHudPanels::UpdatePhaseTitle() {
    if (rightPanel_) rightPanel_->UpdatePhaseTitle();
}

void XTolvHudPanels::ToggleRightPanel(XWin* screen) {
    // Off the screen; back as a new panel, which reads the layout texts again.
    if (IsRightPanelShown()) {
        rightPanel_->RemoveFromParent();
        return;
    }
    DropRightPanel();
    // Without a screen the new panel is made but stays detached, and a later AttachPanels can add
    // it.
    MakeRightPanel();
    if (screen) {
        screen->AddChild(rightPanel_, true);
        rightPanel_->OnScreenResize();
    }
}

void XTolvHudPanels::ToggleMinimapZoom() {
    if (minimap_) minimap_->ToggleZoom();
}

void XTolvHudPanels::DetachMinimap() {
    if (minimap_) minimap_->RemoveFromParent();
}

// A detached minimap reports 0 here and for its height, so the two values tell the room it takes
// on the screen now.
int32_t XTolvHudPanels::MinimapWidth() const { return minimap_ && minimap_->parent ? minimap_->GetWidth() : 0; }

int32_t XTolvHudPanels::MinimapHeight() const { return minimap_ && minimap_->parent ? minimap_->GetHeight() : 0; }

void XTolvHudPanels::InvalidateMinimap() {
    if (minimap_) minimap_->Invalidate();
}

void XTolvHudPanels::SetMinimapMapName(const std::string& mapName) {
    if (minimap_) minimap_->SetMap(mapName);
}

void XTolvHudPanels::SetMinimapMarks(const std::vector<int32_t>& countryIds) {
    if (!minimap_) return;
    XCountryPtrList marked;
    // Ids for which the game has no country are left out. Without a game the minimap is still
    // given a list, an empty one.
    if (XGameData* game = screen_.Game()) {
        for (int32_t id : countryIds)
            if (XCountry* country = game->GetCountry(id)) marked.push_back(country);
    }
    minimap_->SetMarkedHexes(marked);
}

void XTolvHudPanels::RenewChooser() {
    // chooser_ points to the new window before the old one is destroyed, so nothing that runs
    // during the destruction can reach the old one through it. The new chooser stays detached
    // until ShowChooser.
    XWin* old = chooser_;
    chooser_ = new XTolvSelectNewUnitCtrl();
    RemoveAndDestroy(old);
}

void XTolvHudPanels::HideChooser() {
    if (chooser_) chooser_->RemoveFromParent();
}

int32_t XTolvHudPanels::ChooserCountry() const { return chooser_ ? chooser_->GetCountry() : 0; }

void XTolvHudPanels::SetChooserCountry(int32_t phase, int32_t countryId) {
    if (!chooser_) return;
    chooser_->SetCountry(phase, countryId);
    chooser_->RefreshItemStates(phase, countryId);
}

void XTolvHudPanels::ShowChooser(XWin* screen) {
    if (!chooser_ || !screen) return;
    // Compares with the given window and not with null, so a chooser attached elsewhere is added
    // to this one. The focus is set on every call, even when the chooser was already in place.
    if (chooser_->parent != screen) screen->AddChild(chooser_, true);
    SetFocus(chooser_);
}

int32_t XTolvHudPanels::ChooserUnitType() const {
    const UNIT* type = chooser_ ? chooser_->GetChosenType() : nullptr;
    // 43 answers for both a missing chooser and no chosen type; it lies one past the types 0 to 42
    // that the unit statistics go through.
    return type ? type->type : 43;
}

void XTolvHudPanels::ShowCountryPanelPhase(int32_t phase) {
    if (rightPanel_ && rightPanel_->CountryPanel()) rightPanel_->CountryPanel()->HighlightMoney(phase);
}

void XTolvHudPanels::ShowNoUnit() {
    if (rightPanel_) rightPanel_->ShowUnitInfo(nullptr);
}

bool XTolvHudPanels::IsCombatSpeedShown() const { return combatSpeed_ && combatSpeed_->parent; }

void XTolvHudPanels::HideCombatSpeed() {
    if (combatSpeed_) combatSpeed_->Hide();
}

void XTolvHudPanels::AttachCombatSpeed(XWin* screen) {
    if (!combatSpeed_ || !screen) return;
    if (!combatSpeed_->parent) screen->AddChild(combatSpeed_, true);
    combatSpeed_->OnScreenResize();
}

void XTolvHudPanels::ReapplyCombatSpeed() {
    // Sets the speed the control already has, so that the setter's work runs again while the value
    // stays the same.
    if (combatSpeed_) combatSpeed_->SetSpeed(combatSpeed_->GetSpeed());
}

void XTolvHudPanels::SetCombatSpeedPauseOnly(bool on) {
    if (combatSpeed_) combatSpeed_->SetPauseOnly(on);
}

void XTolvHudPanels::SetCombatSpeedPauseEnabled(bool on) {
    if (combatSpeed_) combatSpeed_->SetPauseEnabled(on);
}

void XTolvHudPanels::ToggleCombatSpeedPause() {
    // Goes through the control's character handler, so this call and a typed space take the same
    // path.
    if (combatSpeed_) combatSpeed_->OnChar(' ');
}

void XTolvHudPanels::ResetCombatSpeed() {
    if (combatSpeed_) combatSpeed_->ResetSpeed();
}

void XTolvHudPanels::ResumeCombatSpeed() {
    if (combatSpeed_) combatSpeed_->Resume();
}

void XTolvHudPanels::ShowCombatSpeedReplayEnd() {
    if (combatSpeed_) combatSpeed_->ShowReplayEnd();
}

void XTolvHudPanels::RenewCombatPanels() {
    // The weapon choice is replaced on every call, with the member switched to the new window
    // before the old one goes. The passengers panel is made only while there is none, so it
    // survives later calls.
    XWin* old = weaponChoice_;
    weaponChoice_ = new XChooseFireCtrl(XCallback<int32_t>(std::function<int(int32_t)>([this](int32_t index) { return screen_.SetChosenWeapon(index); })));
    RemoveAndDestroy(old);
    if (!passengers_)
        passengers_ = new XPassangersInfoCtrl(combatHost_.get(), XCallback<int32_t>(std::function<int(int32_t)>([this](int32_t unitId) { return screen_.OnPassengerChosen(unitId); })));
}

void XTolvHudPanels::RunWeaponChoice(XUnit* unit) {
    if (!weaponChoice_ || !unit) return;
    // The two combat panels are not left open together: this closes the passengers panel, and
    // RunCargoPanel and RunCapitalPanel close the weapon choice.
    if (IsPassengersPanelShown()) DismissPassengers();
    // From here on only the local pointer is used, since RenewCombatPanels could point
    // weaponChoice_ at another window before the modal run returns.
    XChooseFireCtrl* choice = weaponChoice_;
    XWinRef keep(choice);
    if (!choice->parent) screen_.Window().AddChild(choice, true);
    choice->Open(unit);
    RunCombatModal(choice);
}

bool XTolvHudPanels::IsWeaponChoiceShown() const { return weaponChoice_ && weaponChoice_->parent; }

void XTolvHudPanels::CloseWeaponChoice() {
    if (!IsWeaponChoiceShown()) return;
    weaponChoice_->Close(1);
    // Detaching makes IsWeaponChoiceShown false at once, so a second call returns early.
    weaponChoice_->RemoveFromParent();
}

bool XTolvHudPanels::RunCargoPanel(XUnit* carrier) {
    // A passengers panel that is already on the screen is left alone, and false tells the caller
    // that nothing was opened.
    if (!passengers_ || !carrier || passengers_->parent) return false;
    CloseWeaponChoice();
    XPassangersInfoCtrl* panel = passengers_;
    XWinRef keep(panel);
    screen_.Window().AddChild(panel, true);
    panel->ShowTransport(carrier);
    RunCombatModal(panel);
    // Reached only after RunCombatModal has returned, so true means the panel was opened and its
    // run is over.
    return true;
}

bool XTolvHudPanels::RunCapitalPanel(int32_t countryId) {
    if (!passengers_ || passengers_->parent) return false;
    XGameData* game = screen_.Game();
    // A capital without units opens nothing. The test stands before CloseWeaponChoice, so a
    // refused request leaves an open weapon choice as it was.
    if (!game || game->CountUnitsInCapital(countryId) < 1) return false;
    CloseWeaponChoice();
    XPassangersInfoCtrl* panel = passengers_;
    XWinRef keep(panel);
    screen_.Window().AddChild(panel, true);
    panel->ShowCapital(countryId);
    RunCombatModal(panel);
    return true;
}

bool XTolvHudPanels::IsPassengersPanelShown() const { return passengers_ && passengers_->parent; }

void XTolvHudPanels::DismissPassengers() {
    if (IsPassengersPanelShown()) passengers_->Dismiss();
}

// Only registers the factory; the panels themselves are made when it is called with a screen.
// MakeTolvHudPanels is local to this source, so other code gets at it through this function.
void InstallTolvHudPanels() { SetHudPanelsFactory(&MakeTolvHudPanels); }
