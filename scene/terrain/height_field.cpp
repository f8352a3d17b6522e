/*
 * Reads a grid of terrain heights from a byte blob and answers heights, normals and standing
 * frames at map fractions. Until load succeeds, the lookups see a flat field at height 0. height
 * and sampleNormal read the grid through sample, normal blends sampleNormal, and groundFrame can
 * take its up from normal. The normals also need xScale and zScale, which load leaves to the
 * caller.
 */
#include "scene/terrain/height_field.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sys/byte_order.h"

namespace gfx = plat::gfx;

int32_t enHMap::load(const uint8_t* blob, size_t size) {
    if (!blob || size < kHeaderBytes) return -1;
    const uint32_t w = plat::LoadLe16(blob);
    const uint32_t d = plat::LoadLe16(blob + 2);
    // Compared in 64 bits, because 65535 x 65535 samples need about 17 GB; surplus bytes at the
    // end are ignored.
    if (w == 0 || d == 0 || size < BlobBytes(w, d)) return -1;
    std::vector<float> values(static_cast<size_t>(w) * d);
    for (size_t i = 0; i < values.size(); ++i) {
        const uint32_t bits = plat::LoadLe32(blob + kHeaderBytes + 4 * i);
        std::memcpy(&values[i], &bits, 4);
    }
    heights.swap(values);
    width = static_cast<int32_t>(w);
    depth = static_cast<int32_t>(d);
    return 0;
}

float enHMap::sample(int32_t x, int32_t z) const {
    // Also keeps std::clamp from the invalid range 0..-1 that an unloaded field would give.
    if (heights.empty()) return 0.0f;
    x = std::clamp(x, 0, width - 1);
    z = std::clamp(z, 0, depth - 1);
    return heights[static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(width)];
}

namespace {

// Truncation towards zero that cannot overflow: far outside the grid any index clamps alike.
int32_t FieldTruncIndex(float f) {
    // A negated test, so that NaN lands here too and never reaches the cast.
    if (!(f > -1e9f)) return -1000000000;
    if (f > 1e9f) return 1000000000;
    return static_cast<int32_t>(f);
}

}  // namespace

float enHMap::height(float u, float v) const {
    const float fx = u * static_cast<float>(width);
    const float fz = v * static_cast<float>(depth);
    // With width 4, u = 0.625 gives fx 2.5, so samples 2 and 3 count half each; at u = 1 both
    // indexes clamp to 3.
    const int32_t x0 = FieldTruncIndex(fx);
    const int32_t z0 = FieldTruncIndex(fz);
    const float tx = fx - static_cast<float>(x0);
    const float tz = fz - static_cast<float>(z0);
    const float h00 = sample(x0, z0), h10 = sample(x0 + 1, z0);
    const float h01 = sample(x0, z0 + 1), h11 = sample(x0 + 1, z0 + 1);
    return ((1 - tx) * h00 + tx * h10) * (1 - tz) + ((1 - tx) * h01 + tx * h11) * tz;
}

gfx::Vec3 enHMap::sampleNormal(int32_t x, int32_t z) const {
    const float dx = sample(x + 10, z) - sample(x - 10, z);
    const float dz = sample(x, z + 10) - sample(x, z - 10);
    // Divided by 400 * xScale * zScale this is (-dx / (20 * xScale), 1, dz / (20 * zScale)); dz
    // keeps its sign because world z falls as the index grows.
    gfx::Vec3 n{-20.0f * zScale * dx, 400.0f * xScale * zScale, 20.0f * xScale * dz};
    return gfx::Vec3Normalize(n);
}

gfx::Vec3 enHMap::normal(float u, float v) const {
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return {0, 1, 0};
    const float fx = u * static_cast<float>(width);
    const float fz = v * static_cast<float>(depth);
    const int32_t x0 = FieldTruncIndex(fx);
    const int32_t z0 = FieldTruncIndex(fz);
    const float tx = fx - static_cast<float>(x0);
    const float tz = fz - static_cast<float>(z0);
    const gfx::Vec3 n = (sampleNormal(x0, z0) * (1 - tx) + sampleNormal(x0 + 1, z0) * tx) * (1 - tz) +
                        (sampleNormal(x0, z0 + 1) * (1 - tx) + sampleNormal(x0 + 1, z0 + 1) * tx) * tz;
    return gfx::Vec3Normalize(n);
}

void enHMap::groundFrame(gfx::Vec3* right, gfx::Vec3* up, gfx::Vec3* forward, float ua, float va, float ub,
                         float vb, int32_t mode) const {
    if (mode == 1) {
        *up = normal(ua, va);
    } else if (mode == 2 || mode == 5) {
        *up = {0, 1, 0};
    }
    const gfx::Vec3 dir = gfx::Vec3Normalize(gfx::Vec3{ub - ua, 0, va - vb});
    // side is level, so forward stays in the vertical plane through dir and is turned square to
    // up.
    const gfx::Vec3 side = gfx::Vec3Normalize(gfx::Vec3Cross(dir, {0, 1, 0}));
    *forward = gfx::Vec3Normalize(gfx::Vec3Cross(*up, side));
    *right = gfx::Vec3Cross(*up, *forward);
}
