#pragma once
// The painted look of each terrain type on the battlefield's ground textures: a base colour
// broken by value noise at the type's own scale (grass tufts, tree crowns, rock, dunes, ice
// floes), so that every type reads at a glance and no texel grid shows. The looks are functions
// of the world position, so that neighbouring patches meet without a seam.
#include <array>
#include <cstdint>

constexpr int kTerrainLookCount = 13;

// Value noise in 0..1 at a world point, smooth between lattice points one unit apart.
float TerrainNoise(float x, float z, uint32_t seed);
// Three octaves of it, the first with cells `scale` world units wide.
float TerrainFractal(float x, float z, float scale, uint32_t seed);

// The colour (r, g, b, 0..255) of terrain type `terrain` at the world point, starting from its
// base colour. A terrain outside 0..12 paints as the open sea.
std::array<float, 3> PaintTerrain(int32_t terrain, const uint8_t base[3], float x, float z);
