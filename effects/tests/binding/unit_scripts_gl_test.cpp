// The sample planet drawn through OpenGL after a tank moved and fired at an enemy through the
// sample command scripts: the frame is written as a PNG (to $QRV_TEST_PICTURES when set) to be
// looked at, and the hex the tank drove to is drawn with the model's colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "core/base/engine_time.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/mesh_resources.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/render/bitmap_font.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "effects/effects_factory.h"
#include "effects/tests/bank_engine_support.h"
#include "effects/tests/binding/battlefield_scene_support.h"
#include "model/maps/map_file.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/commands/scene_command.h"
#include "scene/commands/scene_script_link.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/models/model_links.h"
#include "scene/terrain/terrain_links.h"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/tests/script_test_support.h"

namespace {

// Draws one frame of the sample planet through an offscreen OpenGL device and reads it back, after
// two units have been placed and one of them has run a move and a fire command. The engine is
// reached through process-wide links (resource managers, model loaders, step sources, scene view,
// effects factory), so set-up fills them before use and teardown clears them before the objects
// they point at go. The nested blocks give that order: scripts end first, then the view, factory
// and renderer, and last the resources and the device. Only the pixels and the goal's screen
// position outlive the blocks, and the picture is judged from those two.
constexpr int32_t kUnitScriptsWidth = 1024;
constexpr int32_t kUnitScriptsHeight = 768;
// This step is handed to the world and to the scripts alike in place of measured time, so both
// advance together. The 400 updates allowed to the move come to 20 units of time (400 * 0.05).
constexpr float kGlStep = 0.05f;

// Borrowed pointer, not owned. The two loaders below are plain functions and cannot carry the
// manager themselves, so this must be set before the first model loads.
enResourceManager* gUnitGlResources = nullptr;

float UnitGlStep() {
    return kGlStep;
}
// The pointer starts as null, so the caller gets null unless getResourceAs fills it.
enRigidSkinnedMesh* UnitGlMesh(const std::string& name) {
    enRigidSkinnedMesh* mesh = nullptr;
    gUnitGlResources->getResourceAs(name, &mesh, 0, true);
    return mesh;
}
enTexture* UnitGlTexture(const std::string& name) {
    enTexture* texture = nullptr;
    gUnitGlResources->getResourceAs(name, &texture, 0, true);
    return texture;
}

TEST(UnitScriptsGlTest, TheTankStandsWhereItsMoveScriptTookIt) {
    plat::MainWindow* window = devtest::KeptOffscreenGlWindow(kUnitScriptsWidth, kUnitScriptsHeight);
    ASSERT_NE(window, nullptr);
    // The size must match exactly: the read-back below copies 1024 by 768 pixels whatever the
    // window really has.
    ASSERT_EQ(window->mode().width, kUnitScriptsWidth);
    const std::string game = effectstest::BuiltGameFolder();
    std::unique_ptr<enFileSystemManager> files = CreateGameFileSystem(game + "/data");
    auto resources = std::make_unique<enResourceManager>(*files);
    std::string error;
    std::unique_ptr<plat::gfx::System> gl = plat::gfx::CreateGlSystem(window->nativeHandle(), &error);
    ASSERT_NE(gl, nullptr) << error;
    devtest::WindowHost host;
    host.window = window;
    auto device = std::make_unique<enDevice>(std::move(gl), &host, resources.get());
    // Declared outside the block because they are examined after the renderer, the view and the
    // device are gone.
    std::vector<uint32_t> pixels;
    plat::gfx::Vec3 tankPixel;
    {
        RegisterDeviceResources(*resources, *device);
        RegisterMeshResources(*resources);
        RegisterFontResources(*resources);
        device->init(true, kUnitScriptsWidth, kUnitScriptsHeight);
        enVideoMode mode;
        mode.width = kUnitScriptsWidth;
        mode.height = kUnitScriptsHeight;
        mode.bitsPerPixel = 32;
        ASSERT_EQ(device->changeVideoMode(&mode), 0);
        gUnitGlResources = resources.get();
        SetTerrainResourceManager(resources.get());
        SetParticleResourceManager(resources.get());
        SetModelLoaders(UnitGlMesh, UnitGlTexture);
        SetWaterShadingLevel(1);
        SetMapsFolder(game + "/maps/");
        initCommandScripts();
        gFrameTime = kGlStep;
        gTimeScale = 1.0f;
        SetWorldFrameSources(UnitGlStep, nullptr);
        SetScriptFrameStepSource(UnitGlStep);
        SetScriptSceneLink(&SceneScriptLink());
        {
            enRenderer renderer(*device);
            renderer.screenWidth = kUnitScriptsWidth;
            renderer.screenHeight = kUnitScriptsHeight;
            renderer.restoreDeviceObjects();
            renderer.setShadowQuality(false, 0);
            renderer.waterShading = true;
            // Declared after the renderer and before the view, so it outlives the view and its
            // world and goes before the renderer does.
            enEffectsFactory factory;
            SetSceneEffectsFactory(&factory);
            enBattlefieldView view;
            ASSERT_TRUE(view.loadMapFile("sample_planet.map"));
            // One object serves both as scene view and as the scripts' engine link. Both pointers
            // to it are taken back before it leaves scope.
            bindingtest::BattlefieldSceneView scene(view);
            SetSceneView(&scene);
            SetScriptEngineLink(&scene);
            renderer.camera = &view.cameraSlot();
            SetRendererView(&view);
            device->setClearColorArgb(view.backgroundColor());
            view.cameraSlot().setViewport({0, 0, kUnitScriptsWidth, kUnitScriptsHeight, 0, 1}, enRenderer::kFieldOfView,
                                          enRenderer::kNearPlane, enRenderer::kFarPlane);
            // The camera is aimed at hex (20, 14), the same hex the tank is sent to, which brings
            // the goal into the picture.
            view.aimAtHex(20, 14, 420.0f, 0.75f, 0.35f);
            {
                ScriptFiles scripts{game};
                AddScriptPackage(OpenScenePackage);
                enLuaVM lua(true);
                ASSERT_EQ(lua.start(), 1);
                // Makes a free-standing unit, puts it on its hex and hands it to the world. The
                // creator's reference is dropped at the end, so the returned pointer is only
                // borrowed and holds as long as the world keeps the unit. Null means the factory
                // refused the kind.
                auto place = [&](int32_t kind, int32_t col, int32_t row, int32_t uid) {
                    enTransform* unit = factory.createEffect(kind, nullptr, nullptr);
                    if (!unit) return unit;
                    const plat::gfx::Vec3 at = view.hexCentre(col, row);
                    unit->uid = uid;
                    unit->setLocalPosition(at.x, at.y, at.z);
                    unit->setLifeParams(10.0f, 1.0f);
                    view.world.addTransform(unit);
                    unit->Release();
                    return unit;
                };
                enTransform* tank = place(84, 18, 16, 1);
                enTransform* enemy = place(138, 20, 18, 2);
                ASSERT_NE(tank, nullptr);
                ASSERT_NE(enemy, nullptr);
                const plat::gfx::Vec3 goal = view.hexCentre(20, 14);
                enSceneCommand move;
                move.command = 1;
                move.position = goal;
                move.setPath({goal});
                tank->startCommand(move, false, false);
                // The loop ends when no command is running (0). The bound of 400 keeps a move that
                // does not finish from hanging the test.
                for (int i = 0; i < 400 && tank->getCurrentCommand() != 0; ++i) view.world.updateAndDraw(true);
                enSceneCommand fire;
                fire.command = 2;
                fire.target = enemy;
                fire.life = 0.25f;
                tank->startCommand(fire, false, false);
                // Six steps of 0.05 make 0.3, a little more than the command's life of 0.25.
                for (int i = 0; i < 6; ++i) view.world.updateAndDraw(true);
                tankPixel = view.pixelOf(goal);
                renderer.drawFrame();
                pixels = std::vector<uint32_t>(static_cast<size_t>(kUnitScriptsWidth) * kUnitScriptsHeight);
                std::shared_ptr<plat::gfx::Surface> back, copy;
                ASSERT_EQ(device->getBackBuffer(&back), 0);
                // The back buffer is copied to an image surface that can be locked and whose
                // format has a known four bytes a pixel.
                ASSERT_EQ(device->d3dDevice()->createImageSurface(kUnitScriptsWidth, kUnitScriptsHeight, plat::gfx::kFmtA8R8G8B8, &copy), 0);
                ASSERT_EQ(device->d3dDevice()->copyRects(*back, {}, *copy, {}), 0);
                plat::gfx::LockedRect locked;
                copy->lockRect(&locked, nullptr, 0);
                // Copied row by row because locked rows lie pitch bytes apart, which may be more
                // than the 4096 bytes of 1024 pixels.
                for (int32_t y = 0; y < kUnitScriptsHeight; ++y)
                    std::memcpy(&pixels[static_cast<size_t>(y) * kUnitScriptsWidth], locked.bits + y * locked.pitch, kUnitScriptsWidth * 4);
                copy->unlockRect();
                // The scripts close first, then the world lets go of its units, then the factory
                // drains its pending list, all while the scene links are still set.
                lua.close();
                view.world.clear();
                factory.update();
            }
            // These links point at locals of this block, so they are cleared before the locals are
            // destroyed.
            SetRendererView(nullptr);
            renderer.camera = nullptr;
            SetScriptEngineLink(nullptr);
            SetSceneView(nullptr);
            SetSceneEffectsFactory(nullptr);
        }
        SetScriptSceneLink(nullptr);
        SetScriptFrameStepSource(nullptr);
        SetWorldFrameSources(nullptr, nullptr);
        SetModelLoaders(nullptr, nullptr);
        SetParticleResourceManager(nullptr);
        SetTerrainResourceManager(nullptr);
        SetWaterShadingLevel(-1);
        SetMapsFolder("./maps/");
        gUnitGlResources = nullptr;
    }
    // The resources were registered with the device, so they are let go while it still exists.
    resources.reset();
    device.reset();
    if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
        EXPECT_TRUE(qrvtest::WritePng(std::string(folder) + "/unit_scripts.png", pixels.data(), kUnitScriptsWidth, kUnitScriptsHeight));
    }
    // The tank's hex is in the picture and drawn: the pixels around it are not all the ground's.
    ASSERT_GE(tankPixel.x, 8.0f);
    // A margin of 8 on every side keeps the whole sampled square inside the buffer: an x from 8 to
    // just under 1016 reads columns 0 to 1023.
    ASSERT_GE(tankPixel.y, 8.0f);
    ASSERT_LT(tankPixel.x, kUnitScriptsWidth - 8.0f);
    ASSERT_LT(tankPixel.y, kUnitScriptsHeight - 8.0f);
    std::set<uint32_t> colours;
    // The square is 17 by 17, so 289 pixels are sampled. The mask drops the top byte, and pixels
    // that differ only in alpha count as one colour.
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            colours.insert(pixels[static_cast<size_t>(tankPixel.y + dy) * kUnitScriptsWidth + static_cast<size_t>(tankPixel.x + dx)] &
                           0xFFFFFFu);
    EXPECT_GT(colours.size(), 20u) << "a model, not a flat patch of ground";
}

}  // namespace
