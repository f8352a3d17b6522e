// The fog's per-frame update with its clouds alive in a steady state (3000 in the full run):
// every cloud aged by its curves, the births of the frame, the sort lowest first and the rewrite
// of every live quad.
#include <benchmark/benchmark.h>

#include "bench/bench_size.h"
#include "core/base/random.h"
#include "scene/effects/fog/fog_effect.h"

namespace {

engine::fogCreationParams BenchFogParams(float clouds) {
    engine::fogCreationParams p;
    p.cloudLifeTime = 10.0f;
    p.cloudsPerSecond = clouds / p.cloudLifeTime;
    for (auto* keys :
         {&p.sizePercentKeys, &p.transparencyKeys, &p.speedPercentKeys, &p.angleSpeedPercentKeys}) {
        keys->addKey(0.2f, 0.0f);
        keys->addKey(1.0f, 3.0f);
        keys->addKey(1.0f, 7.0f);
        keys->addKey(0.0f, 10.0f);
    }
    p.startingPosVariance = {400.0f, 20.0f, 400.0f};
    p.initialSpeedMin = 2.0f;
    p.initialSpeedMax = 6.0f;
    p.initialAngleSpeedMin = -0.2f;
    p.initialAngleSpeedMax = 0.2f;
    p.initialSizeMin = 20.0f;
    p.initialSizeMax = 40.0f;
    p.initialAngleMax = 6.28f;
    return p;
}

void BM_FogUpdate(benchmark::State& state) {
    XSrand(3);
    auto* fog = new engine::enFogEffect();
    fog->setup(BenchFogParams(static_cast<float>(state.range(0))));
    // A cloud life of frames first, so that births and deaths balance.
    for (int i = 0; i < 625; ++i) fog->update(0.016f);
    for (auto _ : state) benchmark::DoNotOptimize(fog->update(0.016f));
    state.counters["clouds"] = static_cast<double>(fog->clouds.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fog->clouds.size()));
    fog->Release();
}
BENCHMARK(BM_FogUpdate)->ArgName("clouds")->Arg(BenchSize(3000, 30))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
