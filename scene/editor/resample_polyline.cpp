/*
 * Turns marker positions into evenly spaced or smoothed point lists. DoubledEnds repeats the first
 * and last marker for both samplers: resamplePolyline starts at the second point and ignores the
 * last, and SampleRiverBank needs a neighbour on each side of every Catmull-Rom piece.
 */
#include "scene/editor/resample_polyline.h"

#include <cmath>

namespace gfx = plat::gfx;

namespace {

constexpr float kResampleTolerance = 0.1f;
// The bisection halves a hundredth of a segment: this many halvings reach any float's precision.
constexpr int kResampleBisections = 64;

float ResampleDistance(const gfx::Vec3& a, const gfx::Vec3& b) {
    const gfx::Vec3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

std::vector<gfx::Vec3> DoubledEnds(const std::vector<gfx::Vec3>& markers) {
    std::vector<gfx::Vec3> points;
    if (markers.empty()) return points;
    points.push_back(markers.front());
    points.insert(points.end(), markers.begin(), markers.end());
    points.push_back(markers.back());
    return points;
}

std::vector<gfx::Vec3> resamplePolyline(const std::vector<gfx::Vec3>& points, float step) {
    std::vector<gfx::Vec3> out;
    if (points.size() < 2) return out;
    const size_t used = points.size() - 1;  // the last point is dropped
    out.push_back(points[1]);
    if (!(step > 0.0f)) return out;
    for (size_t segment = 0; segment + 1 < used; ++segment) {
        const gfx::Vec3 a = points[segment], b = points[segment + 1];
        auto at = [&](float s) { return a + (b - a) * s; };
        float lastParameter = 0.0f;  // of the last output on this segment, 0 on a new one
        for (int i = 1; i <= 100; ++i) {
            const float s = i == 100 ? 1.0f : static_cast<float>(i) * 0.01f;
            // Measured straight from the last output point, which may lie on an earlier segment,
            // so the spacing carries on round corners.
            if (ResampleDistance(out.back(), at(s)) < step) continue;
            const gfx::Vec3 from = out.back();
            // The wanted point lies between the last output and this sample. Halving stops once
            // the distance is within 0.1 of step, so 9.92 is accepted for 10.
            float lo = lastParameter, hi = s, mid = s;
            for (int k = 0; k < kResampleBisections; ++k) {
                mid = (lo + hi) * 0.5f;
                const float d = ResampleDistance(from, at(mid));
                if (std::fabs(d - step) <= kResampleTolerance) break;
                if (d < step) {
                    lo = mid;
                } else {
                    hi = mid;
                }
            }
            out.push_back(at(mid));
            lastParameter = mid;
        }
    }
    return out;
}

std::vector<gfx::Vec3> SampleRiverBank(const std::vector<gfx::Vec3>& markers) {
    std::vector<gfx::Vec3> out;
    if (markers.size() < 2) return out;
    const std::vector<gfx::Vec3> c = DoubledEnds(markers);
    for (size_t w = 0; w + 3 < c.size(); ++w) {
        for (float s : {0.0f, 0.25f, 0.5f, 0.75f})
            out.push_back(gfx::Vec3CatmullRom(c[w], c[w + 1], c[w + 2], c[w + 3], s));
        // Each piece stops at 0.75 because the next one starts at its end marker; only the last
        // adds that end. Three markers give 2 * 4 + 1 = 9 points.
        if (w + 4 == c.size()) out.push_back(gfx::Vec3CatmullRom(c[w], c[w + 1], c[w + 2], c[w + 3], 1.0f));
    }
    return out;
}
