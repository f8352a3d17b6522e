// One frame of the sample battlefield at 1024 x 768 through the renderer and the battlefield view,
// with reflective water: on OpenGL (Mesa under SDL's offscreen driver) and on the null drawing
// device. Each case prints its frames per second ("fps"). The planet comes from the source tree's map description; the case's argument
// is the number of units asked for: they stand on the strait's coasts (the first eight, of both
// sides) and around them, when the game folder's models are found (QRV_GAME_DIR, else the game
// folder beside the working folder); "units" says how many were placed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/mesh/mesh_resources.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/gl_test_window.h"
#include "model/map_description.h"
#include "model/map_terrain_section.h"
#include "platform/gfx/gl_gfx_device.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/input/input_system.h"
#include "platform/sys/files.h"
#include "platform/window/main_window.h"
#include "scene/battlefield/battlefield_view.h"
#include "scene/terrain/terrain_links.h"

namespace {

namespace gfx = plat::gfx;

constexpr int32_t kFrameWidth = 1024;
constexpr int32_t kFrameHeight = 768;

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

class PlainHost : public enDeviceHost {
public:
    plat::MainWindow* window = nullptr;
    bool windowExists() override { return window && window->exists(); }
    void* nativeWindow() override { return window ? window->nativeHandle() : nullptr; }
    bool clientSize(uint32_t* w, uint32_t* h) override {
        if (!windowExists()) return false;
        *w = kFrameWidth;
        *h = kFrameHeight;
        return true;
    }
};

void RunFrames(benchmark::State& state, std::unique_ptr<gfx::System> system, PlainHost& host) {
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
        device->init(true, kFrameWidth, kFrameHeight);
        enVideoMode mode;
        mode.width = kFrameWidth;
        mode.height = kFrameHeight;
        mode.bitsPerPixel = 32;
        device->changeVideoMode(&mode);
        SetTerrainResourceManager(resources.get());
        enRenderer renderer(*device);
        renderer.restoreDeviceObjects();
        renderer.setShadowQuality(false, 0);
        renderer.waterShading = true;
        {
            enBattlefieldView view;
            if (!view.loadTerrain(section.data(), section.size())) {
                state.SkipWithError("sample planet's terrain refused");
            } else {
                const struct {
                    const char* mesh;
                    int32_t col, row, nation;
                } units[] = {{"unit_tank_h.rmd", 20, 14, 1},      {"unit_light_bot_h.rmd", 18, 16, 1},
                             {"unit_artillery_h.rmd", 20, 18, 1}, {"unit_battleship_h.rmd", 23, 13, 1},
                             {"unit_tank_a.rmd", 30, 14, 2},      {"unit_heavy_bot_a.rmd", 30, 12, 2},
                             {"unit_artillery_a.rmd", 32, 14, 2}, {"unit_mortar_a.rmd", 28, 10, 2}};
                const int32_t wanted = static_cast<int32_t>(state.range(0));
                int32_t uid = 1;
                int32_t placed = 0;
                for (const auto& u : units) {
                    if (placed < wanted) placed += view.placeUnit(u.mesh, u.col, u.row, u.nation, uid++) ? 1 : 0;
                }
                // Further units fill the hexes around the coasts, row by row, in turn of type.
                for (int32_t row = 8, i = 0; row <= 20 && placed < wanted; ++row) {
                    for (int32_t col = 16; col <= 34 && placed < wanted; col += 2, ++i) {
                        const auto& u = units[i % 8];
                        placed += view.placeUnit(u.mesh, col + (row & 1), row, u.nation, uid++) ? 1 : 0;
                    }
                }
                renderer.camera = &view.cameraSlot();
                SetRendererView(&view);
                device->setClearColorArgb(view.backgroundColor());
                view.cameraSlot().setViewport({0, 0, kFrameWidth, kFrameHeight, 0, 1}, enRenderer::kFieldOfView,
                                              enRenderer::kNearPlane, enRenderer::kFarPlane);
                view.aimAtHex(24, 14, 420.0f, 0.75f, 0.35f);
                view.frameStep = 1.0f / 60.0f;
                for (auto _ : state) renderer.drawFrame();
                state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
                state.counters["units"] = placed;
                SetRendererView(nullptr);
                renderer.camera = nullptr;
            }
        }
        SetTerrainResourceManager(nullptr);
    }
    resources.reset();
    device.reset();
}

void BM_BattlefieldFrameOpenGl(benchmark::State& state) {
    // The tests' offscreen window with a GL system kept on it: the driver stays loaded until the
    // process ends, as the leak checker needs when it scans at exit.
    plat::MainWindow* window = devtest::KeptOffscreenGlWindow(kFrameWidth, kFrameHeight);
    if (!window) {
        state.SkipWithError("no offscreen window");
        return;
    }
    std::string error;
    std::unique_ptr<gfx::System> system = gfx::CreateGlSystem(window->nativeHandle(), &error);
    if (!system) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    PlainHost host;
    host.window = window;
    RunFrames(state, std::move(system), host);
}
BENCHMARK(BM_BattlefieldFrameOpenGl)->Arg(8)->Arg(42)->Unit(benchmark::kMillisecond)->UseRealTime();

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
