// enGeometryEffect::buildFromPoints: square markers at coloured points (movement highlights,
// territory markers).
#include <algorithm>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/mesh/static_mesh.h"
#include "scene/effects/builders/builder_mesh.h"
#include "scene/effects/builders/geometry_builders.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/effects/geometry/geometry_terrain.h"
#include "scene/effects/geometry/geometry_vertex.h"

// Replaces the effect's geometry with one upright-normal quad per point, centred on the point in x
// and z. The old geometry goes first, so a failed mesh leaves the effect with none, yet the effect
// kind and material colours are still set.
void enGeometryEffect::buildFromPoints(const std::vector<ColouredPoint>& points, float size,
                                       const char* textureName, int32_t terrainFlag, float heightOffset) {
    setGeometry(nullptr);
    size_t count = points.size();
    if (count > kMaxBuilderQuads) {
        LogError("buildFromPoints: %zu points, only the first %zu are marked", count, kMaxBuilderQuads);
        count = kMaxBuilderQuads;
    }
    const float h = size / 2.0f;
    std::vector<enGeometryVertex> vertices(count * 4);
    std::vector<uint16_t> indices(count * 6);
    // Each row holds the x and z signs, then u and v. With size 2 and a point at x 10, z 20, h is
    // 1 and the corners are (9, 21), (9, 19), (11, 21) and (11, 19).
    static const float kCorner[4][4] = {
        {-1, 1, 0.05f, 0.05f}, {-1, -1, 0.05f, 0.95f}, {1, 1, 0.95f, 0.05f}, {1, -1, 0.95f, 0.95f}};
    for (size_t k = 0; k < count; ++k) {
        const ColouredPoint& p = points[k];
        for (int c = 0; c < 4; ++c) {
            enGeometryVertex& v = vertices[k * 4 + static_cast<size_t>(c)];
            v.x = p.x + kCorner[c][0] * h;
            v.z = p.z + kCorner[c][1] * h;
            // With terrainFlag set, the height is taken at each corner rather than at the point,
            // so the quad tilts with the ground and p.y is ignored.
            v.y = (terrainFlag ? GeometrySurfaceHeight(v.x, v.z) : p.y) + heightOffset;
            v.r = p.r, v.g = p.g, v.b = p.b, v.a = p.a;
            v.nx = 0, v.ny = 1, v.nz = 0;
            v.u = kCorner[c][2], v.v = kCorner[c][3];
        }
        // The cap on count keeps this in 16 bits: the last quad, k = 16383, starts at 65532 and
        // ends at 65535. For k = 1 the indices are 5, 4, 6 and 5, 6, 7.
        const auto q = static_cast<uint16_t>(k * 4);
        const uint16_t quad[6] = {static_cast<uint16_t>(q + 1), q, static_cast<uint16_t>(q + 2),
                                  static_cast<uint16_t>(q + 1), static_cast<uint16_t>(q + 2),
                                  static_cast<uint16_t>(q + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(k * 6));
    }
    enStaticMesh* made =
        MakeGeometryMesh(kGeometryVertexFormat, static_cast<int32_t>(vertices.size()), vertices.data(),
                         static_cast<int32_t>(indices.size()), indices.data(), kColouredVertexKind, textureName);
    effectKind = kKindPointMarkers;
    if (made) {
        setGeometry(made);
        // Drops the creator's reference from MakeGeometryMesh, once the effect has been given the
        // mesh.
        made->Release();
    }
    plat::gfx::Material material;
    initMaterial(material, 0, 0, 0, 0, 0, 0, 1, 1, 1);
    setMaterialColors(material);
}
