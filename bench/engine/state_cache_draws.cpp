// N draws (2,000 and 20,000) of render items through the device's state cache on the null drawing device, in
// the order a renderer submits them (grouped by material, then by texture): the CPU time per draw
// and how many state changes the cache kept from the device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_size.h"
#include "core/gfx/device.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/base/random.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "platform/gfx/null_gfx_device.h"

namespace {

namespace gfx = plat::gfx;

// Resources and the sorted item list are built once, before the timed loop, so an iteration is one
// pass over the same items through setItemStates and drawItem. The device's counters are summed
// over the passes and turned into the hit rate at the end.
void BM_StateCacheDraws(benchmark::State& state) {
    gfx::NullSystemConfig config;
    config.adapters.push_back(gfx::DefaultNullAdapter());
    auto owned = std::make_unique<gfx::NullSystem>(config);
    enDevice device(std::move(owned), nullptr, nullptr);
    device.init(true, 800, 600);
    // The downcast holds because the device was built on a NullSystem; the concrete type is needed
    // for clearCalls in the loop.
    auto* null = static_cast<gfx::NullDevice*>(device.d3dDevice());
    if (!null) {
        state.SkipWithError("no device");
        return;
    }

    // A scene's worth of resources: 48 textures, 64 vertex buffers, 16 index buffers.
    std::vector<std::unique_ptr<enTexture>> textures;
    // The items keep bare pointers to these textures and buffers, so the vectors must live until
    // the last draw. Declared after the device, they are also destroyed before it.
    for (int i = 0; i < 48; ++i) {
        auto t = std::make_unique<enTexture>();
        t->createEmpty(6, 64, 64);
        textures.push_back(std::move(t));
    }
    std::vector<std::unique_ptr<enVertexBuffer>> vertexBuffers;
    for (int i = 0; i < 64; ++i) {
        auto vb = std::make_unique<enVertexBuffer>(device.buffersManager());
        // The first argument cycles through 1 to 4: buffers 0 to 3 get 1, 2, 3, 4 and buffer 4
        // gets 1 again.
        vb->create(1 + i % 4, 256);
        vertexBuffers.push_back(std::move(vb));
    }
    std::vector<std::unique_ptr<enIndexBuffer>> indexBuffers;
    for (int i = 0; i < 16; ++i) {
        auto ib = std::make_unique<enIndexBuffer>(device.buffersManager());
        ib->create(0, 768);
        indexBuffers.push_back(std::move(ib));
    }

    const auto draws = static_cast<int>(state.range(0));
    // A fixed seed gives each run the same mix. Adding, removing or reordering an XRand call below
    // changes the items that follow, and with them the figures.
    XSrand(12345);
    std::vector<enRenderItem> items(static_cast<size_t>(draws));
    const int vertexKinds[] = {1, 4, 5, 9, 10, 20, 24, 26, 33};
    for (enRenderItem& item : items) {
        item.material = XRand() % kMaterialCount;
        item.vertexShader = vertexKinds[XRand() % 9];
        item.pixelShader = XRand() % 8 == 0 ? 18 : 16;
        item.textures[0] = textures[static_cast<size_t>(XRand() % 48)].get();
        // About one item in three gets a second texture; the others keep the item's default for
        // that stage.
        if (XRand() % 3 == 0) item.textures[1] = textures[static_cast<size_t>(XRand() % 48)].get();
        item.vertexBuffer = vertexBuffers[static_cast<size_t>(XRand() % 64)].get();
        if (XRand() % 2) item.indexBuffer = indexBuffers[static_cast<size_t>(XRand() % 16)].get();
        item.vertexCount = 256;
        // Between 1 and 200, so no item is drawn with zero primitives.
        item.primitiveCount = 1 + static_cast<uint32_t>(XRand() % 200);
    }
    // The renderer's order: by draw list and material, then by the stage-0 texture.
    std::stable_sort(items.begin(), items.end(), [&](const enRenderItem& a, const enRenderItem& b) {
        if (a.material != b.material) return a.material < b.material;
        // Comparing addresses only brings equal textures together; which texture comes first may
        // differ between runs.
        return a.textures[0] < b.textures[0];
    });

    int64_t changes = 0, avoided = 0;
    for (auto _ : state) {
        // Only the counters are cleared, so that the sums below add this pass alone and leave out
        // the setup.
        device.stats = enDeviceStats{};
        for (const enRenderItem& item : items) {
            device.setItemStates(item);
            device.drawItem(item);
        }
        const enDeviceStats& s = device.stats;
        changes += s.renderStateChanges + s.stageStateChanges + s.textureSwitches + s.streamChanges +
                   s.indexBufferChanges + s.shaderSwitches;
        avoided += s.renderStateChangesAvoided + s.stageStateChangesAvoided + s.textureSwitchesAvoided +
                   s.streamChangesAvoided + s.indexBufferChangesAvoided + s.shaderSwitchesAvoided;
        // The null device's record would grow without end.
        null->clearCalls();
    }
    state.SetItemsProcessed(state.iterations() * draws);
    state.counters["draws"] = static_cast<double>(draws);
    // Rate and invert together give time divided by draws: 10 iterations of 2,000 draws in 0.01 s
    // show as 0.5 microseconds.
    state.counters["seconds_per_draw"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * draws,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // With 300 changes made and 700 avoided the rate is 0.7; with neither it is 0, not a division
    // by zero.
    state.counters["cache_hit_rate"] =
        changes + avoided > 0 ? static_cast<double>(avoided) / static_cast<double>(changes + avoided) : 0.0;
}

BENCHMARK(BM_StateCacheDraws)
    ->ArgName("draws")
    ->Arg(BenchSize(2000, 100))
    ->Arg(BenchSize(20000, 200))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
