#pragma once
// Shared by the geometry, sprite and beam tests: the terrain test fixture (null device, resource
// manager, fake view, factory and cameras) with a renderer whose draw lists the tests read, a
// fixed world frame step, and helpers that read the vertices of a mesh back.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/mesh/mesh_resources.h"
#include "core/mesh/static_mesh.h"
#include "core/render/renderer.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/effects/geometry/geometry_terrain.h"
#include "scene/effects/geometry/geometry_vertex.h"
#include "scene/tests/terrain/terrain_test_support.h"
#include "scene/world/world.h"

namespace geometrytest {

namespace gfx = plat::gfx;

inline float gGeometryFrameStep = 0.1f;
inline float GeometryFrameStep() {
    return gGeometryFrameStep;
}
inline bool GeometryNotPaused() {
    return false;
}

class GeometryTest : public terraintest::TerrainTest {
protected:
    GeometryTest() {
        renderer = std::make_unique<enRenderer>(*terraintest::TheNullEngine().device);
        gGeometryFrameStep = 0.1f;
        SetWorldFrameSources(GeometryFrameStep, GeometryNotPaused);
        SetGeometryTerrain(nullptr);
        SetGridHeightOffset(0.0f);
        setArrowsHeightAboveLand(150.0f);
        savedSettings_ = GetSettingsPath();
        settingsPath_ = dir.str() + "/settings.ini";
        SetSettingsPath(settingsPath_);
        ClearSettingsCache();
    }
    ~GeometryTest() override {
        SetSettingsPath(savedSettings_);
        ClearSettingsCache();
        SetGeometryTerrain(nullptr);
        SetWorldFrameSources(nullptr, nullptr);
        renderer.reset();
    }

    enResourceManager& resources() { return *terraintest::TheNullEngine().resources; }

    // Items listed in the draw list of a material, and in all lists.
    size_t Listed(int32_t material) const { return renderer->list(DrawListOfMaterial(material)).size(); }
    size_t ListedAll() const {
        size_t n = 0;
        for (int l = 0; l < kDrawListCount; ++l) n += renderer->list(l).size();
        return n;
    }

    // A mesh of n quads (48-byte vertices) from the resource manager, with the creator's reference.
    enStaticMesh* QuadMesh(int quads, float size = 10.0f) {
        std::vector<enGeometryVertex> v(static_cast<size_t>(quads) * 4);
        std::vector<uint16_t> idx;
        for (int q = 0; q < quads; ++q) {
            for (int c = 0; c < 4; ++c) {
                enGeometryVertex& x = v[static_cast<size_t>(q * 4 + c)];
                x.x = (c & 1 ? size : 0) + q * size;
                x.z = c & 2 ? size : 0;
                x.y = static_cast<float>(q);
            }
            for (int i : {1, 0, 2, 1, 2, 3}) idx.push_back(static_cast<uint16_t>(q * 4 + i));
        }
        enStaticMesh* mesh = nullptr;
        EXPECT_EQ(CreateStaticMeshResource(resources(), &mesh, 11, static_cast<int32_t>(v.size()), v.data(), 0,
                                           static_cast<int32_t>(idx.size()), idx.data()),
                  0);
        return mesh;
    }

    void SetSetting(const char* section, const char* key, int value) {
        SetSettingInt(section, key, value);
    }

    std::unique_ptr<enRenderer> renderer;

private:
    std::string savedSettings_;
    std::string settingsPath_;
};

// The vertices of a buffer of 48-byte vertices.
inline std::vector<enGeometryVertex> GeometryVertices(enVertexBuffer* buffer, size_t count = SIZE_MAX) {
    std::vector<enGeometryVertex> out;
    if (!buffer || !buffer->data || buffer->stride() != sizeof(enGeometryVertex)) return out;
    const size_t n = std::min<size_t>(count, buffer->vertexCount());
    out.resize(n);
    if (n) std::memcpy(out.data(), buffer->data.get(), n * sizeof(enGeometryVertex));
    return out;
}

inline std::vector<uint16_t> MeshIndices(enIndexBuffer* buffer) {
    std::vector<uint16_t> out;
    if (!buffer || !buffer->data) return out;
    out.resize(buffer->getIndexCount());
    if (!out.empty()) std::memcpy(out.data(), buffer->data.get(), out.size() * 2);
    return out;
}

}  // namespace geometrytest
