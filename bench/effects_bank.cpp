// The effects bank: building the factory with its 1801 templates (time, and the bytes the bank
// holds), and N effects made from a template record through the scratch entry (the scripts'
// createEffect), each a dummy geometry with two curves and a child on an owner.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_size.h"
#include "effects/effects_factory.h"
#include "scene/camera/dummy_effect.h"
#include "scene/field_selectors.h"

namespace {

size_t StringBytes(const std::string& s) {
    // Short strings live inside the record.
    return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

size_t TemplateBytes(const enEffectsCreationParameters& t) {
    size_t bytes = sizeof(t) + StringBytes(t.onCreate) + StringBytes(t.FileName) +
                   StringBytes(t.Geometry.TextureSkinFileName);
    for (const enParticleTypeParams& p : t.PS.PSDescription.ParticleTypesParams)
        bytes += StringBytes(p.TextureName);
    bytes += t.childEffects.capacity() * sizeof(enChildEffectEntry);
    bytes += t.interpolators.capacity() * sizeof(enInterpolatorEntry);
    return bytes;
}

void BM_BankConstruction(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        enEffectsFactory factory;
        bytes = sizeof(factory) + TemplateBytes(factory.defaultTemplate());
        for (int32_t kind = 0; kind < enEffectsFactory::kKindCount; ++kind)
            bytes += TemplateBytes(*factory.templateEntry(kind));
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bank_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BankConstruction)->Unit(benchmark::kMillisecond);

void BM_CreateFromParameters(benchmark::State& state) {
    const long count = BenchSize(1000, 10);
    enEffectsFactory factory;
    enEffectsCreationParameters record = *factory.templateEntry(52);
    enInterpolator curve;
    curve.addKey(0, 1);
    curve.addKey(1, 2);
    curve.finalize(false);
    record.addInterpolator(curve, kFieldScaleX);
    record.addInterpolator(curve, kFieldPositionY);
    record.childEffects.push_back({52, enEffectParameters{}});
    auto* owner = new enDummyEffect();
    for (auto _ : state) {
        for (long i = 0; i < count; ++i) {
            enTransform* effect = factory.createEffectFromParameters(record, owner, nullptr);
            benchmark::DoNotOptimize(effect);
            if (effect) effect->Release();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    owner->Release();
}
BENCHMARK(BM_CreateFromParameters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
