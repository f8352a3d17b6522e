// Where hexes of a map show in the game's window (1024 x 768 unless --size gives another), for
// the tests that play the real window: the camera (its 16 numbers, as the game's debug line
// "camera still: ..." writes them) over the map's terrain, and each hex centre projected to the
// screen with the scene's own camera.
//
//   hex_pixel [--size WIDTHxHEIGHT] MAP "M0 M1 ... M15" COLUMN ROW [COLUMN ROW ...]
//
// Run from the game folder (maps/ below it). Prints one line "X Y" for each hex, or "off" when
// the hex is behind the camera or outside the window. 2 on wrong arguments, 1 when the map
// cannot be read.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/render/renderer.h"
#include "model/maps/map_file.h"
#include "platform/gfx/null_gfx_device.h"
#include "scene/battlefield/battlefield_view.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_slot.h"
#include "scene/terrain/terrain_links.h"

namespace {

int32_t gWidth = 1024;
int32_t gHeight = 768;

bool ReadCamera(const std::string& text, plat::gfx::Matrix* out) {
    std::istringstream in(text);
    float* f = out->data();
    for (int i = 0; i < 16; ++i)
        if (!(in >> f[i])) return false;
    std::string rest;
    return !(in >> rest);
}

bool ReadInt(const char* text, int32_t* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 10000) return false;
    *out = static_cast<int32_t>(value);
    return true;
}

// The hexes of the arguments from the fourth on, each as "X Y" or "off".
int PrintPixels(int argc, char** argv, const plat::gfx::Matrix& camera) {
    enBattlefieldView view;
    if (!view.loadMapFile(argv[1])) {
        std::fprintf(stderr, "hex_pixel: map %s not read\n", argv[1]);
        return 1;
    }
    view.cameraSlot().setViewport({0, 0, static_cast<uint32_t>(gWidth), static_cast<uint32_t>(gHeight), 0, 1},
                                  enRenderer::kFieldOfView, enRenderer::kNearPlane, enRenderer::kFarPlane);
    view.camera().setLocalMatrixUnclamped(camera);
    view.camera().update(0.0f);
    for (int i = 3; i + 1 < argc; i += 2) {
        int32_t col = 0, row = 0;
        if (!ReadInt(argv[i], &col) || !ReadInt(argv[i + 1], &row)) {
            std::fprintf(stderr, "hex_pixel: %s %s is no hex\n", argv[i], argv[i + 1]);
            return 2;
        }
        const plat::gfx::Vec3 p = view.pixelOf(view.hexCentre(col, row));
        const int32_t x = static_cast<int32_t>(p.x + 0.5f), y = static_cast<int32_t>(p.y + 0.5f);
        if (p.z <= 0.0f || p.z >= 1.0f || x < 0 || y < 0 || x >= gWidth || y >= gHeight)
            std::printf("off\n");
        else
            std::printf("%d %d\n", x, y);
    }
    return 0;
}

// "WIDTHxHEIGHT" of a window the game opens (at least 640 x 480).
bool ReadSize(const std::string& text) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    return ReadInt(w.c_str(), &gWidth) && ReadInt(h.c_str(), &gHeight) && gWidth >= 640 && gHeight >= 480;
}

}  // namespace

int main(int argc, char** argv) {
    const char* program = argv[0];
    if (argc > 2 && std::string(argv[1]) == "--size") {
        if (!ReadSize(argv[2])) {
            std::fprintf(stderr, "hex_pixel: %s is no window size\n", argv[2]);
            return 2;
        }
        argc -= 2;
        argv += 2;
    }
    plat::gfx::Matrix camera;
    if (argc < 5 || argc % 2 != 1 || !ReadCamera(argv[2], &camera)) {
        std::fprintf(stderr,
                     "usage: %s [--size WIDTHxHEIGHT] MAP \"M0 ... M15\" COLUMN ROW [COLUMN ROW ...]\n",
                     program);
        return 2;
    }
    SetMapsFolder("./maps/");
    // The terrain is read into buffers and textures of a device that draws nothing.
    std::unique_ptr<enFileSystemManager> files = CreateGameFileSystem("data");
    auto resources = std::make_unique<enResourceManager>(*files);
    plat::gfx::NullSystemConfig config;
    config.adapters.push_back(plat::gfx::DefaultNullAdapter());
    auto device =
        std::make_unique<enDevice>(std::make_unique<plat::gfx::NullSystem>(config), nullptr, resources.get());
    RegisterDeviceResources(*resources, *device);
    device->init(true, gWidth, gHeight);
    SetTerrainResourceManager(resources.get());
    const int result = PrintPixels(argc, argv, camera);
    SetTerrainResourceManager(nullptr);
    resources.reset();
    return result;
}
