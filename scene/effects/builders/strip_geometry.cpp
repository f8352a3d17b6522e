// Strips and outlines along polylines: surf along the shores and territory borders.
#include <cmath>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/mesh/static_mesh.h"
#include "scene/curves/field_selectors.h"
#include "scene/curves/interpolator.h"
#include "scene/effects/builders/builder_mesh.h"
#include "scene/effects/builders/geometry_builders.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/effects/geometry/geometry_terrain.h"
#include "scene/effects/geometry/geometry_vertex.h"

namespace gfx = plat::gfx;

// Turns the direction a quarter turn in the xz plane: (3, 0, 4) has length 5 and gives (-0.8, 0,
// 0.6). The length includes y, so a sloping direction gives a side vector shorter than 1, and the
// strip narrows there. The negated test also turns a NaN length into the zero vector.
gfx::Vec3 BuilderSideVector(const gfx::Vec3& direction) {
    const float l = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (!(l > 0.0f)) return {0, 0, 0};
    return {-direction.z / l, 0.0f, direction.x / l};
}

namespace {

// The inner and outer edge points of one polyline point.
struct StripEdge {
    // side is kept beside the two points because buildStripGeometry writes it into its vertices.
    gfx::Vec3 inner, outer, side;
};

// Both offsets run along the side vector, width starting from the inner edge. With side (0, 0, 1),
// innerOffset 1 and width 3, a point at z 20 gets its edges at z 21 and 24. A zero side vector
// puts both edges on the point itself.
StripEdge StripEdgeAt(const gfx::Vec3& p, const gfx::Vec3& direction, const enStripGeometryRecord& record) {
    StripEdge e;
    e.side = BuilderSideVector(direction);
    e.inner = {p.x + record.innerOffset * e.side.x, p.y, p.z + record.innerOffset * e.side.z};
    e.outer = {e.inner.x + record.width * e.side.x, p.y, e.inner.z + record.width * e.side.z};
    // Heights come last because the terrain is sampled at each edge's finished x and z.
    for (gfx::Vec3* q : {&e.inner, &e.outer})
        q->y = (record.terrainFlag ? GeometrySurfaceHeight(q->x, q->z) : p.y) + record.heightOffset;
    return e;
}

gfx::Vec3 StripNormalised(const gfx::Vec3& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0.0f ? gfx::Vec3{v.x / l, v.y / l, v.z / l} : gfx::Vec3{0, 0, 0};
}

// The edges of every polyline point; outline = directions from the neighbours on both sides.
std::vector<std::vector<StripEdge>> StripEdges(const enStripGeometryRecord& record, bool outline) {
    std::vector<std::vector<StripEdge>> all;
    for (const auto& line : record.polylines) {
        std::vector<StripEdge> edges;
        const size_t m = line.size();
        for (size_t k = 0; k < m; ++k) {
            gfx::Vec3 d{0, 0, 0};
            if (outline) {
                // At the ends the missing neighbour is replaced by the point itself, which leaves
                // a one-sided direction. A line of a single point gets a zero direction.
                const gfx::Vec3& prev = line[k > 0 ? k - 1 : k];
                const gfx::Vec3& next = line[k + 1 < m ? k + 1 : k];
                d = {prev.x - next.x, prev.y - next.y, prev.z - next.z};
            } else if (k + 1 < m) {
                // The last point has no following point: its side vector stays zero.
                d = {line[k].x - line[k + 1].x, line[k].y - line[k + 1].y, line[k].z - line[k + 1].z};
            }
            // For a strip, the zero direction of the last point makes its edges coincide, so the
            // last quad tapers to that point.
            edges.push_back(StripEdgeAt(line[k], d, record));
        }
        all.push_back(std::move(edges));
    }
    return all;
}

// Expects four vertices per quad in the order inner, outer, next inner, next outer. Quad 1 gives
// 5, 4, 6 and 5, 6, 7. The quad number must stay below kMaxBuilderQuads, or the 16-bit cast wraps.
void StripQuadIndices(std::vector<uint16_t>& indices, size_t quad) {
    const auto q = static_cast<uint16_t>(quad * 4);
    for (uint16_t i : {1, 0, 2, 1, 2, 3}) indices.push_back(static_cast<uint16_t>(q + i));
}

// u is 1 on the inner edge and 0 on the outer; v goes from 0 to 1 within each segment.
const float kStripUv[4][2] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};

// The keys are time and value pairs for the field the selector names; phase is where on the curve
// the effect starts.
void AttachStripCurve(enGeometryEffect& effect, int32_t selector, std::vector<enInterpolatorKey> keys,
                      float phase) {
    enInterpolator curve;
    curve.setup(1, 1, 1.0f, 1e6f, static_cast<int32_t>(keys.size()), keys.data(), 0.0f);
    effect.attachInterpolator(curve, selector, phase);
}

}  // namespace

// Builds the quads from StripEdges, then sets kind, colours, curves and layer whether or not a
// mesh was made. An existing geometry is replaced only when the new mesh exists.
void buildStripGeometry(enGeometryEffect& effect, const enStripGeometryRecord& record) {
    const auto edges = StripEdges(record, false);
    std::vector<enStripVertex> vertices;
    std::vector<uint16_t> indices;
    size_t quads = 0;
    bool cut = false;
    for (size_t l = 0; l < edges.size(); ++l) {
        const auto& line = record.polylines[l];
        for (const gfx::Vec3& p : line) effect.firstPoints.push_back(p);
        for (size_t k = 0; k + 1 < edges[l].size(); ++k) {
            // The break leaves only the inner loop, so the points of later polylines still reach
            // firstPoints while their segments are dropped.
            if (quads >= kMaxBuilderQuads) {
                cut = true;
                break;
            }
            const StripEdge& a = edges[l][k];
            const StripEdge& b = edges[l][k + 1];
            // The tangent follows the inner edge and points away from the quad at both ends. With
            // inner points at x 0 and x 4, the first two vertices get (-1, 0, 0) and the last two
            // (1, 0, 0). Coinciding inner points give zero tangents.
            const gfx::Vec3 ta = StripNormalised({a.inner.x - b.inner.x, a.inner.y - b.inner.y, a.inner.z - b.inner.z});
            const gfx::Vec3 tb = {-ta.x, -ta.y, -ta.z};
            const gfx::Vec3* positions[4] = {&a.inner, &a.outer, &b.inner, &b.outer};
            for (int c = 0; c < 4; ++c) {
                enStripVertex v;
                v.base.x = positions[c]->x, v.base.y = positions[c]->y, v.base.z = positions[c]->z;
                // The normal slot carries the side vector of the segment's first point, for all
                // four corners, instead of a surface normal.
                v.base.nx = a.side.x, v.base.ny = a.side.y, v.base.nz = a.side.z;
                v.base.u = kStripUv[c][0], v.base.v = kStripUv[c][1];
                // Odd corners are the outer ones, so edge is 0 on the inner edge and 1 on the
                // outer.
                v.edge = (c & 1) ? 1.0f : 0.0f;
                const gfx::Vec3& t = c < 2 ? ta : tb;
                v.tx = t.x, v.ty = t.y, v.tz = t.z;
                vertices.push_back(v);
            }
            StripQuadIndices(indices, quads++);
        }
    }
    if (cut) LogError("buildStripGeometry: more than %zu segments, the rest left out", kMaxBuilderQuads);
    enStaticMesh* made = MakeGeometryMesh(kStripVertexFormat, static_cast<int32_t>(vertices.size()),
                                          vertices.data(), static_cast<int32_t>(indices.size()), indices.data(),
                                          enGeometryEffect::kVertexKindSurf, record.textureName.c_str());
    effect.effectKind = kKindStripGeometry;
    if (made) {
        effect.setGeometry(made);
        made->Release();
    }
    gfx::Material material;
    initMaterial(material, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f);
    // The alphas are set after initMaterial, which is given only the colour components.
    material.ambient.a = 0.0f;
    material.emissive.a = 0.3f;
    effect.setMaterialColors(material);
    // All four curves end at time 11 and start from the same phase, which keeps them in step.
    // Parameters 1 and 2 end on values other than their first, but the emissive alpha keys are 0
    // at time 0 and from 6.5 to 11, so that jump falls where the alpha is 0.
    AttachStripCurve(effect, kFieldShaderParameter1,
                     {{0, -36}, {2, -24}, {4, -20}, {5, -18}, {6.5f, -16}, {11, -16}}, record.phase);
    AttachStripCurve(effect, kFieldShaderParameter2, {{0, 5}, {2, 5}, {5, 18}, {5.2f, 18}, {6.5f, 10}, {11, 10}},
                     record.phase);
    AttachStripCurve(effect, kFieldShaderParameter3, {{0, 10}, {1.5f, 11}, {6.5f, 11}, {11, 11}}, record.phase);
    AttachStripCurve(effect, kFieldEmissiveAlpha, {{0, 0}, {4, 0.2f}, {5.5f, 0.2f}, {6.5f, 0}, {11, 0}},
                     record.phase);
    effect.setWorldLayer(2);
}

// Differs from buildStripGeometry in taking each side vector from both neighbours and in storing
// plain coloured vertices with an upward normal. It leaves firstPoints alone, attaches no curves
// and does not use the record's phase.
void buildOutlineGeometry(enGeometryEffect& effect, const enStripGeometryRecord& record) {
    const auto edges = StripEdges(record, true);
    std::vector<enGeometryVertex> vertices;
    std::vector<uint16_t> indices;
    size_t quads = 0;
    bool cut = false;
    for (const auto& line : edges) {
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            if (quads >= kMaxBuilderQuads) {
                cut = true;
                break;
            }
            // Quad k ends on the same edge points where quad k + 1 begins, so the outline has no
            // gaps at bends.
            const gfx::Vec3* positions[4] = {&line[k].inner, &line[k].outer, &line[k + 1].inner,
                                             &line[k + 1].outer};
            for (int c = 0; c < 4; ++c) {
                enGeometryVertex v;
                v.x = positions[c]->x, v.y = positions[c]->y, v.z = positions[c]->z;
                // Vertices start grey with alpha 0; their colours come later, through
                // setSideColors.
                v.r = v.g = v.b = 0.5f, v.a = 0.0f;
                v.nx = 0, v.ny = 1, v.nz = 0;
                v.u = kStripUv[c][0], v.v = kStripUv[c][1];
                vertices.push_back(v);
            }
            StripQuadIndices(indices, quads++);
        }
    }
    if (cut) LogError("buildOutlineGeometry: more than %zu segments, the rest left out", kMaxBuilderQuads);
    enStaticMesh* made = MakeGeometryMesh(kGeometryVertexFormat, static_cast<int32_t>(vertices.size()),
                                          vertices.data(), static_cast<int32_t>(indices.size()), indices.data(),
                                          kColouredVertexKind, record.textureName.c_str());
    effect.effectKind = kKindOutlineGeometry;
    if (made) {
        effect.setGeometry(made);
        // The effect has been given the mesh, so the creator's reference is dropped.
        made->Release();
    }
    gfx::Material material;
    initMaterial(material, 0, 0, 0, 0, 0, 0, 1, 1, 1);
    effect.setMaterialColors(material);
}
