// The screen's side of the pipeline room: what the room asks of the screen, answered from its own
// members, and the screen's operations that hand over to the room (the model's commands reach
// AddCommand and PickSoundVariant through XGameScreen, the phase flow applies the pending command,
// the clicks, the selection and the landing display show their events).
#include <memory>
#include <utility>

#include "ingame/clicks/selection_state.h"
#include "ingame/game_main.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/pipeline/pipeline_screen.h"
#include "ingame/screen_mode.h"

class XGameMain::XPipelineLink final : public XPipelineScreen {
public:
    explicit XPipelineLink(XGameMain& screen) : screen_(screen) {}

    XGameData* Game() const override { return screen_.game.get(); }
    XWin& Window() override { return screen_; }
    bool ShowsDialogs() const override { return !screen_.screenMode.watchMode && screen_.parent != nullptr; }
    bool InWatchMode() const override { return screen_.screenMode.watchMode != 0; }

    int32_t SelectedUnit() const override { return screen_.selection.selectedUnit; }
    void SelectUnit(int32_t unitId, int32_t flag) override { screen_.SelectUnit(unitId, flag); }
    void ForgetLastActor(int32_t unitId) override {
        XSelectionState& selection = screen_.selection;
        if (selection.lastActor == 0 || selection.lastActor != unitId) return;
        selection.lastActor = 0;
        selection.lastCarrier = 0;
    }

    void MarkPhaseBegun() override { screen_.phaseFlow.phaseBegun = 1; }
    void TakePhaseSnapshot() override { screen_.TakePhaseSnapshot(); }

    int32_t PlayersOnline() override { return screen_.GetPlayersOnlineState(); }
    bool IsWatchedByObserver() override { return screen_.IsWatchedByObserver(); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XPipelineScreen> XGameMain::MakePipelineLink(XGameMain& screen) {
    return std::make_unique<XPipelineLink>(screen);
}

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

bool XGameMain::HasPendingNotices() const {
    return pipelineRoom.HasPendingEvents();
}
