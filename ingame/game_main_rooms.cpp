// The screen's side of its rooms that reach it through an interface: what the undo and the
// phase flow ask of the screen, answered from its own members, and the screen's handlers that
// hand over to the rooms (the keys, clicks, buttons, the playback and other rooms call them, and
// tests override them as seams).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ingame/board/board_room.h"
#include "ingame/clicks/selection_state.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/phase_screen.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_screen.h"
#include "ingame/view/battlefield_view.h"
#include "model/history/history.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/focus.h"

// The undo room sees the screen only through this adapter. Being nested, it may reach the screen's
// private members, so the screen need not open them to the room. It owns nothing and keeps a plain
// reference, so it must not outlive the screen.
class XGameMain::XUndoLink final : public XUndoScreen {
public:
    explicit XUndoLink(XGameMain& screen) : screen_(screen) {}

    // A borrowed pointer: the screen keeps ownership, and the result is null while it has no game.
    XGameData* Game() override { return screen_.game.get(); }
    XWin& Window() override { return screen_; }
    // Ends in the idle state, where a click or key that stops a flight sets kCameraFlyBack. The
    // state is set even without a view.
    void StopCameraFlight() override {
        if (XBattlefieldView* view = GetBattlefieldView()) view->StopCameraFlight();
        screen_.Pipeline().SetCameraState(kCameraIdle);
    }
    void ClearPendingScriptEvents() override { screen_.pipelineRoom.ClearPendingEvents(); }
    void TakeShootersMoves() override { screen_.TakeShootersMoves(); }

    int32_t SelectedUnit() const override { return screen_.selection.selectedUnit; }
    void SelectUnit(int32_t unitId) override { screen_.SelectUnit(unitId, -1); }
    void ClearSelection() override { screen_.ClearSelection(); }
    // Unit and carrier are cleared together so that no carrier stays behind without its actor. The
    // pipeline link's version clears them only for a matching unit; this one does so
    // unconditionally.
    void ForgetLastActor() override {
        screen_.selection.lastActor = 0;
        screen_.selection.lastCarrier = 0;
    }

    void RefreshUnitView(XUnit* unit) override { screen_.RefreshUnitView(unit, false); }
    void QueueModelRemoval(int32_t unitId) override { screen_.QueueViewRefresh({unitId, kRefreshRemoveUnit, 0}); }
    // The first field holds an arrow key here and a unit id in the removal above; the refresh kind
    // tells which of the two it is.
    void QueueArrowPlacement(int32_t arrowKey) override {
        screen_.QueueViewRefresh({arrowKey, kRefreshPlaceArrow, 0});
    }
    void ClearViewRefreshQueue() override { screen_.ClearViewRefreshQueue(); }
    void FlushViewRefreshes() override { screen_.FlushViewRefreshes(); }
    bool IsCombatPhaseRecorded() override { return screen_.IsCombatPhaseRecorded(); }
    bool FireArrowKeyOf(const XFireRecord& shot, int32_t* key) override { return screen_.FireArrowKeyOf(shot, key); }
    int32_t DiffFireArrows(int32_t unitId, std::vector<XFireRecord>& before,
                           std::vector<XFireRecord>& after) override {
        return screen_.DiffFireArrows(unitId, before, after);
    }
    // Packs the loose values into the record that the screen's comparison takes. Only these three
    // fields are filled in, so the comparison must not come to rely on others without a change
    // here.
    int32_t CompareBasePosition(XPOS hex, int32_t baseId, int32_t baseType, const XUnit& unit) override {
        XRecordedBase recorded;
        recorded.hex = hex;
        recorded.baseId = baseId;
        recorded.baseType = baseType;
        return screen_.CompareBasePosition(recorded, unit);
    }
    void ShowFireArrowsOfUnit(int32_t unitId) override { screen_.ShowFireArrowsOfUnit(unitId); }
    void RemoveAllFireArrows() override { screen_.RemoveAllFireArrows(); }
    void SetCapitalFlag(int32_t countryUid, int32_t oldFlags, int32_t newFlags) override {
        screen_.SetCapitalFlag(countryUid, oldFlags, newFlags);
    }

    void RefreshCountryOwners() override { screen_.RefreshCountryOwners(true); }
    void RefreshMoneyMarkers() override { screen_.RefreshMoneyMarkers(); }
    void ClearCountryMarkers() override { screen_.ClearCountryMarkers(); }
    void MarkSpentCountries(const std::vector<int32_t>& countryIds) override {
        screen_.MarkSpentCountries(countryIds);
    }
    int32_t ChooserCountry() const override { return screen_.GetChooserCountry(); }
    int32_t ChooserUnitType() override { return screen_.Hud().ChooserUnitType(); }
    void SetChooserCountry(int32_t phase, int32_t countryId) override {
        screen_.Hud().SetChooserCountry(phase, countryId);
    }
    void HideNewUnitChooser() override { screen_.HideNewUnitChooser(); }
    void SelectCountry(int32_t countryId, int32_t flag) override { screen_.SelectCountry(countryId, flag); }
    void ShowCountryPanel(int32_t countryId, bool force) override { screen_.ShowCountryPanel(countryId, force); }
    void HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show) override {
        screen_.HighlightSetupHexes(countryId, unitType, show);
    }
    // The test lets the room call this at any time, whether the panel is up or not.
    void DismissPassengersPanel() override {
        if (screen_.Hud().IsPassengersPanelShown()) screen_.Hud().DismissPassengers();
    }
    // Goes through the screen's SetPhase to the phases room with record off, unlike a caller that
    // passes true.
    void SetPhase(int32_t phase) override { screen_.SetPhase(phase, false); }

    void FocusCamera(int32_t objectId, bool wait) override { screen_.FocusCamera(objectId, wait); }
    void FocusCountry(int32_t countryId, bool wait) override { screen_.FocusCountry(countryId, wait); }

    int32_t PlayersOnline() override { return screen_.GetPlayersOnlineState(); }
    bool IsWatchedByObserver() override { return screen_.IsWatchedByObserver(); }

private:
    XGameMain& screen_;
};

// The link class is defined only in this file, so it has to be created here; others see just the
// interface. The caller owns the result.
std::unique_ptr<XUndoScreen> XGameMain::MakeUndoLink(XGameMain& screen) {
    return std::make_unique<XUndoLink>(screen);
}

// The room does the work and calls back through XUndoLink. Alt+Backspace arrives as mode -1, not
// quiet, interactive; TakeBackForTimeOut passes mode 0, quiet, not interactive.
int XGameMain::RewindPhase(int32_t mode, bool quiet, bool interactive) {
    return undoRoom.RewindPhase(mode, quiet, interactive);
}

int XGameMain::UndoUnit(int32_t unitId, const XBasicCmd* fire, const XBasicCmd* secondFire, bool quiet,
                        bool interactive) {
    return undoRoom.UndoUnit(unitId, fire, secondFire, quiet, interactive);
}

// Takes interactive before quiet, the reverse of RewindPhase and UndoUnit. Both are bool, so
// swapped arguments would compile without a word.
int XGameMain::UndoFire(int32_t unitId, int32_t weapon, bool interactive, bool quiet) {
    return undoRoom.UndoFire(unitId, weapon, interactive, quiet);
}

// The key handler checks that the right panel is shown and rewinding enabled before it calls; that
// check is not repeated here.
void XGameMain::OnRewindButton() {
    undoRoom.OnRewindButton();
}

void XGameMain::OnUndoButton() {
    undoRoom.OnUndoButton();
}

void XGameMain::RemoveHistoryModels() {
    undoRoom.RemoveHistoryModels();
}

// The pipeline link and the phase link both end up here, so snapshots from either room are taken
// by the one undo room.
void XGameMain::TakePhaseSnapshot() {
    undoRoom.TakePhaseSnapshot();
}

// ---- The phase flow ----------------------------------------------------------------------------

class XGameMain::XPhaseLink final : public XPhaseScreen {
public:
    // Like the undo link it stores only a reference, so the screen has to live longer than the
    // link.
    explicit XPhaseLink(XGameMain& screen) : screen_(screen) {}

    XGameData* Game() const override { return screen_.game.get(); }
    XWin& Window() override { return screen_; }
    // A screen taken off the tree, as StopAIThread does, has no parent and shows no more dialogs.
    // AskPhaseTip makes the same test.
    bool ShowsDialogs() const override { return !screen_.screenMode.watchMode && screen_.parent; }
    bool BothSides() const override { return screen_.screenMode.bothSidesMode != 0; }
    // Hands out the screen's own state, not a copy: what the phase flow changes is seen at once by
    // StopWaitingForOpponent, and a phaseBegun set by the pipeline link is seen here.
    XPhaseFlowState& Flow() override { return screen_.phaseFlow; }
    // The lock belongs to the computer player room, so the phase flow and that room exclude each
    // other on the same object.
    XCriticalSection& ScreenLock() override { return screen_.computerPlayerRoom.ScreenLock(); }
    void TakeFocus() override { SetFocus(&screen_); }
    void ForgetChessClockTimeOut() override { screen_.Network().SetTimeOutHandled(false); }

    // The pointer is moved on at each step, through the screen to the pipeline room; it must not
    // be used here after the move.
    void AddCommand(XBasicCmdPtr cmd) override { screen_.AddCommand(std::move(cmd)); }
    void ApplyPendingCommand() override { screen_.ApplyPendingCommand(); }
    void ShowEvent(const XViewEvent& ev) override { screen_.ShowEvent(ev); }
    int32_t PickSoundVariant(int32_t group) override { return screen_.PickSoundVariant(group); }
    void TakePhaseSnapshot() override { screen_.TakePhaseSnapshot(); }

    void ClearSelection() override { screen_.ClearSelection(); }
    void SelectUnit(int32_t unitId, int32_t flag) override { screen_.SelectUnit(unitId, flag); }
    void SelectCountry(int32_t countryId, int32_t flag) override { screen_.SelectCountry(countryId, flag); }
    int32_t ChooserCountry() const override { return screen_.GetChooserCountry(); }
    void HideNewUnitChooser() override { screen_.HideNewUnitChooser(); }
    void RefreshPhaseTitle() override { screen_.Hud().UpdatePhaseTitle(); }
    void UpdateTurnsLeft() override { screen_.UpdateTurnsLeft(); }
    void MarkPurchaseCountries() override { screen_.MarkPurchaseCountries(nullptr); }
    void ClearCountryMarkers() override { screen_.ClearCountryMarkers(); }

    void FlyCameraToHex(int32_t col, int32_t row, bool wait) override { screen_.FlyCameraToHex(col, row, wait); }
    XPOS GetGuerillaFocusHex(XCountry* country) override { return screen_.GetGuerillaFocusHex(country); }
    // Array parameters are plain pointers in C++: the screen works on the caller's own floats, and
    // the length of 3 is not checked.
    void LoadGameCamera(float angles[3], float position[3]) override { screen_.LoadGameCamera(angles, position); }

    int32_t AskPhaseTip(int32_t id, const std::wstring& text, const std::wstring& moreText) override {
        return screen_.AskPhaseTip(id, text, moreText);
    }
    int32_t AskFlowBox(const std::wstring& text, uint32_t buttons) override {
        return screen_.AskFlowBox(text, buttons);
    }

    void ShowHotSeatTurn() override { screen_.ShowHotSeatTurn(); }
    void ShowAssaultLanding() override { screen_.ShowAssaultLanding(); }
    bool CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier) override {
        return screen_.CanFireThisPhase(unit, allowImplicit, ignoreCarrier);
    }
    // StopWaitingForOpponent asks the same question before it ends the disclose phase.
    bool DisclosedMoneySpent() override { return screen_.DisclosedMoneySpent(); }
    int32_t PlayersOnline() override { return screen_.GetPlayersOnlineState(); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XPhaseScreen> XGameMain::MakePhaseLink(XGameMain& screen) {
    return std::make_unique<XPhaseLink>(screen);
}

// With no dialog to show, the tip's enterAnswer stands in for the player's reply, so the flow gets
// an answer and goes on without waiting.
int32_t XGameMain::AskPhaseTip(int32_t id, const std::wstring& text, const std::wstring& moreText) {
    if (screenMode.watchMode || !parent) return FindTip(id).enterAnswer;
    // Leaving the tree drops the tree's reference. This one keeps the screen alive until the
    // dialog has returned, should that happen while it is open.
    XWinRef self(this);
    // An empty text is passed as a null pointer, not as an empty string.
    return ShowTipDialog(id, text.empty() ? nullptr : text.c_str(), moreText.empty() ? nullptr : moreText.c_str());
}

// Does not test watch mode or the parent as AskPhaseTip does, so the box opens whenever this is
// called; ShowsDialogs gives the phase flow that answer beforehand.
int32_t XGameMain::AskFlowBox(const std::wstring& text, uint32_t buttons) {
    XWinRef self(this);
    return (new XMessageBox(text, buttons, nullptr, 0))->DoModal(true);
}

// This and the handlers below only pass the call on. The phases room decides, and comes back
// through XPhaseLink for whatever it needs of the screen.
void XGameMain::RequestPhase(int32_t phase) {
    phasesRoom.RequestPhase(phase);
}

void XGameMain::EnterPhase(int32_t phase) {
    phasesRoom.EnterPhase(phase);
}

void XGameMain::AnnouncePhase(int32_t phase) {
    phasesRoom.AnnouncePhase(phase);
}

// ShowPersonaMovement does not come this way: it sets the phase on the game directly and renews
// the title itself.
void XGameMain::SetPhase(int32_t phase, bool record) {
    phasesRoom.SetPhase(phase, record);
}

void XGameMain::RefreshRightPanel() {
    phasesRoom.RefreshRightPanel();
}

void XGameMain::VisitCountry(const XCountry& country) {
    phasesRoom.VisitCountry(country);
}

std::wstring XGameMain::FirstDiscloseTipText() const {
    return phasesRoom.FirstDiscloseTipText();
}

int XGameMain::BeginGuerillaPhase() {
    return phasesRoom.BeginGuerillaPhase();
}

int XGameMain::OnBeginDeployment() {
    return phasesRoom.OnBeginDeployment();
}

int XGameMain::BeginDisclosePhase() {
    return phasesRoom.BeginDisclosePhase();
}

// ShowPersonaMovement puts the game into kPhaseShowMovement without this call, so a step added in
// the room does not run for it.
void XGameMain::BeginShowMovement() {
    phasesRoom.BeginShowMovement();
}

// The room's result is returned unchanged, as in the other handlers here that return int.
int XGameMain::EndGuerillaPhase() {
    return phasesRoom.EndGuerillaPhase();
}

int XGameMain::OnEndCombat() {
    return phasesRoom.OnEndCombat();
}

int XGameMain::EndDeploymentPhase() {
    return phasesRoom.EndDeploymentPhase();
}

// StopWaitingForOpponent calls this while waitingForOpponent is still set and clears the flag only
// afterwards, so the room can still see the wait through Flow.
int XGameMain::EndDisclosePhase() {
    return phasesRoom.EndDisclosePhase();
}
