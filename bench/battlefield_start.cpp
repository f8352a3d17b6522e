// The 3D view loading the sample game's map on the null drawing device: the terrain read from the
// plain map file, the world filed over it, the water, the backdrop, the map's light and its placed
// effects (the bank as start-up fills it), each iteration after the previous map was unloaded.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/source_root.h"
#include "effects/effects_factory.h"
#include "fuzz/null_device_engine.h"
#include "ingame/view/x3d_viewport.h"
#include "model/map_description.h"
#include "model/map_file.h"
#include "platform/sys/files.h"
#include "scene/effects_factory_link.h"
#include "scene/terrain/terrain_links.h"
#include "scene/transform.h"
#include "scene/world/world.h"

namespace {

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
        state.SkipWithError("sample planet not written");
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

}  // namespace

BENCHMARK_MAIN();
