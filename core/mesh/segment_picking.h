#pragma once
// Picking by a segment: the nearest point where a segment meets a list of indexed triangles.
// Meshes use it to find what the mouse ray hits.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_math.h"

// Positions of the vertices; triangles are consecutive index triples (index count / 3 of them).
// A triple naming a vertex that is not there is skipped. True with the hit nearest to start in
// *out when the segment meets a triangle nearer than 1e10.
bool IntersectSegmentTriangles(const std::vector<plat::gfx::Vec3>& positions, const uint16_t* indices,
                               uint32_t indexCount, const plat::gfx::Vec3& start, const plat::gfx::Vec3& end,
                               plat::gfx::Vec3* out);
