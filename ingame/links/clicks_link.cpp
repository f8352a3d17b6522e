// The screen's side of the clicks room: what the map clicks, the hover and the threat view ask of
// the screen, answered from its own members and rooms; what the game's click panels and the default
// notice host ask of the current screen; and the screen's handlers that hand over to the room (the
// 3D view's map calls, the front end's threat view and the window's drawing reach them here).
#include <memory>
#include <string>
#include <utility>

#include "core/render/profiler.h"
#include "ingame/board/board_room.h"
#include "ingame/clicks/click_panels_screen.h"
#include "ingame/clicks/click_screen.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/event_notice_host.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/saves/saves_room.h"
#include "ingame/screen_mode.h"
#include "ingame/undo/undo_room.h"
#include "ingame/view/room/view_room.h"
#include "model/grid/xpos.h"
#include "ui/controls/dialogs/help_message_ctrl.h"

class XGameMain::XClickLink final : public XClickScreen {
public:
    // The rooms are read at the moment of each call and nothing is cached here, so the answers
    // stay right when the game or the panels are replaced. The reference requires the screen to
    // live at least as long as the link.
    explicit XClickLink(XGameMain& screen) : screen_(screen) {}

    XGameData* Game() const override { return screen_.game.get(); }
    XWin& Window() override { return screen_; }
    bool InWatchMode() const override { return screen_.screenMode.watchMode != 0; }
    bool ShowsDeveloperLabels() const override { return screen_.screenMode.showAI != 0; }
    // Any one of the three conditions is enough to hold a click back: an undo in progress, a
    // victory state other than 0, or a camera state above 0. With no undo and victory state 0, a
    // camera state of 1 still holds the click.
    bool IsClickHeldBack() const override {
        return screen_.undoRoom.IsBusy() || screen_.phasesRoom.Flow().victoryState != 0 ||
               screen_.Pipeline().CameraState() > 0;
    }
    void MarkGameChanged() override { screen_.savesRoom.MarkChanged(); }
    bool IsPlaybackPaused() const override { return screen_.Pipeline().IsPaused(); }
    // The same camera test as in IsClickHeldBack; 0 and negative states count as no flight. Change
    // both together, or clicks and flight checks will disagree.
    bool IsCameraFlightRunning() const override { return screen_.Pipeline().CameraState() > 0; }
    void NoteUnitSelected(int32_t unitId) override { screen_.phasesRoom.NoteForgottenUnit(unitId); }

    // The command is taken by value and moved on, so the link keeps no hold on it.
    void AddCommand(XBasicCmdPtr cmd) override { screen_.AddCommand(std::move(cmd)); }
    void ShowEvent(const XViewEvent& ev) override { screen_.ShowEvent(ev); }
    void FocusCountry(int32_t countryId, bool wait) override { screen_.viewRoom.FocusCountry(countryId, wait); }

    // This call comes back to the clicks room: the screen's SelectUnit hands over to Selection().
    // The other selection, move range, hover, setup and tip requests in this link make the same
    // round trip, so a change in the screen's handler also affects the room's own calls.
    void SelectUnit(int32_t unitId, int32_t flag) override { screen_.SelectUnit(unitId, flag); }
    void ClearMoveRange() override { screen_.ClearMoveRange(); }
    void ClearHoverMarks() override { screen_.ClearHoverMarks(); }
    bool CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier) override {
        return screen_.CanFireThisPhase(unit, allowImplicit, ignoreCarrier);
    }
    int32_t HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show) override {
        return screen_.HighlightSetupHexes(countryId, unitType, show);
    }
    bool DisclosedMoneySpent() override { return screen_.DisclosedMoneySpent(); }
    int32_t ShowTip(int32_t tipId, const std::wstring& text, const std::wstring& moreText) override {
        return screen_.ShowTip(tipId, text, moreText);
    }

    void ClearSelection() override { screen_.ClearSelection(); }

    // The panels must exist by now; the pointer is not tested.
    XHudPanels& Panels() override { return *screen_.hud; }
    int32_t ChooserCountry() const override { return screen_.GetChooserCountry(); }
    void ShowNewUnitChooser() override { screen_.hudRoom.ShowNewUnitChooser(); }
    void HideNewUnitChooser() override { screen_.hudRoom.HideNewUnitChooser(); }
    void MarkPurchaseCountries() override { screen_.boardRoom.MarkPurchaseCountries(nullptr); }
    void SelectCountry(int32_t countryId, int32_t flag) override { screen_.SelectCountry(countryId, flag); }
    void RefreshMoneyMarkers() override { screen_.boardRoom.RefreshMoneyMarkers(); }
    // The flag asks for the owners to be refreshed with their colour.
    void RefreshCountryOwners() override { screen_.boardRoom.RefreshCountryOwners(true); }

    int UndoUnit(int32_t unitId) override { return screen_.UndoUnit(unitId, nullptr, nullptr, false, true); }
    int UndoFire(int32_t unitId, int32_t weapon) override { return screen_.UndoFire(unitId, weapon, true); }
    void OnRewindButton() override { screen_.OnRewindButton(); }
    // Ending a phase by a map click takes the same screen handler as the panels' button, so both
    // lead to the same steps in the phases room.
    int EndGuerillaPhase() override { return screen_.EndGuerillaPhase(); }
    int EndDisclosePhase() override { return screen_.EndDisclosePhase(); }
    int EndDeploymentPhase() override { return screen_.EndDeploymentPhase(); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XClickScreen> XGameMain::MakeClickLink(XGameMain& screen) {
    return std::make_unique<XClickLink>(screen);
}

// What the game's click panels and the default notice host ask of the screen; the screen hands
// them over while it is the current screen.
class XGameMain::XClickPanelsLink final : public XClickPanelsScreen {
public:
    explicit XClickPanelsLink(XGameMain& screen) : screen_(screen) {}

    XGameData* Game() const override { return screen_.GetGame(); }
    XHudPanels& Hud() override { return *screen_.hud; }
    int32_t ChooserCountry() const override { return screen_.GetChooserCountry(); }
    // Works as a lookup or as a lookup with creation. The first call with make set builds the
    // panel, attaches it to the screen and stores it in the clicks room; the next call returns
    // that same panel. A caller passing false must be ready for null.
    XHelpMessageCtrl* HintPanel(bool make) override {
        XClicksRoom& clicks = screen_.clicksRoom;
        if (!clicks.HintPanel() && make) {
            auto* panel = new XHelpMessageCtrl();
            // The panel joins the window tree before the room learns of it, so whoever gets it
            // from the room finds it already attached.
            screen_.AddChild(panel, false);
            clicks.SetHintPanel(panel);
        }
        return clicks.HintPanel();
    }
    // Writes -1, no weapon, straight into the room, without the steps that
    // Selection().OnWeaponChosen runs for a player's choice.
    void ResetChosenWeapon() override { screen_.clicksRoom.SetChosenWeapon(-1); }
    int32_t ChosenWeapon() const override { return screen_.clicksRoom.ChosenWeapon(); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XClickPanelsScreen> XGameMain::MakeClickPanelsLink(XGameMain& screen) {
    return std::make_unique<XClickPanelsLink>(screen);
}

class XGameMain::XNoticeLink final : public XEventNoticeScreen {
public:
    explicit XNoticeLink(XGameMain& screen) : screen_(screen) {}

    // Goes directly to the board room, so it does not pass through a handler of the screen.
    void RefreshCountryOwner(int32_t countryId, bool show) override {
        screen_.boardRoom.RefreshCountryOwner(countryId, show);
    }
    // The true asks the view room to wait for the camera, so a notice that follows is about a
    // country already in view.
    void FocusCountry(int32_t countryId) override { screen_.viewRoom.FocusCountry(countryId, true); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XEventNoticeScreen> XGameMain::MakeNoticeLink(XGameMain& screen) {
    return std::make_unique<XNoticeLink>(screen);
}

// The selection is kept in the clicks room and the screen stores no copy. Code that needs the
// selected unit reads it from clicksRoom.SelectedUnit(), as the HUD links do.
void XGameMain::SelectUnit(int32_t unitId, int32_t flag) {
    clicksRoom.Selection().SelectUnit(unitId, flag);
}

int XGameMain::ClearSelection() {
    return clicksRoom.Selection().ClearSelection();
}

int XGameMain::SelectCountry(int32_t countryId, int32_t flag) {
    return clicksRoom.Selection().SelectCountry(countryId, flag);
}

void XGameMain::SelectNextIdleUnit() {
    clicksRoom.Selection().SelectNextIdleUnit();
}

void XGameMain::ClearMoveRange() {
    clicksRoom.Pointer().ClearMoveRange();
}

// The count or code returned is the room's own, passed through unchanged; show chooses between
// marking the hexes and taking the marks away.
int32_t XGameMain::HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show) {
    return clicksRoom.Pointer().HighlightSetupHexes(countryId, unitType, show);
}

// Takes the unit by reference, so a caller that looked it up by id must have ruled out null first.
bool XGameMain::CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier) {
    return clicksRoom.ActionTests().CanFireThisPhase(unit, allowImplicit, ignoreCarrier);
}

bool XGameMain::AllUnitsActed() {
    return clicksRoom.ActionTests().AllUnitsActed();
}

// Asked from several sides: the clicks, the phase flow and StopWaitingForOpponent, which ends the
// disclose phase on a true answer.
bool XGameMain::DisclosedMoneySpent() {
    return clicksRoom.Selection().DisclosedMoneySpent();
}

// Besides the regular update, the phases room calls this directly when it makes way for the
// computer's turn, so it has to work outside the usual frame order.
void XGameMain::OnUpdate() {
    clicksRoom.Pointer().OnUpdate();
}

int32_t XGameMain::ShowTip(int32_t tipId, const std::wstring& text, const std::wstring& moreText) {
    return clicksRoom.Pointer().ShowTip(tipId, text, moreText);
}

void XGameMain::PreviewBalloon(XPOS hex) {
    clicksRoom.Pointer().PreviewBalloon(hex);
}

// Clicks go to Orders() while hovering goes to Pointer(). The picked uid and the hex are both
// handed on, and the choice between them is made in the room.
int XGameMain::OnMapClick(int32_t column, int32_t row, int32_t pickedUid, bool alt) {
    return clicksRoom.Orders().OnMapClick(column, row, pickedUid, alt);
}

int XGameMain::OnRightMapClick(int32_t column, int32_t row, int32_t pickedUid) {
    return clicksRoom.Orders().OnRightMapClick(column, row, pickedUid);
}

int XGameMain::OnMapHover(int32_t column, int32_t row) {
    return clicksRoom.Pointer().OnMapHover(column, row);
}

void XGameMain::ClearHoverMarks() {
    clicksRoom.Pointer().ClearHoverMarks();
}

bool XGameMain::IsThreatViewOn() const {
    return clicksRoom.IsThreatViewOn();
}

// The state is read from the room itself, but the change goes through Pointer(), so that the
// pointer part can act on the switch as it happens.
void XGameMain::ToggleThreatView() {
    clicksRoom.Pointer().ToggleThreatView();
}

// The profiler scope lasts until the function returns, so the time measured covers the child
// windows and the pointer together.
void XGameMain::Draw() {
    // The screen's windows: the HUD panels, the minimap among them, and the header texts.
    enProfilerScope profile("XGameMain::Draw");
    XWin::Draw();
    // Drawn after the child windows so that the pointer lies over the panels; in the opposite
    // order they would cover it.
    clicksRoom.Pointer().DrawPointer();
}
