// The scene's per-frame work: one update of N nodes in owner trees four deep (each node with two
// looping curves on its scale and height), and the world matrices of a chain of N bones, each
// computed by walking its owners as the scene does on every call.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_size.h"
#include "scene/camera/dummy_effect.h"
#include "scene/curves/field_selectors.h"
#include "scene/transform.h"

namespace {

namespace gfx = plat::gfx;

enInterpolator LoopingCurve(float top) {
    enInterpolator curve;
    curve.addKey(0, 1);
    curve.addKey(0.5f, top);
    curve.addKey(1, 1);
    curve.finalize(false);
    return curve;
}

// A tree of 1 + 3 + 9 + 27 nodes below the given owner; returns the number made.
int Grow(enTransform& owner, int depth, const enInterpolator& a, const enInterpolator& b) {
    int made = 0;
    for (int i = 0; i < 3; ++i) {
        auto* child = new enDummyEffect();
        child->setLocalPosition(static_cast<float>(i), 1, 0);
        child->setOwnerLink(&owner);
        owner.addChild(child);
        child->Release();
        child->attachInterpolator(a, kFieldScaleX, 0.1f * i);
        child->attachInterpolator(b, kFieldPositionY, 0.2f * i);
        ++made;
        if (depth > 1) made += Grow(*child, depth - 1, a, b);
    }
    return made;
}

void BM_SceneUpdate(benchmark::State& state) {
    const long wanted = state.range(0);
    const enInterpolator a = LoopingCurve(2.0f), b = LoopingCurve(5.0f);
    std::vector<enTransform*> roots;
    long nodes = 0;
    while (nodes < wanted) {
        auto* root = new enDummyEffect();
        root->attachInterpolator(a, kFieldScaleX, 0.0f);
        root->attachInterpolator(b, kFieldPositionY, 0.0f);
        nodes += 1 + Grow(*root, 3, a, b);
        roots.push_back(root);
    }
    for (auto _ : state) {
        for (enTransform* root : roots) benchmark::DoNotOptimize(root->update(0.016f));
    }
    state.SetItemsProcessed(state.iterations() * nodes);
    for (enTransform* root : roots) root->Release();
}
BENCHMARK(BM_SceneUpdate)
    ->ArgName("nodes")
    ->Arg(BenchSize(2000, 40))
    ->Arg(BenchSize(20000, 80))
    ->Unit(benchmark::kMicrosecond);

void BM_BoneChainWorldMatrices(benchmark::State& state) {
    const auto bones = static_cast<int>(state.range(0));
    std::vector<enDummyEffect*> chain;
    for (int i = 0; i < bones; ++i) {
        auto* bone = new enDummyEffect();
        bone->setLocalMatrix(
            gfx::MatrixMultiply(gfx::MatrixRotationY(0.1f), gfx::MatrixTranslation(0, 1, 0)));
        if (!chain.empty()) {
            bone->setOwnerLink(chain.back());
            chain.back()->addChild(bone);
            bone->Release();
        }
        chain.push_back(bone);
    }
    for (auto _ : state) {
        for (enDummyEffect* bone : chain) benchmark::DoNotOptimize(bone->getWorldMatrix());
    }
    state.SetItemsProcessed(state.iterations() * bones);
    chain.front()->Release();
}
BENCHMARK(BM_BoneChainWorldMatrices)
    ->ArgName("bones")
    ->Arg(BenchSize(20, 5))
    ->Arg(BenchSize(80, 10))
    ->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
