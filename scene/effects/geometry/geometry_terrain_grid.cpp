/*
 * Drapes a grid over the terrain between four corner vertices and builds matching triangle
 * indices. Each corner's position and texture coordinates are unpacked once, blended along the two
 * sides and then between them, after which the blended height is discarded for one asked from the
 * terrain. The height rule depends on the shared grid height offset, read once per call, so it has
 * to be set beforehand.
 */
#include "scene/effects/geometry/geometry_terrain_grid.h"

#include <algorithm>
#include <cstring>

#include "core/gfx/buffers/vertex_buffer.h"
#include "scene/effects/geometry/geometry_terrain.h"

int32_t GridTextureOffset(int32_t format) {
    switch (format) {
        case 10:
            return 12;
        case 11:
        case 12:
            return 40;
        default:
            return -1;
    }
}

void fillTerrainGrid(const uint8_t* corners, uint8_t* vertices, int32_t format, uint16_t* indices, int32_t base,
                     int32_t along, int32_t across) {
    // The format is checked before it indexes the format table. Null indices are allowed and give
    // vertices alone.
    if (format < 0 || format >= kVertexFormatCount || !corners || !vertices) return;
    along = std::max(along, 1);
    across = std::max(across, 1);
    const size_t stride = kVertexFormats[format].stride;
    const int32_t uvAt = GridTextureOffset(format);
    // Position (3 floats) and, when the format has them, texture coordinates (2 floats) per corner.
    float c[4][5] = {};
    for (int k = 0; k < 4; ++k) {
        std::memcpy(c[k], corners + k * stride, 3 * sizeof(float));
        if (uvAt >= 0) std::memcpy(c[k] + 3, corners + k * stride + uvAt, 2 * sizeof(float));
    }
    const float h = GridHeightOffset();
    for (int32_t i = 0; i <= along; ++i) {
        const float ti = static_cast<float>(i) / static_cast<float>(along);
        float l[5], r[5];
        for (int e = 0; e < 5; ++e) {
            l[e] = c[0][e] + (c[2][e] - c[0][e]) * ti;
            r[e] = c[1][e] + (c[3][e] - c[1][e]) * ti;
        }
        for (int32_t j = 0; j <= across; ++j) {
            const float tj = static_cast<float>(j) / static_cast<float>(across);
            float v[5];
            for (int e = 0; e < 5; ++e) v[e] = l[e] + (r[e] - l[e]) * tj;
            // With h = 5 over ground at 20 the vertex lies at 25. With h = 150 it lies at 150 over
            // a surface at 30, but at 155 over one at 145.
            v[1] = h < 10.0f ? GeometryGroundHeight(v[0], v[2]) + h
                             : std::max(GeometryWaterHeight(v[0], v[2]) + 10.0f, h);
            uint8_t* at = vertices + static_cast<size_t>(i * (across + 1) + j) * stride;
            std::memcpy(at, v, 3 * sizeof(float));
            if (uvAt >= 0) std::memcpy(at + uvAt, v + 3, 2 * sizeof(float));
        }
    }
    if (!indices) return;
    // With across = 2, cell k = 3 is row 1, column 1, so v = base + 4 and the triangles are (4, 7,
    // 8) and (4, 8, 5) plus base. Indices are 16-bit, so base plus the grid's last vertex must not
    // exceed 65535.
    for (int32_t k = 0; k < along * across; ++k) {
        const int32_t row = k / across, column = k % across;
        const int32_t v = base + row * (across + 1) + column;
        uint16_t* out = indices + static_cast<size_t>(k) * 6;
        out[0] = static_cast<uint16_t>(v);
        out[1] = static_cast<uint16_t>(v + across + 1);
        out[2] = static_cast<uint16_t>(v + across + 2);
        out[3] = static_cast<uint16_t>(v);
        out[4] = static_cast<uint16_t>(v + across + 2);
        out[5] = static_cast<uint16_t>(v + 1);
    }
}
