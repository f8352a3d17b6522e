// Trails of moving units on the null drawing device: per frame, N units each move 5 units along
// their heading and update the track behind them (stamps laid by distance, faded by their keys
// and dropped at their life time), then the tracks are drawn into the renderer's lists.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_size.h"
#include "core/render/renderer.h"
#include "fuzz/null_device_engine.h"
#include "scene/camera/dummy_effect.h"
#include "scene/effects/geometry/geometry_dynamic_effect.h"
#include "scene/terrain/terrain_links.h"

namespace {

struct Unit {
    enDummyEffect* body = nullptr;
    enDynamicGeometryEffect* track = nullptr;
    float x = 0, z = 0, heading = 0;
};

void BM_TrailsOfMovingUnits(benchmark::State& state) {
    auto& engine = fuzzsupport::TheNullDeviceEngine();
    SetTerrainResourceManager(engine.resources.get());
    enRenderer renderer(*engine.device);
    const auto count = static_cast<int>(state.range(0));
    const enDynamicGeometryEffect::TransparencyKey keys[3] = {{0, 1}, {1.5f, 0.6f}, {3, 0}};
    std::vector<Unit> units(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Unit& u = units[static_cast<size_t>(i)];
        u.body = new enDummyEffect();
        u.x = static_cast<float>(i % 10) * 100.0f;
        u.z = -static_cast<float>(i / 10) * 100.0f;
        u.heading = 0.1f * static_cast<float>(i);
        u.body->setLocalPosition(u.x, 0, u.z);
        u.track = new enDynamicGeometryEffect();
        u.track->setOwnerLink(u.body);
        u.body->addChild(u.track);
        u.track->Release();
        u.track->init("", 20, 0, 6, keys, 3, 3.0f, 0, nullptr, 0, false);
    }
    const float dt = 0.05f;
    for (auto _ : state) {
        for (Unit& u : units) {
            u.heading += 0.02f;
            u.x += 5.0f * std::sin(u.heading);
            u.z += 5.0f * std::cos(u.heading);
            u.body->setLocalPosition(u.x, 0, u.z);
            benchmark::DoNotOptimize(u.body->update(dt));
            u.track->draw();
        }
        renderer.clearDrawLists();
    }
    state.SetItemsProcessed(state.iterations() * count);
    for (Unit& u : units) u.body->Release();
    SetTerrainResourceManager(nullptr);
}
BENCHMARK(BM_TrailsOfMovingUnits)->ArgName("units")->Arg(BenchSize(100, 4))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
