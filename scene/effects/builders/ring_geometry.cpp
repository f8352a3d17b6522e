// Flat rings (the effects bank's ring templates: selection and range rings).
#include <cmath>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/mesh/static_mesh.h"
#include "scene/effects/builders/builder_mesh.h"
#include "scene/effects/builders/geometry_builders.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/effects/geometry/geometry_vertex.h"

namespace gfx = plat::gfx;

// Lays the ring in the effect's own space at y 0, around its origin. The colour goes into the
// vertices; the effect kind and material colours are left as they were.
void buildRingGeometry(enGeometryEffect& effect, float r, float w, float segmentLength, const char* textureName,
                       const gfx::ColorValue& colour) {
    effect.setGeometry(nullptr);
    constexpr float kTwoPi = 6.2831855f;
    size_t n = 0;
    if (segmentLength > 0.0f && r > 0.0f) {
        const float segments = std::floor(kTwoPi * r / segmentLength);
        // The limit is applied before the cast, because converting a float too large for size_t is
        // undefined.
        n = segments >= static_cast<float>(kMaxBuilderQuads) ? kMaxBuilderQuads : static_cast<size_t>(segments);
        if (segments > static_cast<float>(kMaxBuilderQuads))
            LogError("buildRingGeometry: %g segments, only %zu made", static_cast<double>(segments), n);
    }
    // The angle is derived from the whole segment count, not from segmentLength, so the ring
    // closes exactly. Radius 10 and length 5 give floor(12.57) = 12 segments of 30 degrees, each
    // about 5.24 long on the inner circle. The test avoids a division by zero for an empty ring.
    const float step = n > 0 ? kTwoPi / static_cast<float>(n) : 0.0f;
    const float outer = r + w;
    std::vector<enGeometryVertex> vertices(4 * n);
    std::vector<uint16_t> indices;
    indices.reserve(6 * n);
    for (size_t k = 0; k < n; ++k) {
        const float a0 = static_cast<float>(k) * step, a1 = static_cast<float>(k + 1) * step;
        // Rows are radius, angle, u and v. Neighbouring segments don't share vertices, because v
        // restarts at 0 in each one and the texture therefore repeats per segment.
        const float place[4][4] = {{r, a0, 0, 0}, {outer, a0, 1, 0}, {outer, a1, 1, 1}, {r, a1, 0, 1}};
        for (int c = 0; c < 4; ++c) {
            enGeometryVertex& v = vertices[4 * k + static_cast<size_t>(c)];
            v.x = place[c][0] * std::cos(place[c][1]);
            v.y = 0.0f;
            v.z = place[c][0] * std::sin(place[c][1]);
            v.r = colour.r, v.g = colour.g, v.b = colour.b, v.a = colour.a;
            v.nx = 0, v.ny = 1, v.nz = 0;
            v.u = place[c][2], v.v = place[c][3];
        }
        const auto q = static_cast<uint16_t>(4 * k);
        for (uint16_t i : {0, 2, 1, 0, 3, 2}) indices.push_back(static_cast<uint16_t>(q + i));
    }
    enStaticMesh* made =
        MakeGeometryMesh(kGeometryVertexFormat, static_cast<int32_t>(vertices.size()), vertices.data(),
                         static_cast<int32_t>(indices.size()), indices.data(), kColouredVertexKind, textureName);
    if (made) {
        effect.setGeometry(made);
        made->Release();
    }
}
