// A frame of N render items through the renderer on the null drawing device: each item is listed
// by its material (distances measured for the sorted lists), the lists are sorted and drawn
// through the state cache, and emptied for the next frame. The baseline draws the same items
// through the same state cache unsorted, in the order they came. Figures per frame, the item
// count in the name; BM_RenderFrameRatio prints the baseline's time over ours as "ratio", and
// the state cache's changes per frame that reached the device, sorted and unsorted
// ("texture_switches", "state_changes" and their "..._unsorted") with what sorting saved
// ("texture_switches_saved", "state_changes_saved"). The null device records no calls, which
// would be timed with the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_size.h"
#include "core/gfx/device.h"
#include "core/gfx/materials.h"
#include "core/base/random.h"
#include "core/render/renderer.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "platform/gfx/null_gfx_device.h"

namespace {

namespace gfx = plat::gfx;

// mode 0: through the renderer; 1: unsorted straight to the device; 2: both, alternated.
void RenderFrames(benchmark::State& state, int mode) {
    gfx::NullSystemConfig config;
    config.adapters.push_back(gfx::DefaultNullAdapter());
    config.recordCalls = false;
    enDevice device(std::make_unique<gfx::NullSystem>(config), nullptr, nullptr);
    device.init(true, 800, 600);
    auto* null = static_cast<gfx::NullDevice*>(device.d3dDevice());
    if (!null) {
        state.SkipWithError("no device");
        return;
    }
    std::vector<std::unique_ptr<enTexture>> textures;
    for (int i = 0; i < 48; ++i) {
        auto t = std::make_unique<enTexture>();
        t->createEmpty(6, 64, 64);
        textures.push_back(std::move(t));
    }
    std::vector<std::unique_ptr<enVertexBuffer>> buffers;
    for (int i = 0; i < 64; ++i) {
        auto vb = std::make_unique<enVertexBuffer>(device.buffersManager());
        vb->create(1, 256);
        buffers.push_back(std::move(vb));
    }

    const auto count = static_cast<int>(state.range(0));
    XSrand(4242);
    std::vector<enRenderItem> items(static_cast<size_t>(count));
    for (enRenderItem& item : items) {
        // Terrain and water take passes of their own with a 3D view; this frame is the plain lists.
        do {
            item.material = XRand() % kMaterialCount;
        } while (DrawListOfMaterial(item.material) == 0 || DrawListOfMaterial(item.material) == 3 ||
                 DrawListOfMaterial(item.material) == 4);
        item.vertexShader = 2;
        item.textures[0] = textures[static_cast<size_t>(XRand() % 48)].get();
        item.vertexBuffer = buffers[static_cast<size_t>(XRand() % 64)].get();
        item.vertexCount = 256;
        item.primitiveCount = 1 + static_cast<uint32_t>(XRand() % 80);
        item.position = {static_cast<float>(XRand() % 2000), 0.0f, static_cast<float>(XRand() % 2000)};
    }

    enRenderer renderer(device);
    // The changes that reached the device: texture switches, and render-state, stage-state,
    // stream, index-buffer and shader changes.
    struct Changes {
        double textures = 0, states = 0;
    } sortedChanges, unsortedChanges;
    auto take = [&](Changes& into) {
        const enDeviceStats& s = device.stats;
        into.textures += s.textureSwitches;
        into.states += s.renderStateChanges + s.stageStateChanges + s.streamChanges + s.indexBufferChanges +
                       s.shaderSwitches;
        device.stats = enDeviceStats{};
    };
    auto sorted = [&] {
        for (enRenderItem& item : items) renderer.addToDrawList(&item, true, false);
        renderer.flushDrawLists(false);
        take(sortedChanges);
    };
    auto unsorted = [&] {
        for (const enRenderItem& item : items) {
            device.setItemStates(item);
            device.drawItem(item);
        }
        take(unsortedChanges);
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        if (mode == 1) {
            unsorted();
            continue;
        }
        const auto t0 = Clock::now();
        sorted();
        const auto t1 = Clock::now();
        ours += t1 - t0;
        if (mode == 2) {
            state.PauseTiming();
            unsorted();
            theirs += Clock::now() - t1;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    if (mode == 2) {
        state.counters["ratio"] = ours.count() > 0 ? static_cast<double>(theirs.count()) / ours.count() : 0.0;
        const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
        state.counters["texture_switches"] = sortedChanges.textures / frames;
        state.counters["texture_switches_unsorted"] = unsortedChanges.textures / frames;
        state.counters["texture_switches_saved"] = (unsortedChanges.textures - sortedChanges.textures) / frames;
        state.counters["state_changes"] = sortedChanges.states / frames;
        state.counters["state_changes_unsorted"] = unsortedChanges.states / frames;
        state.counters["state_changes_saved"] = (unsortedChanges.states - sortedChanges.states) / frames;
    }
}

void BM_RenderFrame(benchmark::State& state) { RenderFrames(state, 0); }
void BM_RenderFrameUnsorted(benchmark::State& state) { RenderFrames(state, 1); }
void BM_RenderFrameRatio(benchmark::State& state) { RenderFrames(state, 2); }

const long kSmall = BenchSize(2000, 50);
const long kLarge = BenchSize(20000, 200);

BENCHMARK(BM_RenderFrame)->ArgName("items")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameUnsorted)->ArgName("items")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameRatio)->ArgName("items")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
