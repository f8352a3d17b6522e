// The sample hot-seat game started on a screen whose battlefield view is the real 3D view, drawn
// through OpenGL under SDL's offscreen driver at 1024 x 768: the units the scenario sets up stand
// on their hexes in their sides' colours and the border strips of Vardun (side 1) and Osterlin
// (side 2) run in their owners' colours. The frame, which also holds both seas' shores with their
// surf, is written to started_hot_seat_game.png in the test's folder (and to $QRV_TEST_PICTURES
// when set) to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/texture.h"
#include "core/mesh/mesh_resources.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/render/bitmap_font.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "effects/effects_factory.h"
#include "effects/tests/bank_engine_support.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/tests/view/viewport_test_support.h"
#include "ingame/view/x3d_viewport.h"
#include "model/game_phases.h"
#include "model/grid/hex_grid.h"
#include "model/history/shared_command_streams.h"
#include "model/local_game.h"
#include "model/local_game_link.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_slot.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/models/model_links.h"
#include "scene/scene_script_link.h"
#include "scene/terrain/map.h"
#include "scene/terrain/terrain_links.h"
#include "script/added_packages.h"
#include "script/lua_script_parser.h"
#include "script/lua_vm.h"
#include "script/running_scenario_scripts.h"
#include "script/scenario_events.h"
#include "script/scenario_factory.h"
#include "script/scenario_local_game_link.h"
#include "script/scenario_paths.h"
#include "script/script_frame_delta.h"
#include "script/script_hosts.h"
#include "script/tests/script_test_support.h"
#include "script/unit_script.h"

namespace startedgl {

namespace gfx = plat::gfx;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr float kStep = 0.05f;

enResourceManager* gStartedGlResources = nullptr;

float StartedGlStep() {
    return kStep;
}
enRigidSkinnedMesh* StartedGlMesh(const std::string& name) {
    enRigidSkinnedMesh* mesh = nullptr;
    gStartedGlResources->getResourceAs(name, &mesh, 0, true);
    return mesh;
}
enTexture* StartedGlTexture(const std::string& name) {
    enTexture* texture = nullptr;
    gStartedGlResources->getResourceAs(name, &texture, 0, true);
    return texture;
}

// A screen box, edges included, clipped to the frame.
struct Window {
    int32_t left, top, right, bottom;
};

int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}
// The aliens' skin: green and blue above red (the land's greens have less blue than red).
bool IsAlienSkin(uint32_t p) {
    const int r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
    return g > r + 20 && b > r + 8;
}
// The humans' skin: blue above green above red.
bool IsHumanSkin(uint32_t p) {
    const int r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
    return b > r + 20 && b > g + 8;
}
// The border strips' side colours, lit: side 1 red, side 2 green.
bool IsStripRed(uint32_t p) {
    return Channel(p, 16) > 150 && Channel(p, 8) < 90 && Channel(p, 0) < 90;
}
bool IsStripGreen(uint32_t p) {
    return Channel(p, 8) > 150 && Channel(p, 16) < 90 && Channel(p, 0) < 90;
}

int Count(const std::vector<uint32_t>& pixels, const Window& box, bool (*test)(uint32_t)) {
    int n = 0;
    for (int32_t y = std::max(box.top, 0); y <= std::min(box.bottom, kHeight - 1); ++y)
        for (int32_t x = std::max(box.left, 0); x <= std::min(box.right, kWidth - 1); ++x)
            n += test(pixels[static_cast<size_t>(y) * kWidth + x]) ? 1 : 0;
    return n;
}

class StartedGameGlTest : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        window_ = devtest::KeptOffscreenGlWindow(kWidth, kHeight);
        ASSERT_NE(window_, nullptr);
        folder_ = effectstest::BuiltGameFolder();
        files_ = CreateGameFileSystem(folder_ + "/data");
        resources_ = std::make_unique<enResourceManager>(*files_);
        std::string error;
        std::unique_ptr<gfx::System> gl = gfx::CreateGlSystem(window_->nativeHandle(), &error);
        ASSERT_NE(gl, nullptr) << error;
        host_.window = window_;
        device_ = std::make_unique<enDevice>(std::move(gl), &host_, resources_.get());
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
        gStartedGlResources = resources_.get();
        SetTerrainResourceManager(resources_.get());
        SetParticleResourceManager(resources_.get());
        SetModelLoaders(StartedGlMesh, StartedGlTexture);
        SetWaterShadingLevel(1);
        SetMapsFolder(folder_ + "/maps/");
        initCommandScripts();
        gFrameTime = kStep;
        gTimeScale = 1.0f;
        SetWorldFrameSources(StartedGlStep, nullptr);
        SetScriptFrameStepSource(StartedGlStep);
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
        if (viewport_) {
            gViewport = nullptr;
            viewport_->Destroy();
            viewport_ = nullptr;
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
        gStartedGlResources = nullptr;
        resources_.reset();
        device_.reset();
        files_.reset();
        ScreenFixture::TearDown();
    }

    // The frame the renderer draws of the view, row by row as A8R8G8B8.
    std::vector<uint32_t> DrawBattlefield() {
        renderer_->drawFrame();
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        std::shared_ptr<gfx::Surface> back, copy;
        if (device_->getBackBuffer(&back) != 0) return {};
        if (device_->d3dDevice()->createImageSurface(kWidth, kHeight, gfx::kFmtA8R8G8B8, &copy) != 0) return {};
        if (device_->d3dDevice()->copyRects(*back, {}, *copy, {}) != 0) return {};
        gfx::LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        for (int32_t y = 0; y < kHeight; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * kWidth], locked.bits + y * locked.pitch, kWidth * 4);
        copy->unlockRect();
        return pixels;
    }

    // Where the centre of a hex lands on the screen.
    gfx::Vec3 HexOnScreen(int32_t column, int32_t row) {
        gfx::Vec3 centre, out;
        viewport_->Terrain()->hexToWorld(&centre, {column, row});
        centre.y = viewport_->Terrain()->getHeight(centre.x, centre.z);
        viewport_->Camera()->projectToScreen(&out, centre);
        return out;
    }

    std::string folder_;
    plat::MainWindow* window_ = nullptr;
    std::unique_ptr<enFileSystemManager> files_;
    std::unique_ptr<enResourceManager> resources_;
    devtest::WindowHost host_;
    std::unique_ptr<enDevice> device_;
    std::unique_ptr<enRenderer> renderer_;
    std::unique_ptr<enEffectsFactory> factory_;
    std::unique_ptr<ScriptFiles> scripts_;
    std::unique_ptr<enLuaVM> engineLua_;
    viewtest::FakeScreen viewScreen_;
    viewtest::FakeInputs viewInputs_;
    X3DViewport* viewport_ = nullptr;
};

TEST_F(StartedGameGlTest, TheSampleHotSeatGameShowsItsUnitsAndBordersInTheSidesColours) {
    std::unique_ptr<XGameData> game, second;
    XLocalGameOptions options;
    options.modeFlags = kModeHotSeat;
    options.localFaction = 1;
    ASSERT_TRUE(StartLocalGame(game, second, "hotseat.scl", options));
    ASSERT_TRUE(game && game->IsReady());
    game->SetModeFlags(kModeHotSeat);
    auto* screen = NewScreen<ingametest::RecordingScreen>();
    ASSERT_EQ(screen->StartGame(std::move(game), std::move(second)), 1);
    ASSERT_TRUE(viewport_->IsMapLoaded());

    XGameData& started = *screen->GetGame();
    const XHexGrid& grid = started.GetGrid();

    // Over the land between Vardun's and Osterlin's capitals, looking north.
    enCameraSlotAdapter slot(viewport_->Camera());
    renderer_->camera = &slot;
    device_->setClearColorArgb(0xFF000000u | X3DViewport::kMapClearColour);
    slot.setViewport({0, 0, kWidth, kHeight, 0, 1}, enRenderer::kFieldOfView, enRenderer::kNearPlane,
                     enRenderer::kFarPlane);
    gfx::Vec3 centre;
    viewport_->Terrain()->hexToWorld(&centre, {10, 8});
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(0.0f, 0.85f, 0.0f);
    m.m[3][0] = centre.x;
    m.m[3][1] = centre.y + 420.0f;
    m.m[3][2] = centre.z - 380.0f;
    viewport_->Camera()->setLocalMatrixUnclamped(m);
    viewport_->Camera()->update(0.0f);
    std::vector<uint32_t> pixels;
    for (int frame = 0; frame < 2; ++frame) pixels = DrawBattlefield();
    renderer_->camera = nullptr;
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight);
    EXPECT_TRUE(qrvtest::WritePng("started_hot_seat_game.png", pixels, kWidth, kHeight));
    if (const char* out = std::getenv("QRV_TEST_PICTURES")) {
        EXPECT_TRUE(qrvtest::WritePng(std::string(out) + "/started_hot_seat_game.png", pixels, kWidth, kHeight));
    }

    // Every unit of the scenario stands on its hex in its side's skin: side 1 the aliens'
    // blue-green, side 2 the humans' steel blue, both unlike the land around them.
    int units = 0;
    for (const auto& [id, unit] : started.GetUnitStore().Units()) {
        if (!unit || unit->GetType() == 99) continue;
        ++units;
        const gfx::Vec3 at = HexOnScreen(unit->pos.x, unit->pos.y);
        SCOPED_TRACE(testing::Message() << "unit " << id << " of side " << unit->side << " at " << unit->pos.x
                                        << "," << unit->pos.y << " on screen " << at.x << "," << at.y);
        ASSERT_TRUE(at.x > 24 && at.x < kWidth - 24 && at.y > 60 && at.y < kHeight - 8);
        const Window box{static_cast<int32_t>(at.x) - 24, static_cast<int32_t>(at.y) - 50,
                         static_cast<int32_t>(at.x) + 24, static_cast<int32_t>(at.y) + 8};
        const int own = Count(pixels, box, unit->side == 1 ? IsAlienSkin : IsHumanSkin);
        const int other = Count(pixels, box, unit->side == 1 ? IsHumanSkin : IsAlienSkin);
        EXPECT_GE(own, 20);
        EXPECT_GT(own, 3 * other);
    }
    EXPECT_EQ(units, 8);

    // Along the edges where Vardun (1) meets Osterlin (2): both owners' colours.
    ASSERT_EQ(grid.GetCountryId(6, 8), 1);
    ASSERT_EQ(grid.GetCountryId(14, 6), 2);
    int red = 0, green = 0, edges = 0;
    const XPOS around[6] = {{0, -2}, {1, -1}, {1, 1}, {0, 2}, {-1, 1}, {-1, -1}};
    for (int32_t y = 0; y < grid.GetHeight(); ++y)
        for (int32_t x = 0; x < grid.GetWidth(); ++x) {
            if (!grid.IsValidHex(x, y) || grid.GetCountryId(x, y) != 1) continue;
            for (const XPOS& d : around) {
                if (!grid.IsValidHex(x + d.x, y + d.y) || grid.GetCountryId(x + d.x, y + d.y) != 2) continue;
                const gfx::Vec3 a = HexOnScreen(x, y), b = HexOnScreen(x + d.x, y + d.y);
                const int32_t mx = static_cast<int32_t>((a.x + b.x) / 2), my = static_cast<int32_t>((a.y + b.y) / 2);
                const Window box{mx - 16, my - 10, mx + 16, my + 10};
                ++edges;
                red += Count(pixels, box, IsStripRed);
                green += Count(pixels, box, IsStripGreen);
            }
        }
    EXPECT_GT(edges, 2);
    EXPECT_GE(red, 20) << "side 1's red along the border";
    EXPECT_GE(green, 20) << "side 2's green along the border";
}

}  // namespace startedgl
