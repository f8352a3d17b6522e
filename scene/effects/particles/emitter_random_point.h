#pragma once
// A random point of a particle type's emitting surface.
#include <cstdint>

#include "platform/gfx/gfx_math.h"

enum enEmittingSurface : int32_t {
    kSurfaceBox = 0,
    kSurfaceBall = 2,
    kSurfaceSphereShell = 3,
    kSurfaceHelix = 4,
    kSurfaceAxisSegment = 5,
};

// base and extent as the surface type reads them: 0 box (extent per axis), 2 ball and 3 sphere
// shell (radius extent.x), 4 helix about z (length extent.x, radius extent.y, one turn per extent.z),
// 5 segment of the z axis (sizes extent.x to extent.y, written to *size). Any other type names no
// surface and gives the base point. With normalise the result is normalised.
void emitterRandomPoint(plat::gfx::Vec3* out, const plat::gfx::Vec3& base, const plat::gfx::Vec3& extent,
                        bool normalise, int32_t type, float* size);

// rand() / 32767 of the game's generator: 0 to 1, both included.
float ParticleRandom();
// A factor of spread v: 1 + v * (2r - 1).
float ParticleSpread(float v);
