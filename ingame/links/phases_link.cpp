// The screen's side of the phases room: what the phase flow and the victory check ask of the
// screen, answered from its own members by a link object made with the records block, and the
// screen's handlers that hand over to the room (the playback, the clicks, the saves and the right
// panel call them, and tests override them as seams).
#include <memory>
#include <string>
#include <utility>

#include "ingame/board/board_room.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/new_unit_chooser_host.h"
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
#include "script/scenario/victory_check.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/focus.h"

// ---- The phase flow ----------------------------------------------------------------------------

class XGameMain::XPhaseLink final : public XPhaseScreen {
public:
    explicit XPhaseLink(XGameMain& screen) : screen_(screen) {}

    XGameData* Game() const override { return screen_.game.get(); }
    XWin& Window() override { return screen_; }
    bool ShowsDialogs() const override { return !screen_.screenMode.watchMode && screen_.parent; }
    bool BothSides() const override { return screen_.screenMode.bothSidesMode != 0; }
    XCriticalSection& ScreenLock() override { return screen_.computerPlayerRoom.ScreenLock(); }
    void TakeFocus() override { SetFocus(&screen_); }
    void ForgetChessClockTimeOut() override { screen_.Network().SetTimeOutHandled(false); }

    void AddCommand(XBasicCmdPtr cmd) override { screen_.AddCommand(std::move(cmd)); }
    void ApplyPendingCommand() override { screen_.ApplyPendingCommand(); }
    void ShowEvent(const XViewEvent& ev) override { screen_.ShowEvent(ev); }
    int32_t PickSoundVariant(int32_t group) override { return screen_.PickSoundVariant(group); }
    void TakePhaseSnapshot() override { screen_.TakePhaseSnapshot(); }

    void ClearSelection() override { screen_.ClearSelection(); }
    void SelectUnit(int32_t unitId, int32_t flag) override { screen_.SelectUnit(unitId, flag); }
    void SelectCountry(int32_t countryId, int32_t flag) override { screen_.SelectCountry(countryId, flag); }
    int32_t ChooserCountry() const override { return screen_.GetChooserCountry(); }
    void HideNewUnitChooser() override { screen_.hudRoom.HideNewUnitChooser(); }
    void RefreshPhaseTitle() override { screen_.Hud().UpdatePhaseTitle(); }
    void UpdateTurnsLeft() override { screen_.UpdateTurnsLeft(); }
    void MarkPurchaseCountries() override { screen_.boardRoom.MarkPurchaseCountries(nullptr); }
    void ClearCountryMarkers() override { screen_.boardRoom.ClearCountryMarkers(); }
    void RefreshHud() override { screen_.hudRoom.Refresh(); }

    void FlyCameraToHex(int32_t col, int32_t row, bool wait) override { screen_.FlyCameraToHex(col, row, wait); }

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
    bool DisclosedMoneySpent() override { return screen_.DisclosedMoneySpent(); }
    int32_t PlayersOnline() override { return screen_.GetPlayersOnlineState(); }

    bool IsLeaving() const override { return screen_.screenMode.exiting != 0; }
    bool InWatchMode() const override { return screen_.screenMode.watchMode != 0; }
    bool OnWindowTree() const override { return screen_.parent != nullptr; }
    void EndWatchMode() override { screen_.SetWatchMode(false); }
    void Leave(bool noMenu) override { screen_.Exit(noMenu, 0, true, 1); }
    void LetGoAsCurrentScreen() override {
        if (gGameMain != &screen_) return;
        gGameMain = nullptr;
        ForgetNewUnitChooserScreen(screen_.PanelsScreen());
        screen_.viewRoom.LeaveView();
        screen_.sceneWaits.LeaveRunning();
    }
    int32_t AskScenarioForVictory() override { return screen_.AskScenarioForVictory(); }
    int32_t CheckDecisiveBalance() override { return screen_.CheckDecisiveBalance(); }
    bool ComputerPlaysToEnd() const override { return screen_.computerPlayerRoom.PlaysToEnd(); }
    void OnRewindButton() override { screen_.OnRewindButton(); }
    void LogTurnHandover(const char* caller) override { screen_.LogTurnHandover(caller); }
    bool LoadSavedGame(const std::string& path) override { return screen_.LoadSavedGame(path); }
    void ReplayWholeGame() override { screen_.ReplayWholeGame(); }

    void RemoveHistoryModels() override { screen_.RemoveHistoryModels(); }
    void RefreshCountryOwners(bool withColour) override { screen_.boardRoom.RefreshCountryOwners(withColour); }
    void DropGames() override {
        screen_.computerPlayerRoom.ForgetPlayer();
        screen_.aiGame.reset();
        screen_.game.reset();
    }
    void StartGame(std::unique_ptr<XGameData> fresh, std::unique_ptr<XGameData> second) override {
        screen_.StartGame(std::move(fresh), std::move(second));
    }
    void OnGameStarted() override { screen_.OnGameStarted(); }

    void SetCameraIdle() override { screen_.Pipeline().SetCameraState(kCameraIdle); }
    void SetCameraLanding() override { screen_.Pipeline().SetCameraState(kCameraLanding); }
    void ClearAllUnitModels() override { screen_.boardRoom.ClearAllUnitModels(); }
    void RefreshAllCapitals() override { screen_.boardRoom.RefreshAllCapitals(); }
    void RefreshAllUnitViews() override { screen_.boardRoom.RefreshAllUnitViews(); }
    void RefreshReplayBar() override { screen_.RefreshReplayBar(); }
    int ReportProblem(int32_t reason) override { return screen_.ReportProblem(reason); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XPhaseScreen> XGameMain::MakePhaseLink(XGameMain& screen) {
    return std::make_unique<XPhaseLink>(screen);
}

int32_t XGameMain::AskPhaseTip(int32_t id, const std::wstring& text, const std::wstring& moreText) {
    if (screenMode.watchMode || !parent) return FindTip(id).enterAnswer;
    XWinRef self(this);
    return ShowTipDialog(id, text.empty() ? nullptr : text.c_str(), moreText.empty() ? nullptr : moreText.c_str());
}

int32_t XGameMain::AskFlowBox(const std::wstring& text, uint32_t buttons) {
    XWinRef self(this);
    return (new XMessageBox(text, buttons, nullptr, 0))->DoModal(true);
}

void XGameMain::RequestPhase(int32_t phase) {
    phasesRoom.RequestPhase(phase);
}

void XGameMain::EnterPhase(int32_t phase) {
    phasesRoom.EnterPhase(phase);
}

void XGameMain::AnnouncePhase(int32_t phase) {
    phasesRoom.AnnouncePhase(phase);
}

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

int XGameMain::EndGuerillaPhase() {
    return phasesRoom.EndGuerillaPhase();
}

int XGameMain::OnEndCombat() {
    return phasesRoom.OnEndCombat();
}

int XGameMain::EndDeploymentPhase() {
    return phasesRoom.EndDeploymentPhase();
}

int XGameMain::EndDisclosePhase() {
    return phasesRoom.EndDisclosePhase();
}

bool XGameMain::CheckForVictory(bool onlyCompute) {
    return phasesRoom.CheckForVictory(onlyCompute);
}

int32_t XGameMain::AskScenarioForVictory() {
    if (!game) return 0;
    XScenario scenario(game.get());
    return scenario.CheckForVictory();
}

int32_t XGameMain::CheckDecisiveBalance() {
    return 0;
}

int XGameMain::RestartScenario() {
    return phasesRoom.RestartScenario();
}

void XGameMain::SaveGameCamera() {
    phasesRoom.SaveGameCamera();
}

void XGameMain::LoadGameCamera(float angles[3], float position[3]) {
    phasesRoom.LoadGameCamera(angles, position);
}

void XGameMain::ShowHotSeatTurn() {
    phasesRoom.ShowHotSeatTurn();
}

void XGameMain::ShowAssaultLanding() {
    phasesRoom.ShowAssaultLanding();
}

bool XGameMain::IsShowingLanding() const {
    return pipelineRoom.CameraState() == kCameraLanding;
}

int XGameMain::onSkipMovement() {
    return phasesRoom.SkipMovement();
}
