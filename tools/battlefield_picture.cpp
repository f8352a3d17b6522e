// Draws the sample battlefield as the renderer draws it: the planet's terrain with its water read
// from the map file, the territory borders in the colours of the sides (Osterlin, as in the sample
// scenarios, and the countries east of the strait with the second side, the rest of the west
// continent with the first), the surf along the shores, units
// of both sides, the camera aimed at a hex, one frame (1024 x 768 unless told) through the OpenGL
// device in an offscreen window, written as a PNG file:
//
//   battlefield_picture [--plain-water] [--shadows] [--no-surf] [--no-borders] [--close]
//                       [--size WIDTHxHEIGHT] OUT.png [MAP [COLUMN ROW]]
//
// --plain-water draws the water without its reflection (as with Graphix "WaterShading" 0);
// --shadows gives every unit its shadow model from the effects bank, cast onto the terrain at the
// HIGH preset's shadow level;
// --no-surf and --no-borders leave the surf or the territory borders out, to tell which of them
// a line on the coast is; --close aims from near by, to look at a shore;
// --size draws at another screen size (1280x1024: the larger screens' field of view). A window
// is never larger than the desktop, and SDL's offscreen desktop is 1024 x 768: larger pictures
// need a display of that size (SDL_VIDEODRIVER=x11 under xvfb-run -s "-screen 0 1280x1024x24").
// Run from the game folder (maps/ and data/ below it). The map defaults to "sample_planet.map" and
// the hex to the strait between the two continents. 1 when the picture cannot be drawn.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/null_device_host.h"
#include "core/gfx/device_resources.h"
#include "core/mesh/mesh_resources.h"
#include "core/render/renderer.h"
#include "effects/effects_factory.h"
#include "model/maps/map_file.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/input/input_system.h"
#include "platform/window/main_window.h"
#include "scene/battlefield/battlefield_marks.h"
#include "scene/battlefield/battlefield_view.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_slot.h"
#include "scene/links/effects_factory_link.h"
#include "scene/models/mesh_instance.h"
#include "scene/terrain/terrain_links.h"
#include "tools/png_file.h"

namespace {

namespace gfx = plat::gfx;

// --close aims from this far (in place of 420): a hex or two of shore fill the screen.
constexpr float kCloseDistance = 150.0f;
constexpr int32_t kDefaultWidth = 1024;
constexpr int32_t kDefaultHeight = 768;
// Sizes the device and the readback take.
constexpr int32_t kMinSide = 64;
constexpr int32_t kMaxSide = 4096;
// The sample planet's countries: 1 to 6 on the west continent (2 is Osterlin), 7 to 11 on the east
// one, and the island state 12, left neutral.
constexpr int32_t kSampleSides[] = {0, 1, 2, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0};

class PictureHost : public enNullDeviceHost {
public:
    plat::MainWindow* window = nullptr;
    bool windowExists() override { return window && window->exists(); }
    void* nativeWindow() override { return window ? window->nativeHandle() : nullptr; }
    bool clientSize(uint32_t* w, uint32_t* h) override {
        if (!windowExists()) return false;
        *w = static_cast<uint32_t>(window->mode().width);
        *h = static_cast<uint32_t>(window->mode().height);
        return true;
    }
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "battlefield_picture: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool plainWater = false;
    bool shadows = false;
    bool withSurf = true, withBorders = true;
    float distance = 420.0f;
    int32_t width = kDefaultWidth;
    int32_t height = kDefaultHeight;
    while (argc > 1 && std::string(argv[1]).rfind("--", 0) == 0) {
        const std::string option = argv[1];
        if (option == "--plain-water") {
            plainWater = true;
        } else if (option == "--shadows") {
            shadows = true;
        } else if (option == "--no-surf") {
            withSurf = false;
        } else if (option == "--no-borders") {
            withBorders = false;
        } else if (option == "--close") {
            distance = kCloseDistance;
        } else if (option == "--size" && argc > 2) {
            int w = 0, h = 0;
            char end = 0;
            if (std::sscanf(argv[2], "%dx%d%c", &w, &h, &end) != 2 || w < kMinSide || h < kMinSide ||
                w > kMaxSide || h > kMaxSide)
                return Fail(std::string("not a size: ") + argv[2]);
            width = w;
            height = h;
            --argc;
            ++argv;
        } else {
            break;
        }
        --argc;
        ++argv;
    }
    if (argc != 2 && argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s [--plain-water] [--shadows] [--no-surf] [--no-borders] [--close] [--size WIDTHxHEIGHT] OUT.png [MAP [COLUMN ROW]]\n",
                     argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const std::string mapName = argc >= 3 ? argv[2] : "sample_planet.map";
    const int32_t col = argc == 5 ? std::atoi(argv[3]) : 24;
    const int32_t row = argc == 5 ? std::atoi(argv[4]) : 14;

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    static plat::InputSystem input;
    std::unique_ptr<plat::MainWindow> window = plat::CreateSdlMainWindow(input);
    if (!window || !window->create("battlefield", plat::WindowMode{false, width, height, 0}))
        return Fail("no window");
    std::string error;
    std::unique_ptr<gfx::System> system = gfx::CreateGlSystem(window->nativeHandle(), &error);
    if (!system) return Fail("no OpenGL: " + error);

    std::unique_ptr<enFileSystemManager> files = CreateGameFileSystem("data");
    auto resources = std::make_unique<enResourceManager>(*files);
    PictureHost host;
    host.window = window.get();
    auto device = std::make_unique<enDevice>(std::move(system), &host, resources.get());
    int result = 0;
    {
        RegisterDeviceResources(*resources, *device);
        RegisterMeshResources(*resources);
        device->init(true, width, height);
        enVideoMode mode;
        mode.width = width;
        mode.height = height;
        mode.bitsPerPixel = 32;
        if (device->changeVideoMode(&mode) < 0)
            return Fail("no " + std::to_string(width) + " x " + std::to_string(height) + " mode");
        SetTerrainResourceManager(resources.get());
        SetWaterShadingLevel(plainWater ? 0 : 1);

        enRenderer renderer(*device);
        renderer.screenWidth = width;
        renderer.screenHeight = height;
        renderer.restoreDeviceObjects();
        // The HIGH preset's shadow level.
        constexpr int32_t kShadowLevel = 1;
        renderer.setShadowQuality(shadows, kShadowLevel);
        enEffectsFactory bank;
        SetSceneEffectsFactory(&bank);
        renderer.waterShading = !plainWater;
        {
            enBattlefieldView view;
            if (!view.loadMapFile(mapName)) return Fail("map " + mapName + " not loaded");
            renderer.camera = &view.cameraSlot();
            SetRendererView(&view);
            device->setClearColorArgb(view.backgroundColor());
            const int32_t borders = withBorders ? view.showTerritoryBorders(std::vector<int32_t>(
                                                      std::begin(kSampleSides), std::end(kSampleSides)))
                                                : 0;
            const int32_t surf = withSurf ? view.showSurf(RandomSurfStart()) : 0;
            // Units of both sides on the coasts of the strait, in the skin slot the game's units
            // wear (the two rosters' first textures tell the sides apart).
            // Each with the bank's kind of its shadow model.
            struct Placed {
                const char* mesh;
                int32_t col, row, nation;
                int32_t shadowKind;
            };
            const Placed units[] = {
                {"unit_tank_h.rmd", 20, 14, 1, 332},      {"unit_light_bot_h.rmd", 18, 16, 1, 338},
                {"unit_artillery_h.rmd", 20, 18, 1, 336}, {"unit_tank_a.rmd", 30, 14, 1, 347},
                {"unit_heavy_bot_a.rmd", 30, 12, 1, 348}, {"unit_battleship_h.rmd", 23, 13, 1, 342}};
            int32_t uid = 1;
            for (const Placed& u : units) {
                enMeshInstance* unit = view.placeUnit(u.mesh, u.col, u.row, u.nation, uid++);
                if (!unit) {
                    std::fprintf(stderr, "battlefield_picture: %s not placed\n", u.mesh);
                } else if (shadows) {
                    // The unit's child list holds its shadow.
                    if (enTransform* shadow = bank.createEffect(u.shadowKind, unit, nullptr)) shadow->Release();
                }
            }
            view.cameraSlot().setViewport(
                {0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0, 1},
                enRenderer::kFieldOfView, enRenderer::kNearPlane, enRenderer::kFarPlane);
            view.aimAtHex(col, row, distance, 0.75f, 0.35f);
            renderer.drawFrame();

            std::shared_ptr<gfx::Surface> back, copy;
            if (device->getBackBuffer(&back) < 0 ||
                device->d3dDevice()->createImageSurface(width, height, gfx::kFmtA8R8G8B8, &copy) < 0 ||
                device->d3dDevice()->copyRects(*back, {}, *copy, {}) < 0) {
                result = Fail("no read-back");
            } else {
                gfx::LockedRect locked;
                copy->lockRect(&locked, nullptr, 0);
                if (!WritePng(out, locked.bits, width, height, static_cast<uint32_t>(locked.pitch)))
                    result = Fail("cannot write " + out);
                copy->unlockRect();
            }
            std::printf(
                "battlefield: hex %d, %d, %d border(s), %d surf strip(s), %u reflection pass(es), "
                "written to %s\n",
                col, row, borders, surf, renderer.reflectionPasses, out.c_str());
            SetRendererView(nullptr);
            renderer.camera = nullptr;
        }
        SetSceneEffectsFactory(nullptr);
        SetTerrainResourceManager(nullptr);
    }
    resources.reset();
    device.reset();
    return result;
}
