// The screen's side of the scene waits: what they ask of the screen, answered from its own members
// and the pipeline room, and the screen's handlers that hand over to them (the front end and the
// keys ask the screen for the objectives and the message).
#include <memory>
#include <utility>

#include "ingame/game_main.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/waits/scene_waits.h"
#include "ingame/waits/scene_waits_screen.h"

class XGameMain::XSceneWaitsLink final : public XSceneWaitsScreen {
public:
    explicit XSceneWaitsLink(XGameMain& screen) : screen_(screen) {}

    XWin& Window() override { return screen_; }
    XGameData* Game() override { return screen_.game.get(); }
    int32_t CameraState() const override { return screen_.pipelineRoom.CameraState(); }
    bool HasPendingEvents() const override { return screen_.pipelineRoom.HasPendingEvents(); }
    void AddCommand(XBasicCmdPtr cmd) override { screen_.AddCommand(std::move(cmd)); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XSceneWaitsScreen> XGameMain::MakeSceneWaitsLink(XGameMain& screen) {
    return std::make_unique<XSceneWaitsLink>(screen);
}

void XGameMain::OnShowObjectives() {
    sceneWaits.ShowObjectives();
}

int XGameMain::AskMessageText() {
    return sceneWaits.AskMessageText();
}
