// The scene-context, light, camera and time functions and the terrain map's methods run through
// Lua against a real terrain map, camera and the effects bank on the null device.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/engine_time.h"
#include "core/engine/frame_timer.h"
#include "effects/tests/bank_engine_support.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/binding/script_engine_link.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_links.h"
#include "scene/commands/command_scripts.h"
#include "scene/commands/scene_script_link.h"
#include "scene/terrain/map.h"
#include "scene/terrain/terrain_links.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/presentation/mob_state.h"
#include "script/tests/lua_runner.h"

namespace {

using namespace effectstest;

// The progress hook is a free function with no fixture to write to, so the values go into this
// file-level list. The fixture's constructor empties it, so a test counts its own patches alone.
std::vector<int32_t> gSceneContextProgress;
void RecordSceneContextProgress(int32_t value) {
    gSceneContextProgress.push_back(value);
}

// The recording view with a terrain map of its own.
class MapView : public RecordingView {
public:
    // Scripts reach this map through getMap(), and surfaceHeight reads the same one, so heights
    // follow whatever terrain a script has just built.
    enMap* terrainMap() override { return &map; }
    float surfaceHeight(float x, float z) override { return map.getHeight(x, z); }
    enMap map;
};

class CameraLink : public enNoScriptEngineLink {
public:
    enCamera* camera() override { return camera_; }
    enCamera* camera_ = nullptr;
};

class SceneContextTest : public BankEngineTest {
protected:
    // Puts mapView in place of the base fixture's view and creates the camera with one reference,
    // owned by the fixture; the link gets a bare pointer to it.
    SceneContextTest() {
        SetSceneView(&mapView);
        SetScriptSceneLink(&SceneScriptLink());
        SetTerrainProgressHook(RecordSceneContextProgress);
        camera = new enCamera();
        link.camera_ = camera;
        SetScriptEngineLink(&link);
        AddScriptPackage(OpenScenePackage);
        started = host.start() == 1;
        gSceneContextProgress.clear();
    }
    // Scripts and effects go first, while the map, camera and links still stand. The engine link
    // is reset before the camera is released, as it would otherwise still offer the freed camera.
    // The base view returns because mapView is destroyed before the base fixture. Shake, skip and
    // time scale are globals and would carry over into the next test.
    ~SceneContextTest() override {
        host.close();
        factory().update();
        SetScriptEngineLink(nullptr);
        camera->Release();
        SetTerrainProgressHook(nullptr);
        SetScriptSceneLink(nullptr);
        SetSceneView(&view);
        SetCameraShakeDisabled(0);
        gMobSkip = 0;
        SetTimeScale(1.0f, 0.0f);
    }
    std::string eval(const std::string& code) { return Eval(host, code); }

    MapView mapView;
    CameraLink link;
    enCamera* camera = nullptr;
    enLuaVM host{true};
    bool started = false;
};

TEST_F(SceneContextTest, TheMapIsBuiltByScriptWithItsLoadingProgress) {
    ASSERT_TRUE(started);
    enMap& map = mapView.map;
    EXPECT_EQ(eval("local m = getMap() m:setDimensions(4, 4, 20, 12, 5) return 1"), "1");
    EXPECT_EQ(map.patches.size(), 16u);
    EXPECT_EQ(map.hexSpacing, 62.0f);
    EXPECT_EQ(map.rowSpacing, 35.0f);
    EXPECT_EQ(eval(R"(
        local m = getMap()
        m:setPatchCount(12)
        for i = 0, 11 do m:loadPatch('vegetation_stones1.smd', math.mod(i, 4), math.floor(i / 4)) end
        m:loadPatch('vegetation_stones1.smd', 4, 0)
        m:loadPatch('vegetation_stones1.smd', -1, 99)
        return 1)"),
              "1");
    // The twelve patches inside the grid report progress; the two loads at (4, 0) and (-1, 99) add
    // nothing. The ends fit 5 a patch: 20 + 11 * 5 = 75.
    ASSERT_EQ(gSceneContextProgress.size(), 12u);
    EXPECT_EQ(gSceneContextProgress.front(), 20);
    EXPECT_EQ(gSceneContextProgress.back(), 75);
    // The last pass of the loop, i = 11, loads column 11 mod 4 = 3 and row floor(11 / 4) = 2.
    EXPECT_NE(map.patchAt(3, 2), nullptr);
    // A second grid frees the first one's patches.
    EXPECT_EQ(eval("getMap():setDimensions(2, 2, 20, 12, 5) return 1"), "1");
    // The new grid has 2 * 2 = 4 cells, and they stay null until loadPatch fills them.
    EXPECT_EQ(map.patches.size(), 4u);
    EXPECT_EQ(map.patchAt(0, 0), nullptr);
    // Over a lake the answer is water whatever the point's height; on land above it, land.
    EXPECT_EQ(eval("local p = D3DXVECTOR3:new() p.x = 10 p.y = 900 p.z = -10 return getHeightType(p)"), "2");
    // With -10 in place of 5 as the last argument the ground counts as land, so the answer changes
    // from 2 to 1.
    EXPECT_EQ(eval("getMap():setDimensions(2, 2, 20, 12, -10) local p = D3DXVECTOR3:new() return getHeightType(p)"),
              "1");
    EXPECT_EQ(eval(R"(
        local c = D3DCOLORVALUE:new() c.r = 0.1 c.g = 0.2 c.b = 0.3 c.a = 1
        local m = getMap()
        m:setBackgroundColor(c)
        m:setFullHexes(true)
        m:disableWater()
        setDiffuseLight(0.4, 0.4, 0.4)
        setSunPosition(1, 2, 3)
        return 1)"),
              "1");
    EXPECT_FLOAT_EQ(map.backgroundColour[2], 0.3f);
    EXPECT_EQ(map.fullHexes, 1);
    EXPECT_EQ(map.waterEnabled, 0);
    // The map holds 1.0 where the script passed 0.4, so this field can't be read as the script's
    // raw argument.
    EXPECT_FLOAT_EQ(map.diffuseLight[0], 1.0f);
    EXPECT_FLOAT_EQ(map.diffuseLight[2], 1.0f);
    EXPECT_EQ(map.lightPosition.z, 3.0f);
}

TEST_F(SceneContextTest, CameraShakeTimeScaleAndActivity) {
    ASSERT_TRUE(started);
    EXPECT_EQ(eval("getCamera():shake(2, 5) return 1"), "1");
    EXPECT_EQ(camera->shakeDuration, 2.0f) << "duration first";
    EXPECT_EQ(camera->shakeTimeLeft, 2.0f);
    EXPECT_EQ(camera->shakeAmplitude, 5.0f) << "amplitude second";
    EXPECT_EQ(eval("return IsAnyAnimationActive()"), "true") << "the camera shakes";
    // The shake is still running, so the three false answers below come from gMobSkip alone.
    gMobSkip = 1;
    EXPECT_EQ(eval("return tostring(IsAnyAnimationActive()) .. tostring(IsCameraActive()) .. tostring(IsSoundActive(3))"),
              "falsefalsefalse");
    gMobSkip = 0;
    SetCameraShakeDisabled(1);
    EXPECT_EQ(eval("getCamera():shake(7, 9) return 1"), "1");
    EXPECT_EQ(camera->shakeAmplitude, 5.0f) << "DisableShake: nothing changes";
    EXPECT_EQ(eval("getCamera():setScale(1, 2, 3) return getCamera():getScale()"), "2")
        << "node methods apply to the camera";
    // The third argument, 0.2, is the one that ends up as the camera's minimum pitch.
    EXPECT_EQ(eval("changeCameraConstraints(50, 600, 0.2, 1.2) return 1"), "1");
    EXPECT_FLOAT_EQ(camera->minPitch, 0.2f);
    EXPECT_EQ(eval("SetTimeScale(0.5) return GetTimeScale()"), "0.5");
    // With a duration the call sets just the target and the transition time. No frame passes in
    // this test, so the current scale stays at 0.5.
    EXPECT_EQ(eval("SetTimeScale(1.0, 2) return GetTimeScale()"), "0.5") << "glides over 2 s";
    EXPECT_EQ(gTimeScaleTarget, 1.0f);
    EXPECT_EQ(gTimeScaleTransition, 2.0f);
    // Comparing two calls in a row makes the check independent of the state the toggle starts in.
    EXPECT_EQ(eval("local a = toggleMover() local b = toggleMover() return tostring(a ~= b)"), "true");
    // Editor functions without an editor: nothing, and no error.
    EXPECT_EQ(eval("editorSetLightsDistance(5) editorSaveVegetation('x') editorLoadVegetation('../x') return 1"), "1");
}

TEST_F(SceneContextTest, TheCommandContextBelongsToTheRunningScript) {
    ASSERT_TRUE(started);
    // Outside a command the context answers defaults: a zero vector rather than nil, so .x can be
    // read without an error, a life of 0 and no target.
    EXPECT_EQ(eval("return uniGetPosition().x .. ',' .. uniGetLife() .. ',' .. tostring(uniGetTarget())"), "0,0,nil");
    auto* node = new enTransform();
    mapView.addTransform(node);
    node->Release();
    // The script reads the position (4, 5, 6), changes x to 99 and writes it back. The second read
    // must give 99, which shows that uniSetPosition reached the running script's context.
    host.doString(R"(
        function probe()
            local p = uniGetPosition()
            P1 = p.x .. ',' .. p.z
            p.x = 99
            uniSetPosition(p)
            P2 = uniGetPosition().x
            uniSetLife(0.25)
            L = uniGetLife()
        end)");
    setCommandScript(0, 40, "probe");
    enSceneCommand record;
    record.command = 40;
    record.position = {4, 5, 6};
    node->startCommand(record, false, false);
    // probe has no pause, so this one frame runs it to its end and the globals are ready for eval.
    node->update(0.01f);
    EXPECT_EQ(eval("return P1 .. ';' .. P2 .. ';' .. L"), "4,6;99;0.25");
    EXPECT_EQ(node->currentCommand.position.x, 4.0f) << "the script changed its copy, not the record";
    // The world has held the node since the Release above, so this lets it go while the host and
    // factory still stand; the command record had to be read before.
    mapView.clear();
}

}  // namespace
