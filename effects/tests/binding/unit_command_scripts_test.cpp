// A sample unit moves, fires and dies through the sample content's command scripts, played by the
// engine's Lua host on the sample planet's scene (terrain, world, unit models and effects of the
// bank) on the null device.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/base/engine_time.h"
#include "effects/tests/bank_engine_support.h"
#include "effects/tests/binding/battlefield_scene_support.h"
#include "model/maps/map_file.h"
#include "platform/tests/source_tree.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/camera/camera.h"
#include "scene/commands/command_scripts.h"
#include "scene/commands/scene_command.h"
#include "scene/commands/scene_script_link.h"
#include "scene/models/mesh_instance.h"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/tests/lua_runner.h"
#include "script/tests/script_test_support.h"

namespace {

using namespace effectstest;

constexpr int32_t kTankModelKind = 84;
constexpr int32_t kEnemyTankModelKind = 138;
constexpr float kStep = 0.05f;

float FixedUnitStep() {
    return kStep;
}

class UnitCommandScriptsTest : public BankEngineTest {
protected:
    UnitCommandScriptsTest() {
        SetMapsFolder(BuiltGameFolder() + "/maps/");
        loaded = battlefield.loadMapFile("sample_planet.map");
        // The units stand in the camera's view, where the world updates everything.
        battlefield.cameraSlot().setViewport({0, 0, 1024, 768, 0, 1}, enRenderer::kFieldOfView,
                                             enRenderer::kNearPlane, enRenderer::kFarPlane);
        battlefield.aimAtHex(20, 14, 420.0f, 0.75f, 0.35f);
        SetSceneView(&scene);
        SetScriptEngineLink(&scene);
        SetScriptSceneLink(&SceneScriptLink());
        SetScriptFrameStepSource(FixedUnitStep);
        gFrameTime = kStep;
        gTimeScale = 1.0f;
        AddScriptPackage(OpenScenePackage);
        started = host.start() == 1;
    }
    ~UnitCommandScriptsTest() override {
        host.close();
        battlefield.world.clear();
        factory().update();
        SetScriptFrameStepSource(nullptr);
        SetScriptSceneLink(nullptr);
        SetScriptEngineLink(nullptr);
        SetSceneView(&view);
        SetMapsFolder("./maps/");
    }
    // A unit model of the bank standing on the hex, filed in the world.
    enTransform* PlaceUnit(int32_t kind, int32_t col, int32_t row, int32_t uid) {
        enTransform* unit = factory().createEffect(kind, nullptr, nullptr);
        if (!unit) return nullptr;
        const plat::gfx::Vec3 at = battlefield.hexCentre(col, row);
        unit->uid = uid;
        unit->setLocalPosition(at.x, at.y, at.z);
        unit->setLifeParams(10.0f, 1.0f);
        battlefield.world.addTransform(unit);
        unit->Release();
        return unit;
    }
    // Frames of the world until the node's command ends (or the limit).
    void PlayUntilIdle(enTransform& node, int frames = 400) {
        for (int i = 0; i < frames && node.getCurrentCommand() != 0; ++i) battlefield.world.updateAndDraw(true);
    }
    plat::gfx::Vec3 Position(enTransform& node) {
        const plat::gfx::Matrix m = node.getWorldMatrix();
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }

    qrvtest::TempDir scratch;
    ScriptFiles files{BuiltGameFolder()};
    enBattlefieldView battlefield;
    bindingtest::BattlefieldSceneView scene{battlefield};
    enLuaVM host{true};
    bool loaded = false;
    bool started = false;
};

TEST_F(UnitCommandScriptsTest, ATankMovesFiresAndItsTargetDies) {
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(started);
    SetWorldFrameSources(FixedUnitStep, nullptr);
    enTransform* tank = PlaceUnit(kTankModelKind, 18, 16, 1);
    enTransform* enemy = PlaceUnit(kEnemyTankModelKind, 20, 18, 2);
    ASSERT_NE(tank, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_STREQ(scriptForCommand(tank->getScriptSet(), 1), "units_move") << "start-up registered the scripts";

    // Move: to a hex of the same coast, along the ground.
    const plat::gfx::Vec3 goal = battlefield.hexCentre(20, 14);
    enSceneCommand move;
    move.command = 1;
    move.position = goal;
    move.setPath({goal});
    tank->startCommand(move, false, false);
    EXPECT_EQ(tank->getCurrentCommand(), 1);
    PlayUntilIdle(*tank);
    EXPECT_EQ(tank->getCurrentCommand(), 0);
    const plat::gfx::Vec3 at = Position(*tank);
    EXPECT_NEAR(at.x, goal.x, 1.0f);
    EXPECT_NEAR(at.z, goal.z, 1.0f);
    EXPECT_NEAR(at.y, battlefield.map.getHeight(goal.x, goal.z), 1.0f);

    // Fire twice at the enemy with half its life each: the second shot kills it, and its death
    // script throws it apart and takes it away.
    for (int shot = 0; shot < 2; ++shot) {
        enSceneCommand fire;
        fire.command = 2;
        fire.target = enemy;
        fire.life = 0.5f;
        tank->startCommand(fire, false, false);
        PlayUntilIdle(*tank);

    }
    EXPECT_LE(enemy->getLife(), 0.0f);
    EXPECT_LT(enemy->lifeTime, 1e9f) << "its death script gave the wreck an end";
    enemy->AddRef();
    for (int i = 0; i < 200 && enemy->isAlive(); ++i) battlefield.world.updateAndDraw(true);
    EXPECT_TRUE(enemy->getIsDead()) << "the wreck goes after its time";
    EXPECT_EQ(battlefield.world.getTransformByUID(2), nullptr);
    enemy->Release();
    EXPECT_GT(tank->getLife(), 0.0f);
    SetWorldFrameSources(nullptr, nullptr);
}

TEST_F(UnitCommandScriptsTest, IdleLoopsTheStandingAnimation) {
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(started);
    enTransform* tank = PlaceUnit(kTankModelKind, 18, 16, 1);
    ASSERT_NE(tank, nullptr);
    tank->addAnimationToQueue(2, 1);
    enSceneCommand idle;
    idle.command = 7;
    tank->startCommand(idle, false, false);
    PlayUntilIdle(*tank, 10);
    EXPECT_EQ(tank->getCurrentAnimation(), 0);
    EXPECT_EQ(tank->getCurrentCommand(), 0);
}

// The minimap's jump: flight 1 to the place at the camera's height from which the middle of the
// view shows the clicked point. The camera goes there keeping the way it looks, so the point is in
// the middle of the picture, and jumps one after another neither climb nor turn the view.
TEST_F(UnitCommandScriptsTest, MinimapJumpsKeepTheCamerasHeightAndLook) {
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(started);
    namespace gfx = plat::gfx;
    enCamera& camera = battlefield.camera();
    battlefield.aimAtHex(20, 14, 420.0f, 0.75f, 0.35f);
    const gfx::Matrix start = camera.getWorldMatrix();
    for (const auto& [column, row] : {std::pair{8, 10}, std::pair{14, 6}, std::pair{8, 10}}) {
        SCOPED_TRACE(column);
        const gfx::Vec3 point = battlefield.hexCentre(column, row);
        gfx::Vec3 place;
        camera.getCenterPointAtHeight(&place, point);
        enSceneCommand flight;
        flight.command = 1;
        flight.position = place;
        camera.startCommand(flight, false, false);
        for (int i = 0; i < 400 && camera.getCurrentCommand() != 0; ++i) camera.update(kStep);
        ASSERT_EQ(camera.getCurrentCommand(), 0) << "the flight ends";
        const gfx::Matrix m = camera.getWorldMatrix();
        EXPECT_NEAR(m.m[3][1], start.m[3][1], 0.5f) << "the same height";
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], start.m[r][c], 1e-4f) << "the same look";
        const gfx::Vec3 pixel = battlefield.pixelOf(point);
        EXPECT_NEAR(pixel.x, 512.0f, 2.0f) << "the point in the middle of the picture";
        EXPECT_NEAR(pixel.y, 384.0f, 2.0f);
    }
}

// The camera's flights to a point (the event camera and the mission's camera moves: command 1; the
// playback's close camera: 18) end over the point looking at it, with axes of unit length at right
// angles: a camera with any other axes shows nothing of the battlefield.
TEST_F(UnitCommandScriptsTest, CameraFlightsEndWithUprightAxesLookingAtThePoint) {
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(started);
    namespace gfx = plat::gfx;
    enCamera& camera = battlefield.camera();
    for (int32_t command : {1, 18}) {
        SCOPED_TRACE(command);
        battlefield.aimAtHex(20, 14, 420.0f, 0.75f, 0.35f);
        const gfx::Vec3 point = battlefield.hexCentre(8, 10);
        enSceneCommand flight;
        flight.command = command;
        flight.position = point;
        camera.startCommand(flight, false, false);
        for (int i = 0; i < 400 && camera.getCurrentCommand() != 0; ++i) camera.update(kStep);
        ASSERT_EQ(camera.getCurrentCommand(), 0) << "the flight ends";
        const gfx::Matrix m = camera.getWorldMatrix();
        const gfx::Vec3 side{m.m[0][0], m.m[0][1], m.m[0][2]}, up{m.m[1][0], m.m[1][1], m.m[1][2]},
            forward{m.m[2][0], m.m[2][1], m.m[2][2]};
        for (const gfx::Vec3& axis : {side, up, forward}) EXPECT_NEAR(gfx::Vec3Length(axis), 1.0f, 1e-4f);
        EXPECT_NEAR(gfx::Vec3Dot(side, up), 0.0f, 1e-4f);
        EXPECT_NEAR(gfx::Vec3Dot(side, forward), 0.0f, 1e-4f);
        EXPECT_NEAR(gfx::Vec3Dot(up, forward), 0.0f, 1e-4f);
        EXPECT_NEAR(side.y, 0.0f, 1e-4f) << "level from side to side";
        EXPECT_GT(up.y, 0.0f) << "upright";
        const gfx::Vec3 pixel = battlefield.pixelOf(point);
        EXPECT_NEAR(pixel.x, 512.0f, 2.0f) << "the point in the middle of the picture";
        EXPECT_NEAR(pixel.y, 384.0f, 2.0f);
    }
}

}  // namespace
