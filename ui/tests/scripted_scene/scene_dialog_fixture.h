#pragma once
// The window tree with the scripted-scene dialog's surroundings: a recording camera and
// presentation screen, a recording in-game screen host, and an instance standing for the scene's.
#include <string>
#include <vector>

#include "script/host/instances/lua_script_instance.h"
#include "script/presentation/camera_functions.h"
#include "script/presentation/mob_state.h"
#include "script/tests/scene_fakes.h"
#include "ui/scripted_scene/mob_dialog.h"
#include "ui/scripted_scene/mob_dialog_host.h"
#include "ui/tests/controls/controls_test_support.h"

namespace scenetest {

class RecordingDialogHost : public XMobDialogHost {
public:
    RecordingDialogHost() { SetMobDialogHost(this); }
    ~RecordingDialogHost() override { SetMobDialogHost(nullptr); }
    RecordingDialogHost(const RecordingDialogHost&) = delete;
    RecordingDialogHost& operator=(const RecordingDialogHost&) = delete;

    void RefreshBriefing() override { calls.push_back("briefing"); }
    void RebuildCapitalViews() override { calls.push_back("rebuild capitals"); }
    void ClearAllUnitModels() override { calls.push_back("clear models"); }
    void RefreshAllCapitals() override { calls.push_back("capitals"); }
    void RefreshAllUnitViews() override { calls.push_back("unit views"); }
    void RefreshCountryOwners(int32_t how) override { calls.push_back("owners " + std::to_string(how)); }
    void UpdateHover() override { calls.push_back("hover"); }
    uint32_t GameModeFlags() override { return modeFlags; }

    std::vector<std::string> calls;
    uint32_t modeFlags = 0;
};

class SceneDialogFixture : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        gMobSkip = 0;
        gMobInstance = nullptr;
        gPendingCameraKeySet = 0;
        gRestartScenarioRequested = 0;
        engine->settings.drawHitpoints = 1;
        engine->settings.drawFireArrows = 1;
    }
    void TearDown() override {
        if (dialog) {
            if (dialog->parent) dialog->RemoveFromParent();
            dialog->Destroy();
            dialog = nullptr;
        }
        gMobSkip = 0;
        gMobInstance = nullptr;
        gPendingCameraKeySet = 0;
        gRestartScenarioRequested = 0;
        ControlsFixture::TearDown();
    }

    // The dialog for a scene of the instance in that mode, shown on the desktop (kept alive so
    // the test can look at it once it has closed).
    XLuaMOBDialog* Open(int32_t mode) {
        gMobInstance = &instance;
        instance.state = enLuaScriptInstance::kDelay;
        dialog = new XLuaMOBDialog(mode);
        gDesktop->AddChild(dialog, true);
        return dialog;
    }
    bool Shown() const { return dialog && dialog->parent != nullptr; }

    scenefake::RecordingCamera camera;
    scenefake::RecordingPresentation screen;
    RecordingDialogHost host;
    enLuaScriptInstance instance{7};
    XLuaMOBDialog* dialog = nullptr;
};

}  // namespace scenetest
