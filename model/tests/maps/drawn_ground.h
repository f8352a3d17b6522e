#pragma once
// The ground as the terrain section draws it: the patches' triangle strips over their vertices,
// read back from the section's own vertex and index blocks. The height between vertices is the
// plane of the triangle the point falls in, so a shore measured here is the shore on screen, not
// where the finer height field meets the water.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "model/maps/map_terrain_section.h"

namespace groundtest {

class DrawnGround {
public:
    explicit DrawnGround(const XTerrainSectionData& section) {
        for (const XTerrainSectionData::Patch& patch : section.patches) AddPatch(patch);
    }

    size_t triangles() const { return triangles_.size(); }

    // The drawn height at (x, z); none where no triangle of any patch covers the point.
    std::optional<float> height(float x, float z) const {
        const auto found = buckets_.find(Key(x, z));
        if (found == buckets_.end()) return std::nullopt;
        for (size_t t : found->second) {
            const std::array<Vertex, 3>& v = triangles_[t];
            const float d = (v[1].z - v[2].z) * (v[0].x - v[2].x) + (v[2].x - v[1].x) * (v[0].z - v[2].z);
            const float a = ((v[1].z - v[2].z) * (x - v[2].x) + (v[2].x - v[1].x) * (z - v[2].z)) / d;
            const float b = ((v[2].z - v[0].z) * (x - v[2].x) + (v[0].x - v[2].x) * (z - v[2].z)) / d;
            const float c = 1.0f - a - b;
            constexpr float kEdge = -1e-4f;
            if (a >= kEdge && b >= kEdge && c >= kEdge) return a * v[0].y + b * v[1].y + c * v[2].y;
        }
        return std::nullopt;
    }

    // Whether (x, z) lies among the patches' vertices but under none of their triangles: a cell the
    // patches leave out, as they do where all of it lies under the water drawn over it.
    bool leftOut(float x, float z) const {
        return x >= low_.x && x <= high_.x && z >= low_.z && z <= high_.z && !height(x, z);
    }

    // The distance from (x, z) to the nearest drawn ground at or above the level, exact on the
    // triangles' planes; none when no such ground lies within the reach.
    std::optional<float> distanceAbove(float x, float z, float level, float reach) const {
        std::optional<float> best;
        const auto [x0, z0] = Key(x - reach, z - reach);
        const auto [x1, z1] = Key(x + reach, z + reach);
        for (int32_t bx = x0; bx <= x1; ++bx) {
            for (int32_t bz = z0; bz <= z1; ++bz) {
                const auto found = buckets_.find({bx, bz});
                if (found == buckets_.end()) continue;
                for (size_t t : found->second) {
                    const std::optional<float> d = DistanceToPartAbove(triangles_[t], x, z, level);
                    if (d && *d <= reach && (!best || *d < *best)) best = d;
                }
            }
        }
        return best;
    }

private:
    struct Vertex {
        float x, y, z;
    };

    static float SegmentDistance(float px, float pz, const Vertex& a, const Vertex& b) {
        const float ex = b.x - a.x, ez = b.z - a.z, l2 = ex * ex + ez * ez;
        const float t = l2 > 0.0f ? std::clamp(((px - a.x) * ex + (pz - a.z) * ez) / l2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(px - (a.x + t * ex), pz - (a.z + t * ez));
    }

    // The part of the triangle at or above the level (a convex polygon), and the point's distance
    // to it seen from above: zero inside it.
    static std::optional<float> DistanceToPartAbove(const std::array<Vertex, 3>& t, float px, float pz,
                                                    float level) {
        std::vector<Vertex> part;
        for (size_t i = 0; i < 3; ++i) {
            const Vertex& a = t[i];
            const Vertex& b = t[(i + 1) % 3];
            if (a.y >= level) part.push_back(a);
            if ((a.y >= level) != (b.y >= level)) {
                const float f = (level - a.y) / (b.y - a.y);
                part.push_back({a.x + f * (b.x - a.x), level, a.z + f * (b.z - a.z)});
            }
        }
        if (part.empty()) return std::nullopt;
        bool inside = part.size() >= 3;
        float sign = 0.0f, nearest = 1e30f;
        for (size_t i = 0; i < part.size(); ++i) {
            const Vertex& a = part[i];
            const Vertex& b = part[(i + 1) % part.size()];
            nearest = std::min(nearest, SegmentDistance(px, pz, a, b));
            const float cross = (b.x - a.x) * (pz - a.z) - (b.z - a.z) * (px - a.x);
            if (cross != 0.0f) {
                if (sign == 0.0f) sign = cross;
                if ((cross > 0.0f) != (sign > 0.0f)) inside = false;
            }
        }
        return inside ? 0.0f : nearest;
    }

    // Triangles are filed under every bucket their bounding box touches.
    static constexpr float kBucket = 16.0f;

    static std::pair<int32_t, int32_t> Key(float x, float z) {
        return {static_cast<int32_t>(std::floor(x / kBucket)), static_cast<int32_t>(std::floor(z / kBucket))};
    }
    static uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
        uint32_t v = 0;
        if (at + 4 <= b.size()) std::memcpy(&v, &b[at], 4);
        return v;
    }

    void AddPatch(const XTerrainSectionData::Patch& patch) {
        // "VB00", count, format, then x y z and the normal per vertex; "IB00", count, 0, u16s.
        constexpr size_t kHeader = 12, kStride = 24;
        const uint32_t count = U32(patch.vertices, 4);
        if (patch.vertices.size() < kHeader + count * kStride) return;
        std::vector<Vertex> vertices(count);
        for (uint32_t i = 0; i < count; ++i) {
            std::memcpy(&vertices[i], &patch.vertices[kHeader + i * kStride], 12);
            low_ = {std::min(low_.x, vertices[i].x), 0.0f, std::min(low_.z, vertices[i].z)};
            high_ = {std::max(high_.x, vertices[i].x), 0.0f, std::max(high_.z, vertices[i].z)};
        }
        const uint32_t indexCount = U32(patch.indices, 4);
        if (patch.indices.size() < kHeader + indexCount * 2) return;
        std::vector<uint16_t> strip(indexCount);
        if (indexCount > 0) std::memcpy(strip.data(), &patch.indices[kHeader], indexCount * 2);
        for (size_t i = 2; i < strip.size(); ++i) {
            if (strip[i] >= count || strip[i - 1] >= count || strip[i - 2] >= count) continue;
            const std::array<Vertex, 3> t{vertices[strip[i - 2]], vertices[strip[i - 1]], vertices[strip[i]]};
            const float area = (t[1].x - t[0].x) * (t[2].z - t[0].z) - (t[2].x - t[0].x) * (t[1].z - t[0].z);
            // Joins between rows and upright walls cover nothing seen from above.
            if (std::fabs(area) < 1e-3f) continue;
            const size_t index = triangles_.size();
            triangles_.push_back(t);
            const auto [x0, z0] = Key(std::min({t[0].x, t[1].x, t[2].x}), std::min({t[0].z, t[1].z, t[2].z}));
            const auto [x1, z1] = Key(std::max({t[0].x, t[1].x, t[2].x}), std::max({t[0].z, t[1].z, t[2].z}));
            for (int32_t bx = x0; bx <= x1; ++bx)
                for (int32_t bz = z0; bz <= z1; ++bz) buckets_[{bx, bz}].push_back(index);
        }
    }

    Vertex low_{1e30f, 0.0f, 1e30f}, high_{-1e30f, 0.0f, -1e30f};  // the vertices' extent seen from above
    std::vector<std::array<Vertex, 3>> triangles_;
    std::map<std::pair<int32_t, int32_t>, std::vector<size_t>> buckets_;
};

}  // namespace groundtest
