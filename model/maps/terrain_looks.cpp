#include "model/maps/terrain_looks.h"

#include <algorithm>
#include <cmath>

namespace {

// How a type breaks up its base colour: a coarse mottle (with a hue that drifts with it), a fine
// grain, and spots (tree crowns, puddles, snow, cracks) where a third noise rises past a threshold.
// Scales are in texels of the ground textures (about a world unit and a half across).
struct LookRecipe {
    float coarseScale, coarseAmount;
    float drift[3];  // added to the colour as the mottle goes from low to high
    float fineScale, fineAmount;
    float spotScale, spotThreshold;
    float spotTint[3];  // the colour's multiplier inside a spot
};

constexpr LookRecipe kLooks[kTerrainLookCount] = {
    // 0 shallows: wet sand with ripples
    {40, 0.08f, {10, 8, -6}, 3, 0.10f, 6, 0.72f, {0.88f, 0.9f, 0.95f}},
    // 1 sea floor
    {60, 0.15f, {0, 8, 10}, 4, 0.08f, 0, 2, {1, 1, 1}},
    // 2 harbour: paving and quays
    {30, 0.05f, {0, 0, 0}, 2, 0.12f, 6, 0.62f, {0.75f, 0.75f, 0.78f}},
    // 3 plains: grass with drier patches and light tufts
    {45, 0.12f, {26, 14, -12}, 2.5f, 0.14f, 5, 0.70f, {1.15f, 1.12f, 1.0f}},
    // 4 roads: trodden dry ground
    {30, 0.10f, {10, 6, 0}, 2, 0.15f, 4, 0.70f, {0.85f, 0.85f, 0.85f}},
    // 5 desert: dunes
    {25, 0.12f, {12, 6, -8}, 1.5f, 0.06f, 0, 2, {1, 1, 1}},
    // 6 mountains: rock with dark crevices
    {20, 0.25f, {8, 4, 0}, 2, 0.20f, 8, 0.62f, {0.70f, 0.70f, 0.72f}},
    // 7 forest: tree crowns with dark gaps between them
    {35, 0.15f, {-8, 12, -4}, 2, 0.18f, 5, 0.55f, {0.50f, 0.58f, 0.50f}},
    // 8 hills: olive slopes with scrub
    {25, 0.15f, {18, 10, -6}, 2, 0.14f, 7, 0.66f, {0.80f, 0.82f, 0.75f}},
    // 9 swamp: reeds and dark pools
    {30, 0.12f, {-6, 8, 6}, 2, 0.14f, 9, 0.58f, {0.62f, 0.78f, 0.95f}},
    // 10 ice: floes with bluish cracks
    {40, 0.05f, {-6, -2, 4}, 3, 0.04f, 10, 0.70f, {0.85f, 0.90f, 1.0f}},
    // 11 peaks: bare rock under snow
    {15, 0.20f, {0, 0, 0}, 2, 0.15f, 6, 0.55f, {1.30f, 1.32f, 1.36f}},
    // 12 wasteland: cracked dry earth
    {30, 0.15f, {12, 4, -6}, 2, 0.15f, 5, 0.68f, {0.70f, 0.65f, 0.60f}},
};

uint32_t LookHash(int32_t x, int32_t z, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(z) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x85EBCA6Bu;
    h ^= h >> 16;
    return h;
}

float LookLattice(int32_t x, int32_t z, uint32_t seed) {
    return static_cast<float>(LookHash(x, z, seed) & 0xFFFFu) / 65535.0f;
}

float LookSmooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Value noise whose lattice wraps every `period` cells, so that a tile of period cells repeats
// without a seam.
float LookWrappedNoise(float x, float z, int32_t period, uint32_t seed) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int32_t ix = static_cast<int32_t>(fx), iz = static_cast<int32_t>(fz);
    const float tx = LookSmooth(x - fx), tz = LookSmooth(z - fz);
    auto at = [&](int32_t i, int32_t j) { return LookLattice(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    const float a = at(ix, iz), b = at(ix + 1, iz), c = at(ix, iz + 1), d = at(ix + 1, iz + 1);
    return (a + (b - a) * tx) * (1.0f - tz) + (c + (d - c) * tx) * tz;
}

// Three octaves over a tile: cells of `scale` texels (rounded so that a whole number of them
// spans the tile), then half and a quarter of that.
float LookTileFractal(float x, float z, float scale, uint32_t seed) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    int32_t cells = std::max<int32_t>(1, static_cast<int32_t>(std::lround(kTerrainTileSide / std::max(1.0f, scale))));
    for (int octave = 0; octave < 3; ++octave) {
        const float cell = static_cast<float>(kTerrainTileSide) / static_cast<float>(cells);
        sum += weight * LookWrappedNoise(x / cell, z / cell, cells, seed + static_cast<uint32_t>(octave));
        total += weight;
        weight *= 0.5f;
        cells = std::min(cells * 2, kTerrainTileSide);
    }
    return sum / total;
}

}  // namespace

float TerrainNoise(float x, float z, uint32_t seed) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int32_t ix = static_cast<int32_t>(fx), iz = static_cast<int32_t>(fz);
    const float tx = LookSmooth(x - fx), tz = LookSmooth(z - fz);
    const float a = LookLattice(ix, iz, seed), b = LookLattice(ix + 1, iz, seed);
    const float c = LookLattice(ix, iz + 1, seed), d = LookLattice(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) * (1.0f - tz) + (c + (d - c) * tx) * tz;
}

float TerrainFractal(float x, float z, float scale, uint32_t seed) {
    // Each octave turned by its own angle, so that no lattice lines up with the map's axes.
    constexpr float kTurns[3][2] = {{0.8660254f, 0.5f}, {0.2588190f, 0.9659258f}, {0.7071068f, -0.7071068f}};
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int octave = 0; octave < 3; ++octave) {
        const float c = kTurns[octave][0], s = kTurns[octave][1];
        const float u = c * x - s * z, v = s * x + c * z;
        sum += weight * TerrainNoise(u / scale, v / scale, seed + static_cast<uint32_t>(octave));
        total += weight;
        weight *= 0.5f;
        scale *= 0.5f;
    }
    return sum / total;
}

std::vector<uint8_t> PaintTerrainTile(int32_t terrain, const uint8_t base[3]) {
    const LookRecipe& look = kLooks[terrain >= 0 && terrain < kTerrainLookCount ? terrain : 1];
    const uint32_t seed = static_cast<uint32_t>(terrain) * 97u + 11u;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(kTerrainTileSide) * kTerrainTileSide * 3);
    for (int32_t z = 0; z < kTerrainTileSide; ++z) {
        for (int32_t x = 0; x < kTerrainTileSide; ++x) {
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);
            const float coarse = LookTileFractal(fx, fz, look.coarseScale, seed) - 0.5f;
            const float fine = LookTileFractal(fx, fz, look.fineScale, seed + 40u) - 0.5f;
            const float shade = 1.0f + 2.0f * look.coarseAmount * coarse + 3.0f * look.fineAmount * fine;
            float spot = 0.0f;
            if (look.spotScale > 0.0f) {
                const float n = LookTileFractal(fx, fz, look.spotScale, seed + 80u);
                spot = std::clamp((n - look.spotThreshold) / 0.06f, 0.0f, 1.0f);
            }
            for (int i = 0; i < 3; ++i) {
                const float c = (static_cast<float>(base[i]) + 2.0f * look.drift[i] * coarse) * shade;
                out.push_back(static_cast<uint8_t>(
                    std::lround(std::clamp(c * (1.0f + spot * (look.spotTint[i] - 1.0f)), 0.0f, 255.0f))));
            }
        }
    }
    return out;
}
