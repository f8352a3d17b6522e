// The terrain and the world partition on the null drawing device: loading the sample planet's
// terrain section, one frame of enWorld::updateAndDraw with N nodes over that map, and 1000 ray
// walks of the terrain and 1000 ray picks of the world.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "bench/source_root.h"
#include "fuzz/null_device_engine.h"
#include "model/maps/map_description.h"
#include "model/maps/map_terrain_section.h"
#include "platform/sys/files.h"
#include "scene/camera/dummy_effect.h"
#include "scene/effects/bounding_box.h"
#include "scene/terrain/map.h"
#include "scene/terrain/terrain_links.h"
#include "scene/world/world.h"

namespace {

namespace gfx = plat::gfx;

// The sample planet's description from the source tree.
std::vector<uint8_t> SampleSection() {
    const auto bytes = plat::ReadWholeFile(BenchSourcePath("content/maps/sample_planet.txt").string());
    if (!bytes) return {};
    XMapDescription map;
    XTerrainSectionData section;
    std::string error;
    if (!ParseMapDescription(std::string(bytes->begin(), bytes->end()), map, error) ||
        !BuildTerrainSection(map, section, error))
        return {};
    return SerializeTerrainSection(section);
}

struct Terrain {
    Terrain() {
        SetTerrainResourceManager(fuzzsupport::TheNullDeviceEngine().resources.get());
        bytes = SampleSection();
    }
    std::vector<uint8_t> bytes;
};

Terrain& TheTerrain() {
    static Terrain terrain;
    return terrain;
}

void BM_LoadSamplePlanetTerrain(benchmark::State& state) {
    Terrain& t = TheTerrain();
    if (t.bytes.empty()) {
        state.SkipWithError("sample planet not found");
        return;
    }
    for (auto _ : state) {
        enMap map;
        benchmark::DoNotOptimize(map.loadFromBytes(t.bytes.data(), t.bytes.size()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(t.bytes.size()));
}
BENCHMARK(BM_LoadSamplePlanetTerrain)->Unit(benchmark::kMillisecond);

// Nodes spread over the map, each a small box in layer 0 (updated every frame) or 3 (when seen).
std::vector<enTransform*> Scatter(enWorld& world, const enMap& map, long count) {
    std::vector<enTransform*> nodes;
    const float w = map.getWorldWidth(), d = map.getWorldDepth();
    for (long i = 0; i < count; ++i) {
        auto* node = new enDummyEffect();
        node->uid = static_cast<int32_t>(i);
        node->worldLayer = i % 4 == 0 ? 0 : 3;
        node->setLocalPosition(w * static_cast<float>((i * 37) % 1000) / 1000.0f, 5.0f,
                               -d * static_cast<float>((i * 91) % 1000) / 1000.0f);
        node->localBox->setBox({-3, -3, -3}, {3, 3, 3});
        node->aggregateBox->fitWorldCorners(*node->localBox);
        world.addTransform(node);
        nodes.push_back(node);
        node->Release();
    }
    return nodes;
}

// The sample planet's terrain loaded into the map and the world built over it; false (and the
// benchmark skipped) when it cannot be loaded.
bool LoadWorld(benchmark::State& state, enMap& map, enWorld& world) {
    Terrain& t = TheTerrain();
    if (!map.loadFromBytes(t.bytes.data(), t.bytes.size())) {
        state.SkipWithError("sample planet not loaded");
        return false;
    }
    world.setMap(&map);
    return true;
}

void BM_WorldUpdateAndDraw(benchmark::State& state) {
    enMap map;
    enWorld world;
    if (!LoadWorld(state, map, world)) return;
    const long count = BenchSize(state.range(0), 50);
    Scatter(world, map, count);
    for (auto _ : state) world.updateAndDraw(true);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WorldUpdateAndDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ThousandRayWalksAndPicks(benchmark::State& state) {
    enMap map;
    enWorld world;
    if (!LoadWorld(state, map, world)) return;
    Scatter(world, map, BenchSize(2000, 50));
    const int rays = static_cast<int>(BenchSize(1000, 10));
    for (auto _ : state) {
        for (int i = 0; i < rays; ++i) {
            const float x = 100.0f + static_cast<float>(i % 40) * 70.0f;
            const gfx::Vec3 origin{x, 400.0f, 100.0f};
            const gfx::Vec3 dir{0.1f, -1.0f, -0.8f};
            gfx::Vec3 hit;
            map.intersectRay(&hit, dir, origin);
            enTransform* picked = nullptr;
            world.pickByRay(&picked, origin, hit, enWorldPatch::kAnyClass, false);
            benchmark::DoNotOptimize(picked);
        }
    }
    state.SetItemsProcessed(state.iterations() * rays);
}
BENCHMARK(BM_ThousandRayWalksAndPicks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
