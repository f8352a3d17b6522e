#pragma once
// The sample hot-seat game on a screen whose battlefield view is the real 3D view, drawn through
// OpenGL under SDL's offscreen driver at 1024 x 768 over the built game folder: its archives, its
// maps, scenarios and scripts, the unit models' command scripts. By default the view hears a
// recording screen and reads faked inputs; PlayThroughTheWindowTree puts the game's own in their
// place (the in-game screen's handlers, the cursor of the engine's mouse) and the real panels, the
// text table and the buttons file on the screen, so that a test plays the game with the mouse as
// the window tree hands it on, frame by frame, and draws what the player would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/texts/text_table.h"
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
#include "ingame/hud/tolv_hud_panels.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/tests/view/viewport_test_support.h"
#include "ingame/view/x3d_viewport.h"
#include "model/game_phases.h"
#include "model/games/local_game.h"
#include "model/grid/hex_grid.h"
#include "model/history/shared_command_streams.h"
#include "model/links/local_game_link.h"
#include "platform/tests/source_tree.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_slot.h"
#include "scene/commands/scene_script_link.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/models/model_links.h"
#include "scene/terrain/map.h"
#include "scene/terrain/terrain_links.h"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/host/script_hosts.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/scenario_paths.h"
#include "script/scenario/unit_script.h"
#include "script/tests/script_test_support.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/input_routing.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"
#include "ui/window_tree.h"

namespace hotseatgl {

namespace gfx = plat::gfx;

inline constexpr int32_t kWidth = 1024;
inline constexpr int32_t kHeight = 768;
inline constexpr float kStep = 0.05f;

inline enResourceManager* gHotSeatGlResources = nullptr;

inline float HotSeatGlStep() {
    return kStep;
}
// The test's engine is never started, so its own timer reads as paused; the world's runs.
inline bool HotSeatGlPaused() {
    return false;
}
inline enRigidSkinnedMesh* HotSeatGlMesh(const std::string& name) {
    enRigidSkinnedMesh* mesh = nullptr;
    gHotSeatGlResources->getResourceAs(name, &mesh, 0, true);
    return mesh;
}
inline enTexture* HotSeatGlTexture(const std::string& name) {
    enTexture* texture = nullptr;
    gHotSeatGlResources->getResourceAs(name, &texture, 0, true);
    return texture;
}

// The engine's frames drawn by the test's renderer, as the program's renderer draws them: the
// modal loops of tips and waits draw the battlefield and the window tree like the main loop.
class EngineFrames : public enRendererSlot {
public:
    explicit EngineFrames(enRenderer& renderer) : renderer_(renderer) {}
    void renderFrame() override { renderer_.drawFrame(); }
    void invalidateDeviceObjects() override {}
    void restoreDeviceObjects() override {}

private:
    enRenderer& renderer_;
};

// The view's inputs in a test: the cursor is the engine mouse's, which the window tree dispatches;
// the clocks step by the test's frame and the timer runs (the test's engine is never started, so
// its own timer reads as paused).
class EngineCursorInputs : public viewtest::FakeInputs {
public:
    EngineCursorInputs() {
        lastFrame = kStep;
        smoothed = kStep;
    }
    XPoint Cursor() override {
        return gEngine && gEngine->input ? XPoint{gEngine->input->mouse.posX, gEngine->input->mouse.posY}
                                         : FakeInputs::Cursor();
    }
};

class HotSeatGlFixture : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        window_ = devtest::KeptOffscreenGlWindow(kWidth, kHeight);
        ASSERT_NE(window_, nullptr);
        folder_ = effectstest::BuiltGameFolder();
        files_ = CreateGameFileSystem(folder_ + "/data");
        // The engine's own resource manager: the interface's pictures and fonts come from it.
        engine->resourceManager = std::make_unique<enResourceManager>(*files_);
        resources_ = engine->resourceManager.get();
        std::string error;
        std::unique_ptr<gfx::System> gl = gfx::CreateGlSystem(window_->nativeHandle(), &error);
        ASSERT_NE(gl, nullptr) << error;
        host_.window = window_;
        device_ = std::make_unique<enDevice>(std::move(gl), &host_, resources_);
        RegisterDeviceResources(*resources_, *device_);
        RegisterMeshResources(*resources_);
        RegisterFontResources(*resources_);
        device_->init(true, kWidth, kHeight);
        enVideoMode mode;
        mode.width = kWidth;
        mode.height = kHeight;
        mode.bitsPerPixel = 32;
        ASSERT_EQ(device_->changeVideoMode(&mode), 0);

        // The scene's links as the program's start-up makes them, over the built game folder.
        gHotSeatGlResources = resources_;
        SetTerrainResourceManager(resources_);
        SetParticleResourceManager(resources_);
        SetModelLoaders(HotSeatGlMesh, HotSeatGlTexture);
        SetWaterShadingLevel(1);
        SetMapsFolder(folder_ + "/maps/");
        initCommandScripts();
        gFrameTime = kStep;
        gTimeScale = 1.0f;
        SetWorldFrameSources(HotSeatGlStep, HotSeatGlPaused);
        SetScriptFrameStepSource(HotSeatGlStep);
        SetScriptSceneLink(&SceneScriptLink());
        renderer_ = std::make_unique<enRenderer>(*device_);
        renderer_->screenWidth = kWidth;
        renderer_->screenHeight = kHeight;
        renderer_->restoreDeviceObjects();
        renderer_->setShadowQuality(false, 0);
        renderer_->waterShading = true;
        factory_ = std::make_unique<enEffectsFactory>();
        SetSceneEffectsFactory(factory_.get());

        // The game's scripts: scenarios, unit types, the unit models' command scripts.
        SetScenarioRoot(folder_);
        scripts_ = std::make_unique<ScriptFiles>(folder_);
        enLuaVM units(false);
        ASSERT_EQ(units.start(), 1);
        ASSERT_EQ(RunUnitScript(units), 1);
        AddScriptPackage(OpenScenePackage);
        engineLua_ = std::make_unique<enLuaVM>(true);
        ASSERT_EQ(engineLua_->start(), 1);
        RegisterScenarioFactory();
        RegisterLocalGameLink();
        EnsureSharedCommandStreams();
        gLocalTurnStream->Reset();

        // The real 3D view takes the fake's place as the screen's battlefield view.
        SetScreenSize(kWidth, kHeight);
        viewport_ = new X3DViewport();
        viewport_->SetScreen(&viewScreen_);
        viewport_->SetInputs(&viewInputs_);
        gViewport = viewport_;
    }

    void TearDown() override {
        XGameMain::CloseCurrent();
        if (renderer_) renderer_->camera = nullptr;
        slot_.reset();
        if (viewport_) {
            gViewport = nullptr;
            viewport_->Destroy();
            viewport_ = nullptr;
        }
        if (hudOn_) {
            engine->renderer.reset();
            ReleaseUIFonts();
            SetHudPanelsFactory(nullptr);
            gTextTable = savedTexts_;
            gButtonTable = savedButtons_;
        }
        if (factory_) factory_->update();
        SetSceneEffectsFactory(nullptr);
        factory_.reset();
        renderer_.reset();
        SetScenarioFactory(nullptr);
        SetLocalGameLink(nullptr);
        ClearRunningScenarioScripts();
        SetScenarioRoot(".");
        gScriptGame = nullptr;
        DeleteGameLuaVM();
        engineLua_.reset();
        scripts_.reset();
        ResetUnitDescs();
        SetScriptSceneLink(nullptr);
        SetScriptFrameStepSource(nullptr);
        SetWorldFrameSources(nullptr, nullptr);
        SetModelLoaders(nullptr, nullptr);
        SetParticleResourceManager(nullptr);
        SetTerrainResourceManager(nullptr);
        SetWaterShadingLevel(-1);
        SetMapsFolder("./maps/");
        gHotSeatGlResources = nullptr;
        if (engine) engine->resourceManager.reset();
        resources_ = nullptr;
        device_.reset();
        files_.reset();
        ScreenFixture::TearDown();
    }

    // The game's own neighbours instead of the recording ones: the view hears the in-game screen
    // and reads the engine mouse's cursor, the screen gets its real panels (made with the screen, so call
    // this before StartSampleGame), the interface its texts, buttons and fonts, and every frame
    // draws the window tree over the battlefield. Tips are answered as Enter answers them.
    void PlayThroughTheWindowTree() {
        hudOn_ = true;
        savedTexts_ = gTextTable;
        savedButtons_ = gButtonTable;
        const std::string misc = qrvtest::SourcePath("content/local/misc.txt").string();
        ASSERT_TRUE(LoadTextFile(gTextTable, misc.c_str()));
        const std::string buttons = qrvtest::SourcePath("content/local/buttons.txt").string();
        ASSERT_TRUE(LoadButtonTable(buttons.c_str()));
        LoadUIFonts();
        InstallTolvHudPanels();
        renderer_->hooks.drawWindows = [] { DrawWindowTree(); };
        // The minimap composes its picture in the renderer's targets, as the program's renderer
        // makes them.
        renderer_->initMiniMapTargets();
        engine->renderer = std::make_unique<EngineFrames>(*renderer_);
        viewport_->SetScreen(nullptr);
        viewport_->SetInputs(&engineInputs_);
        MoveMouse(kWidth / 2, kHeight / 2);
        script = [](int) { AnswerFrontTip(); };
    }

    // The front modal window, when it is a tip, answered as Enter answers it.
    static bool AnswerFrontTip() {
        auto* tip = dynamic_cast<XStdDialog*>(FrontModal());
        if (!tip) return false;
        tip->Finish(tip->Row().enterAnswer);
        return true;
    }

    // Side 1's game and the other side's copy of the sample hot-seat scenario, started on a new
    // screen; the screen.
    template <class Screen = ingametest::RecordingScreen>
    Screen* StartSampleGame() {
        std::unique_ptr<XGameData> game, second;
        XLocalGameOptions options;
        options.modeFlags = kModeHotSeat;
        options.localFaction = 1;
        EXPECT_TRUE(StartLocalGame(game, second, "hotseat.scl", options));
        if (!game || !game->IsReady()) {
            ADD_FAILURE() << "the sample hot-seat game was not built";
            return nullptr;
        }
        game->SetModeFlags(kModeHotSeat);
        auto* screen = NewScreen<Screen>();
        EXPECT_EQ(screen->StartGame(std::move(game), std::move(second)), 1);
        EXPECT_TRUE(viewport_->IsMapLoaded());
        return screen;
    }

    // Looks at the hex from above and south of it, as the started game's test frames it.
    void AimCameraAt(int32_t column, int32_t row, float height = 420.0f, float back = 380.0f) {
        if (!slot_) slot_ = std::make_unique<enCameraSlotAdapter>(viewport_->Camera());
        renderer_->camera = slot_.get();
        device_->setClearColorArgb(0xFF000000u | X3DViewport::kMapClearColour);
        slot_->setViewport({0, 0, kWidth, kHeight, 0, 1}, enRenderer::kFieldOfView, enRenderer::kNearPlane,
                           enRenderer::kFarPlane);
        gfx::Vec3 centre;
        viewport_->Terrain()->hexToWorld(&centre, {column, row});
        gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(0.0f, 0.85f, 0.0f);
        m.m[3][0] = centre.x;
        m.m[3][1] = centre.y + height;
        m.m[3][2] = centre.z - back;
        viewport_->Camera()->setLocalMatrixUnclamped(m);
        viewport_->Camera()->update(0.0f);
    }

    // The frame the renderer draws, row by row as A8R8G8B8.
    std::vector<uint32_t> DrawFrame() {
        renderer_->drawFrame();
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        std::shared_ptr<gfx::Surface> back, copy;
        if (device_->getBackBuffer(&back) != 0) return {};
        if (device_->d3dDevice()->createImageSurface(kWidth, kHeight, gfx::kFmtA8R8G8B8, &copy) != 0)
            return {};
        if (device_->d3dDevice()->copyRects(*back, {}, *copy, {}) != 0) return {};
        gfx::LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        for (int32_t y = 0; y < kHeight; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * kWidth], locked.bits + y * locked.pitch, kWidth * 4);
        copy->unlockRect();
        return pixels;
    }

    // Writes the frame to the test's folder, and to $QRV_TEST_PICTURES when set.
    static void WritePicture(const std::string& name, const std::vector<uint32_t>& pixels) {
        EXPECT_TRUE(qrvtest::WritePng(name, pixels, kWidth, kHeight));
        if (const char* out = std::getenv("QRV_TEST_PICTURES")) {
            EXPECT_TRUE(qrvtest::WritePng(std::string(out) + "/" + name, pixels, kWidth, kHeight));
        }
    }

    // Where the centre of a hex lands on the screen.
    gfx::Vec3 HexOnScreen(int32_t column, int32_t row) {
        gfx::Vec3 centre, out;
        viewport_->Terrain()->hexToWorld(&centre, {column, row});
        centre.y = viewport_->Terrain()->getHeight(centre.x, centre.z);
        viewport_->Camera()->projectToScreen(&out, centre);
        return out;
    }
    XPoint HexPoint(XPOS hex) {
        const gfx::Vec3 at = HexOnScreen(hex.x, hex.y);
        return XPoint{static_cast<int32_t>(at.x + 0.5f), static_cast<int32_t>(at.y + 0.5f)};
    }

    // One frame of the game loop without drawing: the mouse dispatched, then the windows ticked.
    void MouseFrame() {
        engine->input->keyboard.poll();
        engine->input->mouse.poll();
        engine->input->refreshCursor();
        DispatchMouse(false);
        TickWindows();
    }
    void MoveMouse(int32_t x, int32_t y) {
        engine->inputSystem().cursorMoved(x, y);
        MouseFrame();
    }
    // A left click at the point: the cursor moves there in one frame, the button goes down in the
    // next and up in the one after.
    void Click(XPoint at) {
        MoveMouse(at.x, at.y);
        Button(0, true);
        MouseFrame();
        Button(0, false);
        MouseFrame();
    }

    std::string folder_;
    plat::MainWindow* window_ = nullptr;
    std::unique_ptr<enFileSystemManager> files_;
    enResourceManager* resources_ = nullptr;
    devtest::WindowHost host_;
    std::unique_ptr<enDevice> device_;
    std::unique_ptr<enRenderer> renderer_;
    std::unique_ptr<enEffectsFactory> factory_;
    std::unique_ptr<ScriptFiles> scripts_;
    std::unique_ptr<enLuaVM> engineLua_;
    viewtest::FakeScreen viewScreen_;
    viewtest::FakeInputs viewInputs_;
    EngineCursorInputs engineInputs_;
    X3DViewport* viewport_ = nullptr;
    std::unique_ptr<enCameraSlotAdapter> slot_;

private:
    bool hudOn_ = false;
    XTextTable savedTexts_;
    XButtonTable savedButtons_;
};

}  // namespace hotseatgl
