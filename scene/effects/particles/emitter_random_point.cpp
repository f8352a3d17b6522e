/*
 * Picks random start points on or in an emitting shape, and supplies the random factors used for
 * it. The shape number decides how base and extent are read, and the points are built from draws
 * of the game's own generator. Changing the number or order of draws in a branch therefore changes
 * what later callers of that generator receive.
 */
#include "scene/effects/particles/emitter_random_point.h"

#include <cmath>

#include "core/base/random.h"

namespace gfx = plat::gfx;

float ParticleRandom() {
    return static_cast<float>(XRand()) / static_cast<float>(kRandMax);
}

float ParticleSpread(float v) {
    return 1.0f + v * (2.0f * ParticleRandom() - 1.0f);
}

namespace {

gfx::Vec3 RandomDirection() {
    const float x = 2.0f * ParticleRandom() - 1.0f;
    const float y = 2.0f * ParticleRandom() - 1.0f;
    const float z = 2.0f * ParticleRandom() - 1.0f;
    return gfx::Vec3Normalize({x, y, z});
}

}  // namespace

void emitterRandomPoint(gfx::Vec3* out, const gfx::Vec3& base, const gfx::Vec3& extent, bool normalise,
                        int32_t type, float* size) {
    switch (type) {
        case kSurfaceBox: {
            // One statement per axis fixes the order in which x, y and z take their random
            // numbers.
            const float x = base.x + extent.x * (2.0f * ParticleRandom() - 1.0f);
            const float y = base.y + extent.y * (2.0f * ParticleRandom() - 1.0f);
            const float z = base.z + extent.z * (2.0f * ParticleRandom() - 1.0f);
            *out = {x, y, z};
            break;
        }
        case kSurfaceBall: {
            const gfx::Vec3 d = RandomDirection();
            *out = base + d * (ParticleRandom() * extent.x);
            break;
        }
        case kSurfaceSphereShell:
            *out = base + RandomDirection() * extent.x;
            break;
        // With length 10 and pitch 4, a draw of 0.5 gives z = 5 and q = 1.25. The whole turn is
        // dropped, leaving a quarter turn, and the point sits mid-length because z is centred by
        // half the length.
        case kSurfaceHelix: {
            const float z = ParticleRandom() * extent.x;
            // A helix without a pitch has no turns to follow: the angle stays 0.
            const float q = extent.z != 0.0f ? z / extent.z : 0.0f;
            const float a = (q - std::trunc(q)) * 6.2831855f;
            *out = base + gfx::Vec3{-std::sin(a) * extent.y, std::cos(a) * extent.y, z - extent.x * 0.5f};
            break;
        }
        case kSurfaceAxisSegment: {
            // One draw sets both place and size, so size follows the position along the segment: r
            // = 0.5 gives the middle of both. The x and y of base are not used.
            const float r = ParticleRandom();
            *out = {0.0f, 0.0f, base.z + extent.z * r};
            if (size) *size = extent.x + (extent.y - extent.x) * r;
            break;
        }
        default:
            // No surface of that number: the particle starts at the base point.
            *out = base;
            break;
    }
    if (normalise) *out = gfx::Vec3Normalize(*out);
}
