#pragma once
// The 3D view's pieces in tests: the sample planet (terrain, world, hex grid and camera of the
// built game folder's map) with the effects bank on the null device, the engine's Lua host
// running the sample content's start-up (so unit models play their command scripts), the scene
// record the playback and the overlays work on, and recording hooks for the screen around them.
#include <gtest/gtest.h>

#include <string>

#include "core/base/engine_time.h"
#include "core/base/user_data/log.h"
#include "effects/tests/bank_engine_support.h"
#include "effects/tests/binding/battlefield_scene_support.h"
#include "ingame/view/view_hooks.h"
#include "ingame/view/view_scene.h"
#include "model/countries/country_list.h"
#include "model/maps/map_file.h"
#include "model/units/unit_desc.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/camera/camera.h"
#include "scene/commands/scene_command.h"
#include "scene/commands/scene_script_link.h"
#include "scene/world/world.h"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/tests/script_test_support.h"

namespace viewtest {

class RecordingViewHooks : public XViewHooks {
public:
    void InvalidateMinimap() override { ++minimapInvalidations; }
    bool RightPanelAttached() override { return rightPanelAttached; }
    bool DeveloperMode() override { return developerMode; }
    bool UnitsShadingOn() override { return unitsShading; }

    int minimapInvalidations = 0;
    bool rightPanelAttached = true;
    bool developerMode = false;
    bool unitsShading = false;
};

inline constexpr float kViewTestStep = 0.05f;
inline float ViewTestStep() {
    return kViewTestStep;
}

// Unit types of the tests and the sample models they show.
inline constexpr int32_t kTankType = 2;
inline constexpr int32_t kEnemyTankType = 15;
inline constexpr int32_t kCarrierType = 12;
inline constexpr int32_t kTransportType = 98;

class ViewSceneTest : public effectstest::BankEngineTest {
protected:
    ViewSceneTest() {
        SetMapsFolder(effectstest::BuiltGameFolder() + "/maps/");
        loaded = battlefield.loadMapFile("sample_planet.map");
        battlefield.cameraSlot().setViewport({0, 0, 1024, 768, 0, 1}, enRenderer::kFieldOfView,
                                             enRenderer::kNearPlane, enRenderer::kFarPlane);
        battlefield.aimAtHex(20, 14, 420.0f, 0.75f, 0.35f);
        SetSceneView(&sceneView);
        SetScriptEngineLink(&sceneView);
        SetScriptSceneLink(&SceneScriptLink());
        SetScriptFrameStepSource(ViewTestStep);
        SetWorldFrameSources(ViewTestStep, nullptr);
        gFrameTime = kViewTestStep;
        gTimeScale = 1.0f;
        AddScriptPackage(OpenScenePackage);
        started = host.start() == 1;
        savedLogEngine_ = gLogEngine;
        gLogEngine = true;
        logic_getUnitDescP(kTankType)->unit_res_id = 84;
        logic_getUnitDescP(kEnemyTankType)->unit_res_id = 138;
        logic_getUnitDescP(kCarrierType)->unit_res_id = 156;
        logic_getUnitDescP(kTransportType)->unit_res_id = 92;
        scene.map = &battlefield.map;
        scene.world = &battlefield.world;
        scene.grid = battlefield.hexGrid();
        scene.camera = &battlefield.camera();
        scene.lastCommand = &lastCommand;
    }
    ~ViewSceneTest() override {
        gLogEngine = savedLogEngine_;
        ResetUnitDescs();
        battlefield.camera().detachAndStop();
        host.close();
        battlefield.world.clear();
        factory().update();
        SetWorldFrameSources(nullptr, nullptr);
        SetScriptFrameStepSource(nullptr);
        SetScriptSceneLink(nullptr);
        SetScriptEngineLink(nullptr);
        SetSceneView(&view);
        SetMapsFolder("./maps/");
    }

    // World frames until nothing runs a command (or the limit).
    void PlayUntilQuiet(int frames = 400) {
        for (int i = 0; i < frames && battlefield.world.isAnyOtherBusy(24); ++i) battlefield.world.updateAndDraw(true);
    }
    enTransform* Object(int32_t uid) { return battlefield.world.getTransformByUID(uid); }
    plat::gfx::Vec3 HexCentre(int32_t col, int32_t row) { return battlefield.hexCentre(col, row); }

    ScriptFiles files{effectstest::BuiltGameFolder()};
    enBattlefieldView battlefield;
    bindingtest::BattlefieldSceneView sceneView{battlefield};
    enLuaVM host{true};
    enSceneCommand lastCommand;
    XViewScene scene;
    RecordingViewHooks hooks;
    bool loaded = false;
    bool started = false;

private:
    bool savedLogEngine_ = false;
};

}  // namespace viewtest
