/*
 * Finds where a segment first meets a triangle list: each triangle's plane is cut first, then the
 * cut point is tested against the triangle's edges, and the hit closest to the start is kept.
 */
#include "core/mesh/segment_picking.h"

#include <cmath>

namespace gfx = plat::gfx;

bool IntersectSegmentTriangles(const std::vector<gfx::Vec3>& positions, const uint16_t* indices,
                               uint32_t indexCount, const gfx::Vec3& start, const gfx::Vec3& end,
                               gfx::Vec3* out) {
    if (!indices) return false;
    const gfx::Vec3 d = end - start;
    float nearest = 1e10f;
    bool found = false;
    gfx::Vec3 best;
    const size_t count = positions.size();
    // The 64-bit counter keeps i + 3 from wrapping near the top of indexCount's range. One or two
    // leftover indices are ignored, so 7 indices give two triangles.
    for (uint64_t i = 0; i + 3 <= indexCount; i += 3) {
        const uint16_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia >= count || ib >= count || ic >= count) continue;
        const gfx::Vec3& a = positions[ia];
        const gfx::Vec3 u = positions[ib] - a;
        const gfx::Vec3 v = positions[ic] - a;
        const gfx::Vec3 n = gfx::Vec3Cross(u, v);
        if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) continue;  // degenerate
        const float nd = gfx::Vec3Dot(n, d);
        if (std::fabs(nd) < 1e-8f) continue;  // parallel
        const float r = -gfx::Vec3Dot(n, start - a) / nd;
        // Written as a negated range so that a NaN is rejected too.
        if (!(r >= 0.0f && r <= 1.0f)) continue;
        const gfx::Vec3 hit = start + d * r;
        const gfx::Vec3 w = hit - a;
        const float uv = gfx::Vec3Dot(u, v), uu = gfx::Vec3Dot(u, u), vv = gfx::Vec3Dot(v, v);
        const float wu = gfx::Vec3Dot(w, u), wv = gfx::Vec3Dot(w, v);
        const float D = uv * uv - uu * vv;
        if (D == 0.0f) continue;
        // The hit equals a + s*u + t*v. With u = (1,0,0), v = (0,1,0) and w = (0.25,0.5,0), D is
        // -1, s is 0.25 and t is 0.5; their sum 0.75 lies inside.
        const float s = (uv * wv - vv * wu) / D;
        const float t = (uv * wu - uu * wv) / D;
        if (!(s >= 0.0f && s <= 1.0f && t >= 0.0f && s + t <= 1.0f)) continue;
        const float distance = gfx::Vec3Length(hit - start);
        if (distance < nearest) {
            nearest = distance;
            best = hit;
            found = true;
        }
    }
    if (found && out) *out = best;
    return found;
}
