#pragma once
// Shared by the mesh tests: a device on the null drawing device with a resource manager that
// knows the mesh and skin files, and geometry made in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/mesh/mesh_byte_reader.h"
#include "core/mesh/mesh_file_writer.h"
#include "core/mesh/mesh_resources.h"
#include "core/tests/gfx/device_test_support.h"

namespace meshtest {

namespace gfx = plat::gfx;

// Vertex format 0 (36 bytes, declaration D1): position, normal, coordinates, node register.
struct SkinVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    float node;
};
static_assert(sizeof(SkinVertex) == 36);

inline enMeshFileGeometry Geometry(const std::vector<SkinVertex>& vertices,
                                   const std::vector<uint16_t>& indices, bool withIndices = true) {
    enMeshFileGeometry g;
    g.vertexFormat = 0;
    g.vertexCount = static_cast<int32_t>(vertices.size());
    g.vertices.resize(vertices.size() * sizeof(SkinVertex));
    if (!vertices.empty()) std::memcpy(g.vertices.data(), vertices.data(), g.vertices.size());
    g.indices = indices;
    g.withIndices = withIndices;
    return g;
}

// A unit square in the z = 0 plane as two triangles sharing the edge (0,0)-(1,1).
inline enMeshFileGeometry Square(float z = 0.0f, float node = 0.0f) {
    return Geometry({{0, 0, z, 0, 0, -1, 0, 0, node},
                     {1, 0, z, 0, 0, -1, 1, 0, node},
                     {1, 1, z, 0, 0, -1, 1, 1, node},
                     {0, 1, z, 0, 0, -1, 0, 1, node}},
                    {0, 2, 1, 0, 3, 2});
}

class MeshTest : public devtest::DeviceTest {
protected:
    // After the data files are written: the file system indexes them when it is made.
    void Start() {
        MakeDevice(devtest::DefaultConfig(), true);
        RegisterMeshResources(*resources);
    }

    template <typename T>
    T* Load(const std::string& name, int32_t* result = nullptr) {
        enResource* r = nullptr;
        const int32_t code = resources->getResource(name, &r, 0, false);
        if (result) *result = code;
        if (code < 0 || !r) return nullptr;
        T* typed = dynamic_cast<T*>(r);
        if (!typed) r->Release();
        return typed;
    }
};

}  // namespace meshtest
