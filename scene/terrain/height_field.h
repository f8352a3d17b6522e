#pragma once
// enHMap: the terrain's height field, a grid of heights sampled over the whole map, with a clamped
// bilinear height lookup, per-sample normals, a blended normal lookup and the frame of a thing
// standing on the ground. Every lookup takes map fractions u = x / world width and
// v = -z / world depth (0..1 across the map); the terrain map converts before it asks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/ref_counted.h"
#include "platform/gfx/gfx_math.h"

class enHMap : public enResource {
public:
    // The blob: u16 width, u16 depth, then width x depth f32 heights, x fastest.
    static constexpr size_t kHeaderBytes = 4;

    enHMap() = default;
    ~enHMap() override = default;

    // No device data.
    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }
    int32_t loadParameters() override { return 0; }

    // The bytes a blob of that size needs.
    static uint64_t BlobBytes(uint32_t width, uint32_t depth) {
        return kHeaderBytes + 4ull * width * depth;
    }
    // Replaces the heights with the blob's. A blob without a sample (width or depth 0) or shorter
    // than its sizes promise is refused: -1, the field unchanged, no log (the caller names it).
    int32_t load(const uint8_t* blob, size_t size);

    // Bilinear between the four samples around (u * W, v * D), every index clamped into the grid.
    float height(float u, float v) const;
    // The sample's normal from the differences ten samples away on each side.
    plat::gfx::Vec3 sampleNormal(int32_t x, int32_t z) const;
    // The four neighbouring sample normals blended; (0, 1, 0) outside 0..1.
    plat::gfx::Vec3 normal(float u, float v) const;
    // The frame of a thing at (ua, va) facing (ub, vb): mode 1 takes the normal there as up,
    // modes 2 and 5 straight up, any other mode keeps the up given.
    void groundFrame(plat::gfx::Vec3* right, plat::gfx::Vec3* up, plat::gfx::Vec3* forward, float ua, float va,
                     float ub, float vb, int32_t mode) const;

    float sample(int32_t x, int32_t z) const;

    int32_t width = 0;
    int32_t depth = 0;
    std::vector<float> heights;
    float xScale = 1.0f;
    float zScale = 1.0f;
};
