#pragma once
// fillTerrainGrid: lays a grid of cells between four corner vertices on the terrain. Shared by the
// trail stamps and the river builder.
#include <cstdint>

// Corners C0..C3 are four consecutive vertices of the format (C0 and C2 bound one side, C1 and C3
// the other); the grid has `along` cells from C0/C1 to C2/C3 and `across` cells between the
// sides. Vertex (i, j) goes to index i * (across + 1) + j of `vertices`, position and texture
// coordinates interpolated from the corners (nothing else is written); its height comes from the
// terrain with the shared grid height offset h: below 10, the ground + h; otherwise the larger of
// the surface (lifted over water) + 10 and h. The cells' six indices each go to `indices`, based
// at vertex `base`. Counts below 1 are taken as 1; formats without texture coordinates get
// positions only.
void fillTerrainGrid(const uint8_t* corners, uint8_t* vertices, int32_t format, uint16_t* indices, int32_t base,
                     int32_t along, int32_t across);

// Byte offset of the texture coordinates in a vertex of the format, or -1 when it has none known.
int32_t GridTextureOffset(int32_t format);
