// Rivers between two banks, laid on the terrain cell by cell.
#include <algorithm>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/mesh/static_mesh.h"
#include "scene/effects/builders/builder_mesh.h"
#include "scene/effects/builders/geometry_builders.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/effects/geometry/geometry_terrain_grid.h"
#include "scene/effects/geometry/geometry_vertex.h"

namespace gfx = plat::gfx;

// Checks both banks before it touches the effect, so a false return leaves the effect unchanged.
// True means the banks were accepted, not that a mesh was made: kind, colours and material number
// are set even when MakeGeometryMesh returns null.
bool buildRiverGeometry(enGeometryEffect& effect, const std::vector<gfx::Vec3>& first,
                        const std::vector<gfx::Vec3>& second, const char* textureName) {
    if (first.size() != second.size()) {
        LogError("buildRiverGeometry: banks of %zu and %zu points, no river", first.size(), second.size());
        return false;
    }
    if (first.size() < 2) {
        LogError("buildRiverGeometry: banks of %zu points, no river", first.size());
        return false;
    }
    // Segments lie between neighbouring points, so five points per bank give four segments, 16
    // vertices and 24 indices.
    size_t n = first.size() - 1;
    if (n > kMaxBuilderQuads) {
        LogError("buildRiverGeometry: %zu segments, the rest after %zu left out", n, kMaxBuilderQuads);
        n = kMaxBuilderQuads;
    }
    // The banks are appended to what the lists already hold, and in full, even when the segment
    // limit shortens the mesh.
    effect.firstPoints.insert(effect.firstPoints.end(), first.begin(), first.end());
    effect.secondPoints.insert(effect.secondPoints.end(), second.begin(), second.end());
    std::vector<enGeometryVertex> vertices(4 * n);
    std::vector<uint16_t> indices(6 * n);
    for (size_t k = 0; k < n; ++k) {
        enGeometryVertex corners[4];
        // Corners go across the river first and then along it: u runs from the first bank to the
        // second, v from point k to point k + 1. The texture thus repeats once per segment.
        const gfx::Vec3* points[4] = {&first[k], &second[k], &first[k + 1], &second[k + 1]};
        const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int c = 0; c < 4; ++c) {
            corners[c].x = points[c]->x, corners[c].y = points[c]->y, corners[c].z = points[c]->z;
            corners[c].u = uv[c][0], corners[c].v = uv[c][1];
        }
        // The 1, 1 cell count must match the room set aside per segment, four vertices and six
        // indices. The 4 * k argument is the segment's first vertex in the whole mesh.
        fillTerrainGrid(reinterpret_cast<const uint8_t*>(corners), reinterpret_cast<uint8_t*>(&vertices[4 * k]),
                        kGeometryVertexFormat, &indices[6 * k], static_cast<int32_t>(4 * k), 1, 1);
        // Normals and colours are written after the grid call because the corners passed to it
        // have only position and texture coordinates filled in.
        for (size_t i = 4 * k; i < 4 * k + 4; ++i) {
            vertices[i].nx = 0, vertices[i].ny = 1, vertices[i].nz = 0;
            vertices[i].r = vertices[i].g = vertices[i].b = 0.5f;
            vertices[i].a = 1.0f;
        }
    }
    // Fade out over the last eight vertices, then in over the first eight (which wins where they
    // meet); a short river ramps only the vertices it has.
    const size_t ramp = std::min<size_t>(8, vertices.size());
    for (size_t i = 0; i < ramp; ++i) vertices[vertices.size() - ramp + i].a = 1.0f - 0.5f * static_cast<float>(i);
    for (size_t i = 0; i < ramp; ++i) vertices[i].a = 0.5f * static_cast<float>(i);

    enStaticMesh* made = MakeGeometryMesh(kGeometryVertexFormat, static_cast<int32_t>(vertices.size()),
                                          vertices.data(), static_cast<int32_t>(indices.size()), indices.data(),
                                          kColouredVertexKind, textureName);
    effect.effectKind = kKindRiverGeometry;
    if (made) {
        // The number is put on the mesh here and on the effect below, where it is set with or
        // without a mesh.
        made->material = kRiverMaterial;
        effect.setGeometry(made);
        made->Release();
    }
    gfx::Material material;
    initMaterial(material, 0, 0, 0, 0, 0, 0, 1, 1, 1);
    effect.setMaterialColors(material);
    effect.setMaterial(kRiverMaterial);
    return true;
}
