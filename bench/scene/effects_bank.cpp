// The effects bank: building the factory with its 1801 templates (time, and the bytes the bank
// holds), N effects made from a template record through the scratch entry (the scripts'
// createEffect), each a dummy geometry with two curves and a child on an owner, and N unit models
// of kind 81 with their child effects, built on the null drawing device from the game folder
// (QRV_GAME_DIR, else the game folder beside the working folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/mesh_resources.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "effects/effects_factory.h"
#include "platform/gfx/null_gfx_device.h"
#include "scene/camera/dummy_effect.h"
#include "scene/curves/field_selectors.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/links/effects_factory_link.h"
#include "scene/models/model_links.h"
#include "scene/terrain/terrain_links.h"

namespace {

// Counts the heap buffer of a string. A capacity of 15 or less adds nothing, since sizeof of the
// record already covers those characters; a capacity of 31 adds 32, the extra byte being the
// terminator.
size_t StringBytes(const std::string& s) {
    // Short strings live inside the record.
    return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

// Starts from sizeof for what lies inside the record and adds what its strings, particle record
// and vectors hold outside it.
size_t TemplateBytes(const enEffectsCreationParameters& t) {
    size_t bytes = sizeof(t) + StringBytes(t.onCreate) + StringBytes(t.FileName) +
                   StringBytes(t.Geometry.TextureSkinFileName);
    // Particle records are held only where a template made them.
    if (t.PS.made()) {
        bytes += sizeof(enPSCreationParameters);
        for (const enParticleTypeParams& p : t.PS->PSDescription.ParticleTypesParams)
            bytes += StringBytes(p.TextureName);
    }
    // Capacity rather than size, because reserved slots take up memory even while unused.
    bytes += t.childEffects.capacity() * sizeof(enChildEffectEntry);
    bytes += t.interpolators.capacity() * sizeof(enInterpolatorEntry);
    return bytes;
}

void BM_BankConstruction(benchmark::State& state) {
    size_t bytes = 0;
    // The factory dies at the end of each pass, so the time covers its destruction and the walk
    // over the templates as well as the building.
    for (auto _ : state) {
        enEffectsFactory factory;
        // Assigned, not added, so the counter reports one bank however many passes run.
        bytes = sizeof(factory) + TemplateBytes(factory.defaultTemplate());
        // Each entry is dereferenced unchecked: every kind from 0 to kKindCount - 1 must have a
        // template.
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
    // A copy, so that the curves and the child added below stay out of the bank. The child entry
    // names kind 52 as well, and the bank's own template 52 must not gain itself as a child.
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
            // Creation may yield null. The reference is dropped inside the timed loop, so the
            // figure is for making and releasing an effect together.
            if (effect) effect->Release();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    owner->Release();
}
BENCHMARK(BM_CreateFromParameters)->Unit(benchmark::kMillisecond);

// The game folder's data, or an empty string when there is none.
std::string BankBenchData() {
    std::vector<std::filesystem::path> candidates;
    if (const char* game = std::getenv("QRV_GAME_DIR")) candidates.emplace_back(game);
    candidates.push_back(std::filesystem::current_path() / "game");
    candidates.push_back(std::filesystem::current_path().parent_path() / "game");
    // A folder counts only if it holds this model file, so a QRV_GAME_DIR without it falls through
    // to the game folder in the working folder, then to the one beside it.
    for (const auto& c : candidates)
        if (std::filesystem::exists(c / "data" / "unit_light_bot_h.rmd")) return (c / "data").string();
    return {};
}

// The model loaders are plain functions without state of their own, so they reach the manager
// through this pointer. It owns nothing and is set only while BM_UnitModels runs; the loaders use
// it unchecked.
enResourceManager* gBankBenchResources = nullptr;

enRigidSkinnedMesh* BankBenchMesh(const std::string& name) {
    enRigidSkinnedMesh* mesh = nullptr;
    gBankBenchResources->getResourceAs(name, &mesh, 0, true);
    return mesh;
}

enTexture* BankBenchTexture(const std::string& name) {
    enTexture* texture = nullptr;
    gBankBenchResources->getResourceAs(name, &texture, 0, true);
    return texture;
}

void BM_UnitModels(benchmark::State& state) {
    const std::string data = BankBenchData();
    // Tested before any link is set, so leaving here has nothing to undo.
    if (data.empty()) {
        state.SkipWithError("game folder not found");
        return;
    }
    const long count = BenchSize(1000, 5);
    auto files = CreateGameFileSystem(data);
    auto resources = std::make_unique<enResourceManager>(*files);
    plat::gfx::NullSystemConfig config;
    config.adapters.push_back(plat::gfx::DefaultNullAdapter());
    auto device =
        std::make_unique<enDevice>(std::make_unique<plat::gfx::NullSystem>(config), nullptr, resources.get());
    RegisterDeviceResources(*resources, *device);
    RegisterMeshResources(*resources);
    device->init(true, 640, 480);
    gBankBenchResources = resources.get();
    SetTerrainResourceManager(resources.get());
    SetParticleResourceManager(resources.get());
    SetModelLoaders(BankBenchMesh, BankBenchTexture);
    {
        // The inner scope ends the factory's life while the resource manager and the device still
        // exist.
        enEffectsFactory factory;
        SetSceneEffectsFactory(&factory);
        size_t children = 0;
        std::vector<enTransform*> models;
        // Reserved once, and clear() keeps the capacity, so the timed push_back calls never
        // reallocate.
        models.reserve(static_cast<size_t>(count));
        for (auto _ : state) {
            for (long i = 0; i < count; ++i) models.push_back(factory.createEffect(81, nullptr, nullptr));
            // Counting and releasing the models is left out of the time. The child count restarts
            // in each pass, so the counter describes the last one.
            state.PauseTiming();
            children = 0;
            for (enTransform* model : models) {
                if (!model) continue;
                children += model->children.size();
                model->Release();
            }
            models.clear();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * count);
        // An average over the requested models: 3000 children on 1000 models give 3.0. A null
        // model adds no children but still counts in the divisor.
        state.counters["children_each"] = count ? static_cast<double>(children) / static_cast<double>(count) : 0.0;
        SetSceneEffectsFactory(nullptr);
    }
    // The links point at objects local to this function, so they are cleared before those objects
    // go.
    SetModelLoaders(nullptr, nullptr);
    SetParticleResourceManager(nullptr);
    SetTerrainResourceManager(nullptr);
    gBankBenchResources = nullptr;
    // Reset by hand to fix the order: the device was declared later and would otherwise be
    // destroyed first, while the manager it was registered with still stood.
    resources.reset();
    device.reset();
}
BENCHMARK(BM_UnitModels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
