#pragma once
// The painted look of each terrain type on the battlefield's ground textures: a base colour
// broken by value noise at the type's own scales (grass tufts, tree crowns, rock, dunes, ice
// floes), so that every type reads at a glance and no texel grid shows. Each look is painted once
// as a tile that repeats seamlessly; the ground textures sample the tiles by their texels' place
// on the whole map, so that neighbouring patches meet without a seam.
#include <array>
#include <cstdint>
#include <vector>

constexpr int kTerrainLookCount = 13;
// Texels a side of a look's tile (a power of two: the tile's noise repeats with it).
constexpr int32_t kTerrainTileSide = 128;

// Value noise in 0..1 at a point, smooth between lattice points one unit apart.
float TerrainNoise(float x, float z, uint32_t seed);
// Three octaves of it, the first with cells `scale` units wide.
float TerrainFractal(float x, float z, float scale, uint32_t seed);

// The look of terrain type `terrain` (a terrain outside 0..12 paints as the open sea) from its
// base colour (r, g, b), as kTerrainTileSide x kTerrainTileSide texels, row after row, r, g, b
// each.
std::vector<uint8_t> PaintTerrainTile(int32_t terrain, const uint8_t base[3]);
