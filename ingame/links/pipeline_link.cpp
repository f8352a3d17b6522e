// The screen's side of the pipeline room: what the pipeline asks of the screen, answered from its
// own members, and the screen's handlers that hand over to the room (the model's commands, the
// phase flow, the clicks and the landing display call them).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ingame/board/board_room.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/pipeline/pipeline_screen.h"
#include "ingame/saves/saves_room.h"
#include "ingame/screen_mode.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_screen.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/history.h"

// ---- The pipeline --------------------------------------------------------------------------------

class XGameMain::XPipelineLink final : public XPipelineScreen {
public:
    // The link keeps only a reference and owns nothing, so the screen must outlive it. Answers are
    // read from the screen at the moment of each call, with no copy kept here that could go stale.
    explicit XPipelineLink(XGameMain& screen) : screen_(screen) {}

    // The screen keeps ownership and the pipeline gets a bare pointer. It is null while the screen
    // holds no game, and one kept from an earlier call dangles once the screen drops or replaces
    // its game.
    XGameData* Game() const override { return screen_.game.get(); }
    XWin& Window() override { return screen_; }
    // Both conditions must hold: the screen is not watching, and it hangs in a window tree. A
    // screen that has no parent yet answers false even outside watch mode.
    bool ShowsDialogs() const override { return !screen_.screenMode.watchMode && screen_.parent != nullptr; }
    bool InWatchMode() const override { return screen_.screenMode.watchMode != 0; }
    bool IsLeaving() const override { return screen_.screenMode.exiting != 0; }
    // This is the second game that the saves link fills in HoldGames and empties in DropGames, so
    // null is a normal answer.
    XGameData* PersonaCopy() const override { return screen_.aiGame.get(); }
    bool IsUndoBusy() const override { return screen_.Undo().IsBusy(); }
    XHudPanels& Panels() override { return screen_.Hud(); }
    void LayoutHeader() override { screen_.HudRoom().LayoutHeader(); }

    int32_t SelectedUnit() const override { return screen_.clicksRoom.SelectedUnit(); }
    void SelectUnit(int32_t unitId, int32_t flag) override { screen_.SelectUnit(unitId, flag); }
    // Clears the remembered actor only if it is this very unit. With unit 12 remembered, a call
    // for 7 changes nothing and a call for 12 forgets it. Zero stands for no actor, so a call with
    // 0 has no effect. The undo link's method of the same name takes no unit and clears without
    // asking.
    void ForgetLastActor(int32_t unitId) override {
        XClicksRoom& clicks = screen_.clicksRoom;
        if (clicks.LastActor() != 0 && clicks.LastActor() == unitId) clicks.ForgetLastActor();
    }
    void ClearSelection() override { screen_.ClearSelection(); }
    bool IsThreatViewOn() const override { return screen_.clicksRoom.IsThreatViewOn(); }
    void SwitchThreatViewOff() override { screen_.clicksRoom.SetThreatView(false); }
    void ClearMoveRange() override { screen_.ClearMoveRange(); }

    void MarkPhaseBegun() override { screen_.phasesRoom.SetPhaseBegun(true); }
    bool PhaseBegun() const override { return screen_.phasesRoom.Flow().phaseBegun != 0; }
    void ForgetPhaseBegun() override { screen_.phasesRoom.SetPhaseBegun(false); }
    void TakePhaseSnapshot() override { screen_.TakePhaseSnapshot(); }
    // Turns a phase number into a call of the screen's own handler for the start of that phase.
    void BeginPhase(int32_t phase) override {
        switch (phase) {
            case kPhaseGuerilla:
                screen_.BeginGuerillaPhase();
                break;
            case kPhaseCombat:
                screen_.BeginCombatPhase();
                break;
            case kPhaseDisclose:
                screen_.BeginDisclosePhase();
                break;
            case kPhaseDeployment:
                screen_.OnBeginDeployment();
                break;
            case kPhaseEndTurn:
                screen_.onBeginEndTurn();
                break;
            // A phase without a case above passes with no effect and no error, so a new phase that
            // needs a start handler must be added to this switch.
            default:
                break;
        }
    }
    void EndCombat() override { screen_.OnEndCombat(); }
    bool AllUnitsActed() override { return screen_.AllUnitsActed(); }
    void SkipMovement() override { screen_.onSkipMovement(); }
    bool CheckForVictory(bool onlyCompute) override {
        return screen_.phasesRoom.Victory().CheckForVictory(onlyCompute);
    }
    // Reads the stored state, where any value but zero counts as decided. It starts no new check,
    // unlike CheckForVictory.
    bool IsGameDecided() const override { return screen_.phasesRoom.Flow().victoryState != 0; }

    std::string ReplayPath() const override { return screen_.Saves().ReplayPath(); }
    // Loads in watch mode, with exportScript and consume both 0. The loader's result stops here
    // because the pipeline's interface returns nothing.
    void LoadReplay(const std::string& path) override { screen_.LoadReplay(path, true, 0, 0); }
    void ReplayWholeGame() override { screen_.ReplayWholeGame(); }
    void ShowReplayEnd() override { screen_.ShowReplayEnd(); }
    void Leave() override { screen_.Exit(false, 0, true, 1); }

    int32_t PlayersOnline() override { return screen_.GetPlayersOnlineState(); }
    bool IsWatchedByObserver() override { return screen_.IsWatchedByObserver(); }
    void SetChessClockFromRecord() override { screen_.Network().SetChessClockFromRecord(); }
    void ReportProblem(int32_t reason) override { screen_.ReportProblem(reason); }

private:
    XGameMain& screen_;
};

// The link class is known only inside this source file, so callers receive it as the interface.
// Making it merely binds the reference, which is allowed while the screen is still being built, as
// long as no method of the link is called yet.
std::unique_ptr<XPipelineScreen> XGameMain::MakePipelineLink(XGameMain& screen) {
    return std::make_unique<XPipelineLink>(screen);
}

// The command is taken by value and moved on, so nothing of it is kept here. The scene waits add
// their commands through this method too.
void XGameMain::AddCommand(XBasicCmdPtr cmd) {
    pipelineRoom.AddCommand(std::move(cmd));
}

void XGameMain::ApplyPendingCommand() {
    pipelineRoom.ApplyPendingCommand();
}

void XGameMain::ShowEvent(const XViewEvent& ev) {
    pipelineRoom.ShowEvent(ev);
}

int32_t XGameMain::PickSoundVariant(int32_t group) {
    return pipelineRoom.PickSoundVariant(group);
}
