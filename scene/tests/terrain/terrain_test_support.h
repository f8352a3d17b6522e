#pragma once
// Shared by the terrain and world tests: a drawing device and resource manager on the null
// drawing layer (made once per test process), the sample planet's description and terrain
// section as the map writer makes them, maps built in memory, and a scene test fixture that
// points the terrain at the null device.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "model/maps/map_description.h"
#include "model/maps/map_terrain_section.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"
#include "scene/terrain/height_field.h"
#include "scene/terrain/map.h"
#include "scene/terrain/terrain_links.h"
#include "scene/tests/scene_test_support.h"
#include "scene/world/world.h"

namespace terraintest {

struct NullEngine {
    std::unique_ptr<enFileSystemManager> files;
    std::unique_ptr<enResourceManager> resources;
    std::unique_ptr<enDevice> device;
};

inline NullEngine& TheNullEngine() {
    static NullEngine* engine = [] {
        auto* e = new NullEngine();
        const std::string root = (std::filesystem::temp_directory_path() / "qrv_terrain_null").string();
        std::filesystem::create_directories(root);
        e->files = std::make_unique<enFileSystemManager>(root + "/*.dat", root);
        e->resources = std::make_unique<enResourceManager>(*e->files);
        plat::gfx::NullSystemConfig config;
        config.adapters.push_back(plat::gfx::DefaultNullAdapter());
        e->device = std::make_unique<enDevice>(std::make_unique<plat::gfx::NullSystem>(config), nullptr,
                                               e->resources.get());
        RegisterDeviceResources(*e->resources, *e->device);
        e->device->init(true, 640, 480);
        return e;
    }();
    // The device global names the device made last; a test that made and dropped its own left it
    // empty, so every user of this engine names its device again.
    gDevice = engine->device.get();
    return *engine;
}

inline const XMapDescription& SamplePlanet() {
    static const XMapDescription map = [] {
        XMapDescription m;
        const auto bytes = plat::ReadWholeFile(qrvtest::SourcePath("content/maps/sample_planet.txt").string());
        std::string error;
        if (bytes) ParseMapDescription(std::string(bytes->begin(), bytes->end()), m, error);
        return m;
    }();
    return map;
}

inline const XTerrainSectionData& SampleSection() {
    static const XTerrainSectionData section = [] {
        XTerrainSectionData s;
        std::string error;
        BuildTerrainSection(SamplePlanet(), s, error);
        return s;
    }();
    return section;
}

// A height field blob.
inline std::vector<uint8_t> FieldBlob(uint16_t w, uint16_t d, const std::vector<float>& heights) {
    std::vector<uint8_t> blob = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(d),
                                 static_cast<uint8_t>(d >> 8)};
    for (float h : heights) {
        uint32_t bits = 0;
        std::memcpy(&bits, &h, 4);
        for (int i = 0; i < 4; ++i) blob.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    return blob;
}

// A scene test whose terrain makes its resources on the null device, with 8 texture stages.
class TerrainTest : public scenetest::SceneTest {
protected:
    TerrainTest() {
        NullEngine& e = TheNullEngine();
        SetTerrainResourceManager(e.resources.get());
        SetTerrainTextureStages(-1);
        SetTerrainProgressHook(RecordProgress);
        progress().clear();
    }
    ~TerrainTest() override {
        SetTerrainResourceManager(nullptr);
        SetTerrainProgressHook(nullptr);
        SetTerrainClock(nullptr);
        SetTerrainTextureStages(-1);
        TheNullEngine().resources->flush();
    }
    static std::vector<int32_t>& progress() {
        static std::vector<int32_t> values;
        return values;
    }
    static void RecordProgress(int32_t value) { progress().push_back(value); }

    // A map with hex spacing 62 and row spacing 35 over a flat or given field, without a file.
    static void MakeMap(enMap& map, uint32_t cols, uint32_t rows, int32_t grid, float water,
                        const std::vector<uint8_t>& field) {
        map.hexColumns = cols;
        map.hexRows = rows;
        map.hexSpacing = 62.0f;
        map.rowSpacing = 35.0f;
        map.waterLevel = water;
        map.resizePatchGrid(grid, grid);
        map.heightField = new enHMap();
        map.heightField->load(field.data(), field.size());
    }
};

}  // namespace terraintest
