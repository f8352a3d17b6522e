#include "model/terrain_looks.h"

#include <algorithm>
#include <cmath>

namespace {

// How a type breaks up its base colour: a coarse mottle (with a hue that drifts with it), a fine
// grain, and spots (tree crowns, puddles, snow, cracks) where a third noise rises past a threshold.
struct TerrainLook {
    float coarseScale, coarseAmount;
    float drift[3];  // added to the colour as the mottle goes from low to high
    float fineScale, fineAmount;
    float spotScale, spotThreshold;
    float spotTint[3];  // the colour's multiplier inside a spot
};

constexpr TerrainLook kLooks[kTerrainLookCount] = {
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

uint32_t Hash(int32_t x, int32_t z, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(z) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x85EBCA6Bu;
    h ^= h >> 16;
    return h;
}

float Lattice(int32_t x, int32_t z, uint32_t seed) {
    return static_cast<float>(Hash(x, z, seed) & 0xFFFFu) / 65535.0f;
}

float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float TerrainNoise(float x, float z, uint32_t seed) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int32_t ix = static_cast<int32_t>(fx), iz = static_cast<int32_t>(fz);
    const float tx = Smooth(x - fx), tz = Smooth(z - fz);
    const float a = Lattice(ix, iz, seed), b = Lattice(ix + 1, iz, seed);
    const float c = Lattice(ix, iz + 1, seed), d = Lattice(ix + 1, iz + 1, seed);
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

std::array<float, 3> PaintTerrain(int32_t terrain, const uint8_t base[3], float x, float z) {
    const TerrainLook& look = kLooks[terrain >= 0 && terrain < kTerrainLookCount ? terrain : 1];
    const uint32_t seed = static_cast<uint32_t>(terrain) * 97u + 11u;
    const float coarse = TerrainFractal(x, z, look.coarseScale, seed) - 0.5f;
    const float fine = TerrainFractal(x, z, look.fineScale, seed + 40u) - 0.5f;
    const float shade = 1.0f + 2.0f * look.coarseAmount * coarse + 3.0f * look.fineAmount * fine;
    float spot = 0.0f;
    if (look.spotScale > 0.0f) {
        const float n = TerrainFractal(x, z, look.spotScale, seed + 80u);
        spot = std::clamp((n - look.spotThreshold) / 0.06f, 0.0f, 1.0f);
    }
    std::array<float, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const float c = (static_cast<float>(base[i]) + 2.0f * look.drift[i] * coarse) * shade;
        out[static_cast<size_t>(i)] = std::clamp(c * (1.0f + spot * (look.spotTint[i] - 1.0f)), 0.0f, 255.0f);
    }
    return out;
}
