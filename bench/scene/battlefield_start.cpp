// The battlefield when a game starts, on the null drawing device:
// - the 3D view loading the sample game's map: the terrain read from the plain map file, the world
//   filed over it, the water, the backdrop, the map's light and its placed effects (the bank as
//   start-up fills it), each iteration after the previous map was unloaded;
// - the in-game screen starting the sample hot-seat game on the real 3D view over the built game
//   folder (its models, the unit models' command scripts): the view given the game's grid and
//   countries with its overlays rebuilt, every unit model, capital and owner colour placed. Each
//   iteration starts a fresh game pair on a fresh screen (not timed).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/source_root.h"
#include "core/base/engine_time.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/mesh_resources.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "effects/effects_factory.h"
#include "fuzz/null_device_engine.h"
#include "ingame/game_main.h"
#include "ingame/view/x3d_viewport.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/games/local_game.h"
#include "model/history/shared_command_streams.h"
#include "model/links/local_game_link.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "model/units/unit_desc.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/sys/files.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/commands/command_scripts.h"
#include "scene/commands/scene_script_link.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/links/effects_factory_link.h"
#include "scene/models/model_links.h"
#include "scene/terrain/terrain_links.h"
#include "scene/transform.h"
#include "scene/world/world.h"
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
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

bool gBenchFailed = false;
void Fail(benchmark::State& state, const char* why) {
    gBenchFailed = true;
    state.SkipWithError(why);
}

// The sample planet written as the map writer writes it, into a folder of its own.
std::string WriteSampleMapFolder() {
    const auto bytes = plat::ReadWholeFile(BenchSourcePath("content/maps/sample_planet.txt").string());
    if (!bytes) return {};
    XMapDescription map;
    std::string error;
    if (!ParseMapDescription(std::string(bytes->begin(), bytes->end()), map, error)) return {};
    const auto folder = std::filesystem::temp_directory_path() / "qrv_battlefield_start";
    std::filesystem::create_directories(folder);
    if (!WritePlainMapFile(map, folder / "sample_planet.map")) return {};
    return folder.string();
}

void BM_BattlefieldStartLoadMap(benchmark::State& state) {
    const std::string folder = WriteSampleMapFolder();
    if (folder.empty()) {
        Fail(state, "sample planet not written");
        return;
    }
    fuzzsupport::NullDeviceEngine& engine = fuzzsupport::TheNullDeviceEngine();
    SetTerrainResourceManager(engine.resources.get());
    SetMapsFolder(folder + "/");
    auto factory = std::make_unique<enEffectsFactory>();
    SetSceneEffectsFactory(factory.get());
    auto* view = new X3DViewport();
    int64_t pieces = 0;
    for (auto _ : state) {
        view->UnloadMap();
        view->LoadMap("sample_planet.map", false);
        std::vector<enTransform*> water;
        if (view->World()) view->World()->collectTransformsOfClass(water, kClassWater);
        pieces = static_cast<int64_t>(water.size());
    }
    state.counters["water_pieces"] = static_cast<double>(pieces);
    view->Destroy();
    SetSceneEffectsFactory(nullptr);
    SetMapsFolder("./maps/");
    SetTerrainResourceManager(nullptr);
}
BENCHMARK(BM_BattlefieldStartLoadMap)->Unit(benchmark::kMillisecond);

// The built game folder (QRV_GAME_DIR, else game/ beside the benchmark's own folder or beside
// the working folder), or empty.
std::string BuiltGameFolder() {
    std::vector<std::filesystem::path> candidates;
    if (const char* game = std::getenv("QRV_GAME_DIR")) candidates.emplace_back(game);
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) candidates.push_back(self.parent_path().parent_path() / "game");
    candidates.push_back(std::filesystem::current_path().parent_path() / "game");
    for (const auto& c : candidates)
        if (std::filesystem::exists(c / "data") && std::filesystem::exists(c / "scenarios/net/hotseat.scl"))
            return c.lexically_normal().string();
    return {};
}

// The game folder's resources on the null device, with the meshes and textures of the models.
enResourceManager* gGameResources = nullptr;
enRigidSkinnedMesh* GameMesh(const std::string& name) {
    enRigidSkinnedMesh* mesh = nullptr;
    gGameResources->getResourceAs(name, &mesh, 0, true);
    return mesh;
}
enTexture* GameTexture(const std::string& name) {
    enTexture* texture = nullptr;
    gGameResources->getResourceAs(name, &texture, 0, true);
    return texture;
}
float BenchStep() {
    return 0.05f;
}

// The scene, the scripts and the screen's window tree as the program's start-up makes them, over
// the built game folder, with the real 3D view on the null device.
class StartedGameBench {
public:
    explicit StartedGameBench(const std::string& folder) {
        files_ = CreateGameFileSystem(folder + "/data");
        resources_ = std::make_unique<enResourceManager>(*files_);
        plat::gfx::NullSystemConfig config;
        config.adapters.push_back(plat::gfx::DefaultNullAdapter());
        device_ = std::make_unique<enDevice>(std::make_unique<plat::gfx::NullSystem>(config), nullptr,
                                             resources_.get());
        RegisterDeviceResources(*resources_, *device_);
        RegisterMeshResources(*resources_);
        device_->init(true, 1024, 768);
        gGameResources = resources_.get();
        SetTerrainResourceManager(resources_.get());
        SetParticleResourceManager(resources_.get());
        SetModelLoaders(GameMesh, GameTexture);
        SetMapsFolder(folder + "/maps/");
        initCommandScripts();
        gFrameTime = BenchStep();
        gTimeScale = 1.0f;
        SetWorldFrameSources(BenchStep, nullptr);
        SetScriptFrameStepSource(BenchStep);
        SetScriptSceneLink(&SceneScriptLink());
        factory_ = std::make_unique<enEffectsFactory>();
        SetSceneEffectsFactory(factory_.get());

        SetScenarioRoot(folder);
        scripts_ = std::make_unique<ScriptFiles>(folder);
        enLuaVM units(false);
        if (units.start() != 1 || RunUnitScript(units) != 1) return;
        AddScriptPackage(OpenScenePackage);
        engineLua_ = std::make_unique<enLuaVM>(true);
        if (engineLua_->start() != 1) return;
        RegisterScenarioFactory();
        RegisterLocalGameLink();
        EnsureSharedCommandStreams();

        InstallWindowTree();
        SetScreenSize(1024, 768);
        view_ = new X3DViewport();
        gViewport = view_;
        view_->LoadMap("sample_planet.map", false);
        ready_ = view_->IsMapLoaded();
    }
    ~StartedGameBench() {
        CloseScreen();
        if (view_) {
            gViewport = nullptr;
            view_->Destroy();
        }
        ReleaseWindowTree();
        if (factory_) factory_->update();
        SetSceneEffectsFactory(nullptr);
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
        SetMapsFolder("./maps/");
        gGameResources = nullptr;
        factory_.reset();
        // The resources hold device buffers: they go before the device.
        resources_.reset();
        device_.reset();
    }
    StartedGameBench(const StartedGameBench&) = delete;
    StartedGameBench& operator=(const StartedGameBench&) = delete;

    bool Ready() const { return ready_; }

    // Side 1's game and side 2's copy of the sample hot-seat scenario, as a new game builds them.
    bool BuildGames(std::unique_ptr<XGameData>& game, std::unique_ptr<XGameData>& other) {
        gLocalTurnStream->Reset();
        XLocalGameOptions options;
        options.modeFlags = kModeHotSeat;
        options.localFaction = 1;
        return StartLocalGame(game, other, "hotseat.scl", options) && game && game->IsReady() && other;
    }
    XGameMain* NewScreen() {
        CloseScreen();
        screen_ = new XGameMain();
        return screen_;
    }
    void CloseScreen() {
        if (!screen_) return;
        XGameMain::CloseCurrent();
        screen_->Destroy();
        screen_ = nullptr;
    }
    // The units of the screen's game that have a model in the view's world.
    int64_t PlacedUnits() {
        int64_t placed = 0;
        if (!screen_ || !screen_->GetGame() || !view_->World()) return 0;
        for (const auto& [id, unit] : screen_->GetGame()->GetUnitStore().Units())
            if (unit && view_->World()->getTransformByUID(id)) ++placed;
        return placed;
    }

private:
    std::unique_ptr<enFileSystemManager> files_;
    std::unique_ptr<enResourceManager> resources_;
    std::unique_ptr<enDevice> device_;
    std::unique_ptr<enEffectsFactory> factory_;
    std::unique_ptr<ScriptFiles> scripts_;
    std::unique_ptr<enLuaVM> engineLua_;
    X3DViewport* view_ = nullptr;
    XGameMain* screen_ = nullptr;
    bool ready_ = false;
};

void BM_BattlefieldStartGame(benchmark::State& state) {
    const std::string folder = BuiltGameFolder();
    if (folder.empty()) {
        Fail(state, "no built game folder (QRV_GAME_DIR)");
        return;
    }
    StartedGameBench bench(folder);
    if (!bench.Ready()) {
        Fail(state, "the sample planet was not loaded into the view");
        return;
    }
    int64_t placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<XGameData> game, other;
        const bool built = bench.BuildGames(game, other);
        XGameMain* screen = built ? bench.NewScreen() : nullptr;
        state.ResumeTiming();
        if (!screen) {
            Fail(state, "the sample hot-seat game was not built");
            break;
        }
        screen->StartGame(std::move(game), std::move(other));
        state.PauseTiming();
        placed = bench.PlacedUnits();
        state.ResumeTiming();
        if (placed == 0) {
            Fail(state, "no unit model was placed");
            break;
        }
    }
    state.counters["unit_models"] = static_cast<double>(placed);
}
BENCHMARK(BM_BattlefieldStartGame)->Unit(benchmark::kMillisecond);

}  // namespace

// The test suite's smoke run fails when a benchmark could not load the map or start the game.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gBenchFailed ? 1 : 0;
}
