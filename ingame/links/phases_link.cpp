// The screen's side of the phases room: what its parts (the phase flow, the end of turn, the
// victory check, the movement display) ask of the screen through their own interfaces, answered
// from the screen's members by one link object made with the records block, and the
// screen's handlers that hand over to the room (the playback, the clicks, the saves and the right
// panel call them).
#include <memory>
#include <string>
#include <utility>

#include "ingame/board/board_room.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/new_unit_chooser_host.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/phase_screen.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/view/room/view_room.h"
#include "ingame/waits/scene_waits.h"
#include "model/game_data.h"
#include "model/links/computer_player.h"
#include "model/links/local_game_link.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/focus.h"

// ---- The parts of the phases room ------------------------------------------------------------

class XGameMain::XPhaseLink final : public XPhaseScreen {
public:
    // Keeps a reference and nothing else. Since Game() is read anew on each call, the room sees a
    // replaced or swapped game at once, but a pointer it kept from earlier may be stale.
    explicit XPhaseLink(XGameMain& screen) : screen_(screen) {}

    // What every part asks (XPhaseHostScreen).
    XGameData* Game() const override { return screen_.game.get(); }
    XWin& Window() override { return screen_; }
    // Both conditions must hold: watch mode is off and the screen has a parent window. A screen
    // taken off the window tree therefore shows no dialogs even in a normal game.
    bool ShowsDialogs() const override { return !screen_.screenMode.watchMode && screen_.parent; }
    bool BothSides() const override { return screen_.screenMode.bothSidesMode != 0; }
    int32_t AskPhaseTip(int32_t id, const std::wstring& text, const std::wstring& moreText) override {
        return screen_.AskPhaseTip(id, text, moreText);
    }
    int32_t AskFlowBox(const std::wstring& text, uint32_t buttons) override {
        return screen_.AskFlowBox(text, buttons);
    }

    // Shared by several parts.
    void AddCommand(XBasicCmdPtr cmd) override { screen_.AddCommand(std::move(cmd)); }
    // AddCommand and this are separate steps: adding hands the command over, and the caller
    // decides when the pending one is applied.
    void ApplyPendingCommand() override { screen_.ApplyPendingCommand(); }
    void ShowEvent(const XViewEvent& ev) override { screen_.ShowEvent(ev); }
    void TakePhaseSnapshot() override { screen_.TakePhaseSnapshot(); }
    void ClearSelection() override { screen_.ClearSelection(); }
    void SelectCountry(int32_t countryId, int32_t flag) override { screen_.SelectCountry(countryId, flag); }
    void HideNewUnitChooser() override { screen_.hudRoom.HideNewUnitChooser(); }
    void ClearCountryMarkers() override { screen_.boardRoom.ClearCountryMarkers(); }
    void FlyCameraToHex(int32_t col, int32_t row, bool wait) override { screen_.FlyCameraToHex(col, row, wait); }
    void ShowCountryPanel(int32_t countryId) override {
        screen_.clicksRoom.Selection().ShowCountryPanel(countryId, true);
    }
    int32_t PlayersOnline() override { return screen_.GetPlayersOnlineState(); }
    // Passes the caller's choice about the menu on to Exit; the remaining arguments are fixed
    // here, so a normal departure is the same for all parts of the room.
    void Leave(bool noMenu) override { screen_.Exit(noMenu, 0, true, 1); }
    void RemoveHistoryModels() override { screen_.RemoveHistoryModels(); }
    void RefreshCountryOwners(bool withColour) override { screen_.boardRoom.RefreshCountryOwners(withColour); }
    void ClearAllUnitModels() override { screen_.boardRoom.ClearAllUnitModels(); }
    void RefreshAllCapitals() override { screen_.boardRoom.RefreshAllCapitals(); }
    void RefreshAllUnitViews() override { screen_.boardRoom.RefreshAllUnitViews(); }

    // The phase flow (XPhaseFlowScreen).
    XCriticalSection& ScreenLock() override { return screen_.computerPlayerRoom.ScreenLock(); }
    void TakeFocus() override { SetFocus(&screen_); }
    // Clearing the mark lets a later time-out be handled again; left set, it would make the next
    // one look already dealt with.
    void ForgetChessClockTimeOut() override { screen_.Network().SetTimeOutHandled(false); }
    int32_t PickSoundVariant(int32_t group) override { return screen_.PickSoundVariant(group); }
    void SelectUnit(int32_t unitId, int32_t flag) override { screen_.SelectUnit(unitId, flag); }
    int32_t ChooserCountry() const override { return screen_.GetChooserCountry(); }
    void RefreshPhaseTitle() override { screen_.Hud().UpdatePhaseTitle(); }
    void UpdateTurnsLeft() override { screen_.hudRoom.UpdateTurnsLeft(); }
    void MarkPurchaseCountries() override { screen_.boardRoom.MarkPurchaseCountries(nullptr); }
    void RefreshHud() override { screen_.hudRoom.Refresh(); }
    void ShowHotSeatTurn() override { screen_.ShowHotSeatTurn(); }
    void ShowAssaultLanding() override { screen_.ShowAssaultLanding(); }
    bool CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier) override {
        return screen_.CanFireThisPhase(unit, allowImplicit, ignoreCarrier);
    }
    bool DisclosedMoneySpent() override { return screen_.DisclosedMoneySpent(); }

    // The victory check (XVictoryScreen).
    bool IsLeaving() const override { return screen_.screenMode.exiting != 0; }
    bool InWatchMode() const override { return screen_.screenMode.watchMode != 0; }
    bool OnWindowTree() const override { return screen_.parent != nullptr; }
    void EndWatchMode() override { screen_.SetWatchMode(false); }
    // Lets go only if this screen is still the current one. When another has taken its place,
    // gGameMain and the shared links belong to that one and must stay as they are.
    void LetGoAsCurrentScreen() override {
        if (gGameMain != &screen_) return;
        // Cleared before the steps below, so that whatever they call through gGameMain already
        // finds no current screen.
        gGameMain = nullptr;
        // The chooser's host is told to forget this screen's link; otherwise it could go on asking
        // a screen that has stepped down.
        ForgetNewUnitChooserScreen(screen_.PanelsScreen());
        screen_.viewRoom.LeaveView();
        screen_.sceneWaits.LeaveRunning();
    }
    int32_t AskScenarioForVictory() override { return screen_.AskScenarioForVictory(); }
    int32_t CheckDecisiveBalance() override { return screen_.CheckDecisiveBalance(); }
    bool ComputerPlaysToEnd() const override { return screen_.computerPlayerRoom.PlaysToEnd(); }
    void OnRewindButton() override { screen_.OnRewindButton(); }
    bool LoadSavedGame(const std::string& path) override { return screen_.LoadSavedGame(path); }
    void ReplayWholeGame() override { screen_.ReplayWholeGame(); }
    // The computer player is forgotten before the games are destroyed, so the room is not left
    // holding a player whose game is gone. Afterwards Game() answers null until StartGame supplies
    // a new one.
    void DropGames() override {
        screen_.computerPlayerRoom.ForgetPlayer();
        screen_.aiGame.reset();
        screen_.game.reset();
    }
    // Ownership of both games passes to the screen; the caller's pointers are empty afterwards.
    void StartGame(std::unique_ptr<XGameData> fresh, std::unique_ptr<XGameData> second) override {
        screen_.StartGame(std::move(fresh), std::move(second));
    }
    void OnGameStarted() override { screen_.OnGameStarted(); }

    // The movement display (XMovementDisplayScreen).
    void SetCameraIdle() override { screen_.Pipeline().SetCameraState(kCameraIdle); }
    // Sets the very state that IsShowingLanding compares against, so that answer turns true from
    // here until the camera state changes.
    void SetCameraLanding() override { screen_.Pipeline().SetCameraState(kCameraLanding); }
    void RefreshReplayBar() override { screen_.RefreshReplayBar(); }
    int ReportProblem(int32_t reason) override { return screen_.ReportProblem(reason); }

    // The end of turn (XEndOfTurnScreen).
    int BeginEndTurn() override { return screen_.onBeginEndTurn(); }
    void BeginShowMovement() override { screen_.BeginShowMovement(); }
    bool WriteSaveGameFile(const std::string& path) override { return screen_.WriteSaveGameFile(path); }
    void PlayComputerTurn() override { screen_.PlayComputerTurn(); }
    void EnableEndPhase(bool on) override {
        // The panels are tested here because the button may be switched while the screen has none;
        // the call is then dropped.
        if (screen_.hud) screen_.hud->SetEndPhaseEnabled(on);
    }
    void ClearHoverMarks() override { screen_.ClearHoverMarks(); }
    XCriticalSection& SynchronizerLock() override { return screen_.computerPlayerRoom.SynchronizerLock(); }
    // The panels are attached first, then the combat speed is reapplied to them, and last the
    // pointer is updated directly instead of at the next regular update. Needs the panels to
    // exist.
    void MakeWayForComputerTurn() override {
        screen_.hud->AttachPanels(&screen_, false);
        screen_.hud->ReapplyCombatSpeed();
        screen_.OnUpdate();
    }
    // Differs from Leave(false) in the third argument of Exit alone, which is false here and true
    // there.
    void LeaveUpdatingTurns() override { screen_.Exit(false, 0, false, 1); }
    void ParkCameraForComputer() override { screen_.viewRoom.ParkCameraForAI(); }
    void RequestPersonaTurn() override { screen_.networkRoom.RequestPersonaTurn(); }
    void SetComputerPlaysToEnd(bool toEnd) override { screen_.computerPlayerRoom.SetPlaysToEnd(toEnd); }
    // Exchanges the two owning pointers, so no game is copied and both objects stay alive at their
    // addresses. What was aiGame becomes the game shown, and a second call restores the first
    // arrangement. Without a second game nothing changes and the answer is false, which the caller
    // must check before acting as if the games had changed places.
    bool SwapGames() override {
        if (!screen_.aiGame) return false;
        std::swap(screen_.game, screen_.aiGame);
        return true;
    }
    void RenewChooserAndPanels() override { screen_.RenewChooserAndPanels(); }
private:
    XGameMain& screen_;
};

// Returns the link as the combined interface, so one object serves the flow, the victory check,
// the movement display and the end of turn.
std::unique_ptr<XPhaseScreen> XGameMain::MakePhaseLink(XGameMain& screen) {
    return std::make_unique<XPhaseLink>(screen);
}

// Asks the player, or answers in the player's place. In watch mode or off the window tree no
// dialog opens and the tip's Enter answer is returned at once: a tip whose enterAnswer is 1 yields
// 1, so the flow goes on without waiting for anybody.
int32_t XGameMain::AskPhaseTip(int32_t id, const std::wstring& text, const std::wstring& moreText) {
    if (screenMode.watchMode || !parent) return FindTip(id).enterAnswer;
    // Holds a reference to the screen while the modal dialog runs, since input handled in that
    // loop can close the screen before the call returns.
    XWinRef self(this);
    // Empty strings are passed as null, so the dialog can tell a missing text from one that is
    // given.
    return ShowTipDialog(id, text.empty() ? nullptr : text.c_str(), moreText.empty() ? nullptr : moreText.c_str());
}

// Unlike AskPhaseTip this has no answer of its own for watch mode or a screen without a parent, so
// callers should ask ShowsDialogs first. The answer is whatever the modal box returns.
int32_t XGameMain::AskFlowBox(const std::wstring& text, uint32_t buttons) {
    // Keeps the screen alive until the box is closed, for the same reason as in AskPhaseTip.
    XWinRef self(this);
    return (new XMessageBox(text, buttons, nullptr, 0))->DoModal(true);
}

// The phase handlers from here on keep no state in the screen. The room carries them out and calls
// back through XPhaseLink, so one request can pass through the screen several times before it
// returns.
void XGameMain::RequestPhase(int32_t phase) {
    phasesRoom.RequestPhase(phase);
}

void XGameMain::EnterPhase(int32_t phase) {
    phasesRoom.EnterPhase(phase);
}

void XGameMain::AnnouncePhase(int32_t phase) {
    phasesRoom.AnnouncePhase(phase);
}

// The record flag is handed on untouched; the room decides what recording a phase change involves.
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

int XGameMain::BeginCombatPhase() {
    return phasesRoom.BeginCombatPhase();
}

int XGameMain::OnBeginDeployment() {
    return phasesRoom.OnBeginDeployment();
}

int XGameMain::BeginDisclosePhase() {
    return phasesRoom.BeginDisclosePhase();
}

void XGameMain::BeginShowMovement() {
    phasesRoom.BeginShowMovement();
}

// Reached from both the map clicks and the panels, so a change made here applies to both ways of
// ending the phase.
int XGameMain::EndGuerillaPhase() {
    return phasesRoom.EndGuerillaPhase();
}

int XGameMain::OnEndCombat() {
    return phasesRoom.OnEndCombat();
}

int XGameMain::EndDeploymentPhase() {
    return phasesRoom.EndDeploymentPhase();
}

// StopWaitingForOpponent also calls this, without any input from the player, when the opponent
// arrives and the disclosed money is spent.
int XGameMain::EndDisclosePhase() {
    return phasesRoom.EndDisclosePhase();
}

int32_t XGameMain::AskScenarioForVictory() {
    // The scenario's rule, through the link the script host registers at start-up.
    XLocalGameLink* link = GetLocalGameLink();
    // Without a game or a registered link there is no rule to ask, and 0 is returned. The game
    // test also protects the dereference below.
    if (!game || !link) return 0;
    return link->CheckForVictory(*game);
}

int32_t XGameMain::CheckDecisiveBalance() {
    // Answers 0 without a game, like AskScenarioForVictory, so the victory check can ask both
    // after the games were dropped.
    return game ? game->CheckDecisiveBalance() : 0;
}

void XGameMain::ShowStatisticsDialog() {
    phasesRoom.Victory().ShowStatisticsDialog();
}

int XGameMain::RestartScenario() {
    return phasesRoom.Victory().RestartScenario();
}

void XGameMain::SaveGameCamera() {
    phasesRoom.SaveGameCamera();
}

// Array parameters are plain pointers in C++, so the sizes are not checked: the caller must supply
// room for three floats in each. The result should be tested before the values are used.
bool XGameMain::LoadGameCamera(float angles[3], float position[3]) {
    return phasesRoom.LoadGameCamera(angles, position);
}

// The phase flow reaches this through its link and is led back into its own room, which leaves the
// screen's function as the common entry point.
void XGameMain::ShowHotSeatTurn() {
    phasesRoom.ShowHotSeatTurn();
}

void XGameMain::ShowAssaultLanding() {
    phasesRoom.Display().ShowAssaultLanding();
}

// Derived from the camera state alone; no separate flag exists that could fall out of step with
// it.
bool XGameMain::IsShowingLanding() const {
    return pipelineRoom.CameraState() == kCameraLanding;
}

// Both the phases room's BeginEndTurn and the network time-out come through here, so a turn ended
// by the clock takes the same path as one ended by the player.
int XGameMain::onBeginEndTurn() {
    return phasesRoom.EndOfTurn().Begin();
}

void XGameMain::PlayComputerTurn() {
    // Does nothing when the room has no computer player, so the call is harmless in a game without
    // one.
    if (XAITemplate* ai = computerPlayerRoom.Player()) ai->PlayTurn();
}

// The answer is the display's own; the panels' link calls this handler and ignores it.
int XGameMain::onSkipMovement() {
    return phasesRoom.Display().SkipMovement();
}
