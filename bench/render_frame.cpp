// A frame of 20,000 render items through the renderer on the null drawing device: each item is
// listed by its material (distances measured for the sorted lists), the lists are sorted and
// drawn through the state cache, and emptied for the next frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_size.h"
#include "core/gfx/device.h"
#include "core/gfx/materials.h"
#include "core/base/random.h"
#include "core/render/renderer.h"
#include "core/gfx/texture.h"
#include "core/gfx/vertex_buffer.h"
#include "platform/gfx/null_gfx_device.h"

namespace {

namespace gfx = plat::gfx;

void BM_RenderFrame(benchmark::State& state) {
    gfx::NullSystemConfig config;
    config.adapters.push_back(gfx::DefaultNullAdapter());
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

    const int count = static_cast<int>(BenchSize(20000, 200));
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
    for (auto _ : state) {
        for (enRenderItem& item : items) renderer.addToDrawList(&item, true, false);
        renderer.flushDrawLists(false);
        // The null device's record would grow without end.
        null->clearCalls();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["items"] = static_cast<double>(count);
}

BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
