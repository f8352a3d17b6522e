// The particle systems' frame: the update (emission, curves and motion) and the vertex fill of the
// draw, over S systems of three types of about 200 live particles each (smoke rising and turning,
// sparks falling under gravity and bouncing, a locked glow). The draw runs on the null drawing
// device without a renderer, so it times the vertex writing alone. Figures per frame, with
// "ns_per_particle" for the live particles the frame handled.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/bench_size.h"
#include "core/base/random.h"
#include "core/engine/engine_settings.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "platform/gfx/null_gfx_device.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/effects/particles/particle_system.h"

namespace {

namespace gfx = plat::gfx;

enTimedBehaviorCurve Curve(float a, float b) {
    enTimedBehaviorCurve c;
    c.keys[0] = {0, a};
    c.keys[1] = {1, b};
    return c;
}

// Three types of 200 particles each at a steady state: a burst of 200, then 100 a second for 2 s.
enParticleEmitter Description() {
    enParticleEmitter e;
    e.ParticleTypesNumber = 3;
    for (int i = 0; i < 3; ++i) {
        enParticleTypeParams& t = e.ParticleTypesParams[i];
        t.TextureName.clear();
        t.ParticlesPerSecond = 100;
        t.InitialNumberOfParticles = 200;
        t.BaseLifeTime = 2;
        t.BaseLifeTimeVariance = 0.05f;
        t.BaseSize = 1;
        t.BaseSizeVariance = 0.3f;
        t.BaseSpeed = 5;
        t.BaseSpeedVariance = 0.5f;
        t.BaseAngleSpeed = 1;
        t.BasePositionVariance = {2, 2, 2};
        t.SizeOverTime = Curve(1, 3);
        t.ColorOverTimeR = Curve(1, 0.4f);
        t.ColorOverTimeG = Curve(0.8f, 0.4f);
        t.TransparencyOverTime = Curve(1, 0);
    }
    e.ParticleTypesParams[0].DirectionRelativeness = 1;
    e.ParticleTypesParams[0].TangentDirection = {1, 0, 0};
    e.ParticleTypesParams[0].TangentSpeed = 2;
    e.ParticleTypesParams[0].TangentAngleMax = 6.28f;
    e.ParticleTypesParams[1].isBounceOffGround = 1;
    e.ParticleTypesParams[1].GravityAccelerationOverTime = Curve(-30, -30);
    e.ParticleTypesParams[1].EmittingSurfaceType = 2;
    e.ParticleTypesParams[2].IsEmitterLocked = 1;
    e.ParticleTypesParams[2].EmittingSurfaceType = 3;
    return e;
}

struct Systems {
    explicit Systems(long count) {
        gfx::NullSystemConfig config;
        config.adapters.push_back(gfx::DefaultNullAdapter());
        folder = std::filesystem::temp_directory_path() / "qrv_bench_particles";
        std::filesystem::create_directories(folder);
        files = std::make_unique<enFileSystemManager>(folder.string() + "\\*.dat", folder.string());
        resources = std::make_unique<enResourceManager>(*files);
        device = std::make_unique<enDevice>(std::make_unique<gfx::NullSystem>(config), nullptr, resources.get());
        RegisterDeviceResources(*resources, *device);
        device->init(true, 800, 600);
        SetParticleResourceManager(resources.get());
        gPSCap = 1.0f;
        XSrand(99);
        const enParticleEmitter description = Description();
        for (long i = 0; i < count; ++i) {
            auto* s = new enSimpleParticleSystemEffect();
            s->setLocalPosition(static_cast<float>(i % 10) * 50, 0, static_cast<float>(i / 10) * 50);
            s->init(description);
            systems.push_back(s);
        }
        // Four seconds of frames: the stream (held back while the burst fills the slots) replaces
        // the burst.
        for (int frame = 0; frame < 240; ++frame) step();
    }
    ~Systems() {
        for (auto* s : systems) s->Release();
        SetParticleResourceManager(nullptr);
    }
    void step() {
        for (auto* s : systems) s->update(1.0f / 60);
    }

    std::filesystem::path folder;
    std::unique_ptr<enFileSystemManager> files;
    std::unique_ptr<enResourceManager> resources;
    std::unique_ptr<enDevice> device;
    std::vector<enSimpleParticleSystemEffect*> systems;
};

long LiveParticles(Systems& s) {
    long live = 0;
    for (auto* system : s.systems)
        for (int t = 0; t < 3; ++t) live += system->liveCount(t);
    return live;
}

void BM_ParticleUpdate(benchmark::State& state) {
    Systems s(state.range(0));
    const long live = LiveParticles(s);
    for (auto _ : state) {
        for (auto* system : s.systems) benchmark::DoNotOptimize(system->update(1.0f / 60));
    }
    state.counters["particles"] = static_cast<double>(live);
    state.counters["ns_per_particle"] = benchmark::Counter(
        static_cast<double>(live) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleUpdate)->ArgName("systems")->Arg(BenchSize(50, 2))->Unit(benchmark::kMicrosecond);

void BM_ParticleVertexFill(benchmark::State& state) {
    Systems s(state.range(0));
    const long live = LiveParticles(s);
    for (auto _ : state) {
        for (auto* system : s.systems) benchmark::DoNotOptimize(system->draw());
    }
    state.counters["particles"] = static_cast<double>(live);
    state.counters["ns_per_particle"] = benchmark::Counter(
        static_cast<double>(live) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleVertexFill)->ArgName("systems")->Arg(BenchSize(50, 2))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
