// One frame of the sample battlefield at 1024 x 768 through the renderer and the battlefield view,
// with reflective water: on OpenGL (Mesa under SDL's offscreen driver) and on the null drawing
// device. Each case prints its frames per second ("fps") and the device's draws of any kind per
// frame ("draws"), and the selections of a shadow target as the render target per frame
// ("shadow_targets"). The planet comes from the source tree's map description; the case's argument
// is the number of units asked for: they stand on the strait's coasts (the first eight, of both
// sides) and around them, when the game folder's models are found (QRV_GAME_DIR, else the game
// folder beside the working folder); "units" says how many were placed. At the presets that draw
// shadows (MEDIUM and HIGH) every unit carries its shadow model from the effects bank, drawn into the
// shadow texture of the terrain patch it stands on: what the shadow pass draws on a battlefield.
//
// BM_BattlefieldFragments counts what a frame shades instead of timing it: for a number of units,
// a window size and a quality preset (0 LOW, 1 MEDIUM, 2 HIGH: their shadows, water and
// textures), the samples that pass the depth and stencil tests per pass, by the device's sample
// counts, divided by the window's pixels: "fragments_per_pixel" and one "fpp_<pass>" for the
// reflection, terrain, water, units and interface passes, with the processor time of each pass
// ("cpu_ms_<pass>", bench/fragment_counters.h). It draws the same frames every run and writes its
// last one to fragments_PRESET_WxH.png.
//
// BM_BattlefieldPresetFrame times the 42 units' frame at each preset at 1024 x 768 and 1280 x 1024
// ("fps", "process_cpu_ms"), against the floor measured in the same case: the simplest frame GL
// draws at that size (plat::gfx::FloorFrame: one full-window textured quad with a GLSL program,
// waited for), its processor time a frame before and after the battlefield's frames
// ("floor_cpu_ms"), and the battlefield's frame as a multiple of it ("floor_ratio"). Both are
// every thread's processor time, so the ratio holds on a busy machine. Each case writes its last
// frame to battlefield_PRESET_WxH.png in the working folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "bench/fragment_counters.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/engine/quality_presets.h"
#include "core/gfx/device.h"
#include "core/gfx/null_device_host.h"
#include "core/gfx/device_resources.h"
#include "core/mesh/mesh_resources.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "effects/effects_factory.h"
#include "model/maps/map_description.h"
#include "model/maps/map_terrain_section.h"
#include "platform/gfx/gl/gl_floor_frame.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/input/input_system.h"
#include "platform/sys/clock.h"
#include "platform/sys/files.h"
#include "platform/window/main_window.h"
#include "scene/battlefield/battlefield_view.h"
#include "scene/links/effects_factory_link.h"
#include "scene/models/mesh_instance.h"
#include "scene/terrain/terrain_links.h"

namespace {

namespace gfx = plat::gfx;

constexpr int32_t kFrameWidth = 1024;
constexpr int32_t kFrameHeight = 768;
const long kWarmUpFrames = BenchSize(3, 0);

// What one case draws: the window's size and the settings of a quality preset that drawing reads.
struct FrameSetup {
    int32_t width = kFrameWidth;
    int32_t height = kFrameHeight;
    bool shadows = false;
    int32_t shadowsLevel = 0;
    bool waterShading = true;
    int32_t texturesResolution = 1;
    bool treesShadows = false;
    // Counting the fragments of each frame instead of timing it.
    bool countFragments = false;
    // Measuring the floor frame of the same size before and after the frames timed.
    bool measureFloor = false;
    // Where the last frame timed is written as a PNG (none: not written).
    std::string picture;
};

// The back buffer of the frame just drawn as a PNG, to look at what the figures were taken of.
bool WriteFramePicture(enDevice& device, int32_t width, int32_t height, const std::string& path) {
    std::shared_ptr<gfx::Surface> back, copy;
    if (device.getBackBuffer(&back) != 0 || !device.d3dDevice()) return false;
    if (device.d3dDevice()->createImageSurface(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                               gfx::kFmtA8R8G8B8, &copy) != 0 ||
        device.d3dDevice()->copyRects(*back, {}, *copy, {}) != 0)
        return false;
    gfx::LockedRect locked;
    if (copy->lockRect(&locked, nullptr, 0) != 0) return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(width)], locked.bits + y * locked.pitch,
                    static_cast<size_t>(width) * 4);
    copy->unlockRect();
    return qrvtest::WritePng(path, pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

// Frames of the floor measured each time, after a few that let the driver settle.
const long kFloorFrames = BenchSize(40, 2);
constexpr long kFloorWarmUpFrames = 3;

// Every thread's processor time a floor frame (0 when no floor frame can be drawn).
double FloorCpuMs(plat::gfx::FloorFrame* floor) {
    if (!floor) return 0.0;
    for (long i = 0; i < kFloorWarmUpFrames; ++i) floor->draw();
    const double before = plat::ProcessCpuMs();
    for (long i = 0; i < kFloorFrames; ++i) floor->draw();
    return (plat::ProcessCpuMs() - before) / static_cast<double>(kFloorFrames);
}

FrameSetup PresetSetup(int32_t width, int32_t height, int32_t preset) {
    enEngineSettings presets[3];
    BuildQualityPresets(presets, width, height, 60);
    const enEngineSettings& p = presets[preset < 0 || preset > 2 ? 1 : preset];
    FrameSetup setup;
    setup.width = width;
    setup.height = height;
    setup.shadows = p.drawShadows != 0;
    setup.shadowsLevel = p.shadowsLevel;
    setup.waterShading = p.waterShading != 0;
    setup.texturesResolution = p.texturesResolution;
    setup.treesShadows = p.treesShadows;
    return setup;
}

std::vector<uint8_t> BattlefieldSection() {
    std::vector<std::filesystem::path> roots;
    if (const char* root = std::getenv("QRV_SOURCE_DIR")) roots.emplace_back(root);
    for (auto p = std::filesystem::current_path(); !p.empty(); p = p.parent_path()) {
        roots.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (const auto& root : roots) {
        const auto bytes = plat::ReadWholeFile((root / "content/maps/sample_planet.txt").string());
        if (!bytes) continue;
        XMapDescription map;
        XTerrainSectionData section;
        std::string error;
        if (ParseMapDescription(std::string(bytes->begin(), bytes->end()), map, error) &&
            BuildTerrainSection(map, section, error))
            return SerializeTerrainSection(section);
    }
    return {};
}

// The game folder's data (models, textures, shader texts), or an empty folder of our own.
std::string BattlefieldData() {
    std::vector<std::filesystem::path> candidates;
    if (const char* game = std::getenv("QRV_GAME_DIR")) candidates.emplace_back(game);
    candidates.push_back(std::filesystem::current_path() / "game");
    candidates.push_back(std::filesystem::current_path().parent_path() / "game");
    for (const auto& c : candidates)
        if (std::filesystem::exists(c / "data" / "unit_tank_h.rmd")) return (c / "data").string();
    const auto own = std::filesystem::temp_directory_path() / "qrv_battlefield_bench";
    std::filesystem::create_directories(own);
    return own.string();
}

// The sample units: a model of the game folder, its hex, its side, and the effects bank's kind of
// its shadow model (drawn projected onto the terrain patch it stands on, at the presets with shadows).
struct SampleUnit {
    const char* mesh;
    int32_t col, row, nation;
    int32_t shadowKind;
};
constexpr SampleUnit kSampleUnits[] = {
    {"unit_tank_h.rmd", 20, 14, 1, 332},      {"unit_light_bot_h.rmd", 18, 16, 1, 338},
    {"unit_artillery_h.rmd", 20, 18, 1, 336}, {"unit_battleship_h.rmd", 23, 13, 1, 342},
    {"unit_tank_a.rmd", 30, 14, 2, 347},      {"unit_heavy_bot_a.rmd", 30, 12, 2, 348},
    {"unit_artillery_a.rmd", 32, 14, 2, 356}, {"unit_mortar_a.rmd", 28, 10, 2, 343}};

// One unit on its hex, with its shadow model from the bank when one is given.
bool PlaceUnit(enBattlefieldView& view, const SampleUnit& u, int32_t col, int32_t row, int32_t uid,
               enEffectsFactory* shadows) {
    enMeshInstance* unit = view.placeUnit(u.mesh, col, row, u.nation, uid);
    if (!unit) return false;
    if (shadows) {
        // The unit's child list holds the shadow.
        if (enTransform* shadow = shadows->createEffect(u.shadowKind, unit, nullptr)) shadow->Release();
    }
    return true;
}

// The units asked for: the first eight on the strait's coasts, the rest on the hexes around them,
// row by row, in turn of type. Answers how many stand.
int32_t PlaceUnits(enBattlefieldView& view, int32_t wanted, enEffectsFactory* shadows) {
    int32_t uid = 1;
    int32_t placed = 0;
    for (const SampleUnit& u : kSampleUnits)
        if (placed < wanted) placed += PlaceUnit(view, u, u.col, u.row, uid++, shadows) ? 1 : 0;
    for (int32_t row = 8, i = 0; row <= 20 && placed < wanted; ++row) {
        for (int32_t col = 16; col <= 34 && placed < wanted; col += 2, ++i) {
            const SampleUnit& u = kSampleUnits[i % 8];
            placed += PlaceUnit(view, u, col + (row & 1), row, uid++, shadows) ? 1 : 0;
        }
    }
    return placed;
}

class PlainHost : public enNullDeviceHost {
public:
    plat::MainWindow* window = nullptr;
    uint32_t width = kFrameWidth;
    uint32_t height = kFrameHeight;
    bool windowExists() override { return window && window->exists(); }
    void* nativeWindow() override { return window ? window->nativeHandle() : nullptr; }
    bool clientSize(uint32_t* w, uint32_t* h) override {
        if (!windowExists()) return false;
        *w = width;
        *h = height;
        return true;
    }
};

void RunFrames(benchmark::State& state, std::unique_ptr<gfx::System> system, PlainHost& host,
               const FrameSetup& setup = {}) {
    const int32_t frameWidth = setup.width, frameHeight = setup.height;
    host.width = static_cast<uint32_t>(frameWidth);
    host.height = static_cast<uint32_t>(frameHeight);
    const std::vector<uint8_t> section = BattlefieldSection();
    if (section.empty()) {
        state.SkipWithError("sample planet not found");
        return;
    }
    const std::string data = BattlefieldData();
    auto files = std::make_unique<enFileSystemManager>(data + "/*.dat", data);
    auto resources = std::make_unique<enResourceManager>(*files);
    auto device = std::make_unique<enDevice>(std::move(system), &host, resources.get());
    {
        RegisterDeviceResources(*resources, *device);
        RegisterMeshResources(*resources);
        device->init(true, frameWidth, frameHeight);
        enVideoMode mode;
        mode.width = frameWidth;
        mode.height = frameHeight;
        mode.bitsPerPixel = 32;
        mode.textureResolution = setup.texturesResolution;
        // A window never exceeds the desktop, which SDL's offscreen display makes 1024 x 768: a
        // larger back buffer is a full-screen mode's (nothing is shown either way).
        mode.fullScreen = frameWidth > kFrameWidth || frameHeight > kFrameHeight ? 1 : 0;
        device->changeVideoMode(&mode);
        SetTerrainResourceManager(resources.get());
        enRenderer renderer(*device);
        renderer.restoreDeviceObjects();
        renderer.setShadowQuality(setup.shadows, setup.shadowsLevel);
        renderer.waterShading = setup.waterShading;
        renderer.treesShadows = setup.treesShadows;
        // QRV_PATCH_SHADOW_BYTES sets the budget of kept patch shadows (0: each patch's shadow is
        // drawn as the patch is), to compare the two ways in one build.
        if (const char* budget = std::getenv("QRV_PATCH_SHADOW_BYTES"))
            renderer.patchShadowBudgetBytes = std::strtoull(budget, nullptr, 10);
        // QRV_KEEP_GROUND=0 draws the ground every frame instead of keeping it while it stays.
        if (const char* keep = std::getenv("QRV_KEEP_GROUND")) renderer.keepGround = std::strcmp(keep, "0") != 0;
        // The effects bank the units' shadow models come from, as the game's.
        enEffectsFactory bank;
        SetSceneEffectsFactory(&bank);
        {
            enBattlefieldView view;
            if (!view.loadTerrain(section.data(), section.size())) {
                state.SkipWithError("sample planet's terrain refused");
            } else {
                const int32_t placed =
                    PlaceUnits(view, static_cast<int32_t>(state.range(0)), setup.shadows ? &bank : nullptr);
                renderer.camera = &view.cameraSlot();
                SetRendererView(&view);
                device->setClearColorArgb(view.backgroundColor());
                view.cameraSlot().setViewport({0, 0, static_cast<uint32_t>(frameWidth),
                                               static_cast<uint32_t>(frameHeight), 0, 1},
                                              enRenderer::kFieldOfView, enRenderer::kNearPlane,
                                              enRenderer::kFarPlane);
                view.aimAtHex(24, 14, 420.0f, 0.75f, 0.35f);
                view.frameStep = 1.0f / 60.0f;
                // The first frames compile the driver's shaders (a software rasterizer compiles
                // each one to machine code on first use): not what a frame costs.
                for (long i = 0; i < kWarmUpFrames; ++i) renderer.drawFrame();
                if (setup.countFragments && !renderer.countFragments(true)) {
                    state.SkipWithError("the device cannot count fragments");
                    SetRendererView(nullptr);
                    renderer.camera = nullptr;
                    return;
                }
                std::unique_ptr<plat::gfx::FloorFrame> floor;
                double floorMs = 0.0;
                if (setup.measureFloor) {
                    std::string error;
                    floor = plat::gfx::OpenFloorFrame(frameWidth, frameHeight, true, &error);
                    if (!floor) state.SkipWithError(("no floor frame: " + error).c_str());
                    floorMs = FloorCpuMs(floor.get());
                }
                const uint64_t drawsBefore = device->drawsMade();
                const uint32_t shadowTargetsBefore = renderer.shadowTargetSelections;
                const double cpuBefore = plat::ProcessCpuMs();
                for (auto _ : state) renderer.drawFrame();
                if (!setup.picture.empty() &&
                    !WriteFramePicture(*device, frameWidth, frameHeight, setup.picture))
                    state.SkipWithError(("the frame could not be written to " + setup.picture).c_str());
                // Every thread's processor time: a software rasterizer shades on threads of its own.
                const double frameMs = (plat::ProcessCpuMs() - cpuBefore) /
                                       static_cast<double>(std::max<int64_t>(1, state.iterations()));
                state.counters["process_cpu_ms"] = frameMs;
                if (floor) {
                    floorMs = (floorMs + FloorCpuMs(floor.get())) / 2.0;
                    state.counters["floor_cpu_ms"] = floorMs;
                    state.counters["floor_ratio"] = floorMs > 0 ? frameMs / floorMs : 0.0;
                    state.counters["floor_w"] = floor->drawableWidth();
                    state.counters["floor_h"] = floor->drawableHeight();
                }
                if (setup.countFragments) {
                    qrvbench::ReportFragmentCounts(state, renderer.fragmentCounts(), frameWidth, frameHeight);
                    renderer.countFragments(false);
                }
                state.counters["draws"] = static_cast<double>(device->drawsMade() - drawsBefore) /
                                          static_cast<double>(std::max<int64_t>(1, state.iterations()));
                state.counters["shadow_targets"] =
                    static_cast<double>(renderer.shadowTargetSelections - shadowTargetsBefore) /
                    static_cast<double>(std::max<int64_t>(1, state.iterations()));
                state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
                state.counters["units"] = placed;
                SetRendererView(nullptr);
                renderer.camera = nullptr;
            }
        }
        SetSceneEffectsFactory(nullptr);
        SetTerrainResourceManager(nullptr);
    }
    resources.reset();
    device.reset();
}

// The tests' offscreen window with a GL system kept on it: the driver stays loaded until the
// process ends, as the leak checker needs when it scans at exit. Null (the case skipped, saying why)
// without a window or OpenGL.
std::unique_ptr<gfx::System> OpenGlOnOffscreenWindow(benchmark::State& state, PlainHost& host) {
    plat::MainWindow* window = devtest::KeptOffscreenGlWindow(kFrameWidth, kFrameHeight);
    if (!window) {
        state.SkipWithError("no offscreen window");
        return nullptr;
    }
    std::string error;
    std::unique_ptr<gfx::System> system = gfx::CreateGlSystem(window->nativeHandle(), &error);
    if (!system) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return nullptr;
    }
    host.window = window;
    return system;
}

void BM_BattlefieldFrameOpenGl(benchmark::State& state) {
    PlainHost host;
    std::unique_ptr<gfx::System> system = OpenGlOnOffscreenWindow(state, host);
    if (!system) return;
    RunFrames(state, std::move(system), host);
}
BENCHMARK(BM_BattlefieldFrameOpenGl)->Arg(8)->Arg(42)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BattlefieldFragments(benchmark::State& state) {
    PlainHost host;
    std::unique_ptr<gfx::System> system = OpenGlOnOffscreenWindow(state, host);
    if (!system) return;
    FrameSetup setup = PresetSetup(static_cast<int32_t>(state.range(1)), static_cast<int32_t>(state.range(2)),
                                   static_cast<int32_t>(state.range(3)));
    setup.countFragments = true;
    // A fixed number of frames: the same picture every run, to compare two builds' pictures.
    const int32_t preset = static_cast<int32_t>(state.range(3));
    setup.picture = std::string("fragments_") + (preset == 0 ? "LOW" : preset == 1 ? "MEDIUM" : "HIGH") + "_" +
                    std::to_string(setup.width) + "x" + std::to_string(setup.height) + ".png";
    RunFrames(state, std::move(system), host, setup);
}
// The sample battlefield with 42 units at both sizes and every preset; a frame's count is the
// same every time, so a few frames say it all. The smoke run counts one case.
void FragmentCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"units", "w", "h", "preset"});
    if (BenchSize(1, 0) == 0) {
        b->Args({8, 1024, 768, 1});
        return;
    }
    for (const auto& size : {std::pair{1024, 768}, std::pair{1280, 1024}})
        for (int preset = 0; preset < 3; ++preset) b->Args({42, size.first, size.second, preset});
}
BENCHMARK(BM_BattlefieldFragments)->Apply(FragmentCases)->Iterations(3)->Unit(benchmark::kMillisecond);

// The sample battlefield with 42 units at both sizes, timed at each preset: the frames a second it
// keeps there, which a first start's choice on a software rasteriser rests on, and its cost against
// the floor. The smoke run times one frame of one case.
void BM_BattlefieldPresetFrame(benchmark::State& state) {
    PlainHost host;
    std::unique_ptr<gfx::System> system = OpenGlOnOffscreenWindow(state, host);
    if (!system) return;
    FrameSetup setup = PresetSetup(static_cast<int32_t>(state.range(1)), static_cast<int32_t>(state.range(2)),
                                   static_cast<int32_t>(state.range(3)));
    setup.measureFloor = true;
    const int32_t preset = static_cast<int32_t>(state.range(3));
    setup.picture = std::string("battlefield_") + (preset == 0 ? "LOW" : preset == 1 ? "MEDIUM" : "HIGH") + "_" +
                    std::to_string(setup.width) + "x" + std::to_string(setup.height) + ".png";
    RunFrames(state, std::move(system), host, setup);
}
void PresetFrameCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"units", "w", "h", "preset"});
    if (BenchSize(1, 0) == 0) {
        b->Args({8, 1024, 768, 0});
        return;
    }
    for (const auto& size : {std::pair{1024, 768}, std::pair{1280, 1024}})
        for (int preset = 0; preset < 3; ++preset) b->Args({42, size.first, size.second, preset});
    // A frame may take a good part of a second there: enough frames for a steady figure.
    b->MinTime(5.0);
}
BENCHMARK(BM_BattlefieldPresetFrame)->Apply(PresetFrameCases)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BattlefieldFrameNullDevice(benchmark::State& state) {
    gfx::NullSystemConfig config;
    config.adapters.push_back(gfx::DefaultNullAdapter());
    // A record of every call would grow with every frame timed.
    config.recordCalls = false;
    PlainHost host;
    RunFrames(state, std::make_unique<gfx::NullSystem>(config), host);
}
BENCHMARK(BM_BattlefieldFrameNullDevice)->Arg(8)->Arg(42)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
