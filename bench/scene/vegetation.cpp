// generateVegetation over the sample planet: the regions of its hills and mountains, 99,999
// throws each compared with every plant accepted so far, and the planting of the accepted ones
// (made as plain nodes, set on the terrain and added to a world that only keeps them).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "bench/source_root.h"
#include "core/base/random.h"
#include "fuzz/null_device_engine.h"
#include "model/grid/hex_grid.h"
#include "model/maps/map_description.h"
#include "model/maps/map_terrain_section.h"
#include "platform/sys/files.h"
#include "scene/camera/dummy_effect.h"
#include "scene/editor/vegetation_generator.h"
#include "scene/effects_creation_parameters.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/scene_view.h"
#include "scene/terrain/map.h"
#include "scene/terrain/terrain_links.h"

namespace {

// The sample planet's description, found through the source tree.
bool ReadSamplePlanet(XMapDescription& map) {
    const auto bytes = plat::ReadWholeFile(BenchSourcePath("content/maps/sample_planet.txt").string());
    std::string error;
    // The && stops at an unreadable file, leaving the map untouched. The parser's error text is
    // dropped; callers learn only success or failure.
    return bytes && ParseMapDescription(std::string(bytes->begin(), bytes->end()), map, error);
}

// A world that keeps what it is given, and a bank that makes plain nodes.
class PlantingView : public enSceneView {
public:
    ~PlantingView() override { clear(); }
    bool hasWorld() override { return true; }
    // The view takes a reference of its own, so a node stays alive here even after its maker lets
    // go; clear() gives that reference back.
    void addTransform(enTransform* node) override {
        node->AddRef();
        nodes.push_back(node);
    }
    void removeTransform(enTransform*) override {}
    void removeFromCell(enTransform*) override {}
    void reinsertTransform(enTransform*) override {}
    float surfaceHeight(float, float) override { return 0.0f; }
    void addLight(enTransform*) override {}
    enEditor* editor() override { return nullptr; }
    plat::gfx::Vec3 pickedTerrainPoint() override { return {}; }
    void clear() {
        // The vector holds raw pointers, so emptying it without these releases would leak the
        // nodes.
        for (enTransform* node : nodes) node->Release();
        nodes.clear();
    }
    std::vector<enTransform*> nodes;
};

class PlantingFactory : public enSceneEffectsFactory {
public:
    // Owner and parameters are ignored; the kind is just noted on the node. The reference from new
    // passes to the caller.
    enTransform* createEffect(int32_t kind, enTransform*, const enEffectParameters*) override {
        auto* node = new enDummyEffect();
        node->effectKind = kind;
        return node;
    }
    enTransform* createEffectFromParameters(const enEffectsCreationParameters&, enTransform*,
                                            const enEffectParameters*) override {
        return nullptr;
    }
    // Returns false without writing to the record, so a caller must not read it afterwards.
    bool getTemplate(int32_t, enEffectsCreationParameters&) override { return false; }
    int32_t getTemplateInt(int32_t) override { return 0; }
    int32_t getTemplateClassType(int32_t) override { return 0; }
    bool isPlacesVisible(int32_t) override { return false; }
};

void BM_GenerateVegetationSamplePlanet(benchmark::State& state) {
    XMapDescription planet;
    XTerrainSectionData section;
    std::string error;
    if (!ReadSamplePlanet(planet) || !BuildTerrainSection(planet, section, error)) {
        state.SkipWithError("sample planet not found");
        return;
    }
    // Set before the map is loaded, as the terrain takes its resources through this link.
    SetTerrainResourceManager(fuzzsupport::TheNullDeviceEngine().resources.get());
    const std::vector<uint8_t> bytes = SerializeTerrainSection(section);
    enMap map;
    if (!map.loadFromBytes(bytes.data(), bytes.size())) {
        state.SkipWithError("sample planet's terrain did not load");
        return;
    }
    XHexGrid grid;
    grid.Resize(planet.width, planet.height);
    // The terrain list is stored row by row: with a width of 64, row 2 and column 5 read entry 2 *
    // 64 + 5 = 133. The grid must have its size before the cells are set.
    for (int32_t row = 0; row < planet.height; ++row)
        for (int32_t col = 0; col < planet.width; ++col)
            grid.SetTerrain(col, row, planet.terrain[static_cast<size_t>(row) * planet.width + col]);

    PlantingView view;
    PlantingFactory factory;
    // PlantVegetation receives nothing but the accepted plants, so it finds the world and the bank
    // through these two links.
    SetSceneView(&view);
    SetSceneEffectsFactory(&factory);
    const auto throws = static_cast<int32_t>(state.range(0));
    size_t plants = 0;
    for (auto _ : state) {
        // Seeding anew in each pass repeats the same throws. Otherwise the number of accepted
        // plants, and with it the comparisons per throw, would change from pass to pass.
        XSrand(1);
        const std::vector<enVegetationPlant> accepted = ThrowVegetation(grid, map, 2, throws);
        PlantVegetation(accepted);
        plants = accepted.size();
        state.PauseTiming();
        // Releasing the nodes is not timed, and emptying the view here keeps it from growing over
        // the passes.
        view.clear();
        state.ResumeTiming();
    }
    // Taken from the last pass, which stands for the others because they share the seed.
    state.counters["plants"] = static_cast<double>(plants);
    // View and factory are locals, so the links are cleared before both are destroyed on return.
    SetSceneEffectsFactory(nullptr);
    SetSceneView(nullptr);
    SetTerrainResourceManager(nullptr);
}
BENCHMARK(BM_GenerateVegetationSamplePlanet)
    ->ArgName("throws")
    ->Arg(BenchSize(kVegetationThrows, 500))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
