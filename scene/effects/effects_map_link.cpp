/*
 * Answers terrain questions for effects out of one map pointer held here, and describes flat
 * ground with heights and water level 0 while that pointer is null.
 */
#include "scene/effects/effects_map_link.h"

#include "scene/terrain/map.h"

namespace gfx = plat::gfx;

namespace {
// Held without a reference: it must be replaced or set to null before the map is destroyed, or the
// next height query reads a dead map.
enMap* gEffectsMap = nullptr;
}

void SetEffectsMap(enMap* map) {
    gEffectsMap = map;
}

enMap* EffectsMap() {
    return gEffectsMap;
}

float EffectsGroundHeight(float x, float z) {
    return gEffectsMap ? gEffectsMap->getGroundHeight(x, z) : 0.0f;
}

float EffectsSurfaceHeight(float x, float z) {
    return gEffectsMap ? gEffectsMap->getHeight(x, z) : 0.0f;
}

float EffectsWaterLevel() {
    return gEffectsMap ? gEffectsMap->waterLevel : 0.0f;
}

int32_t EffectsHeightType(float x, float z) {
    // With water at 5, ground at 5.2 or lower is meant to give 2 and higher ground 1. Without a
    // map the test is 0 <= 0.2, so every point gives 2.
    return EffectsGroundHeight(x, z) <= EffectsWaterLevel() + 0.2f ? 2 : 1;
}

void EffectsGroundFrame(gfx::Vec3* right, gfx::Vec3* up, gfx::Vec3* forward, float x0, float z0, float x1,
                        float z1, int32_t mode) {
    if (gEffectsMap) {
        gEffectsMap->getGroundFrame(right, up, forward, x0, z0, x1, z1, mode);
        return;
    }
    // Flat ground: the normal is straight up everywhere.
    if (mode == 1 || mode == 2 || mode == 5) *up = {0, 1, 0};
    // In other modes up is an input, read as the caller left it. With up (0, 1, 0) and a heading
    // along +z, side comes out as -x, forward as +z and right as +x.
    const gfx::Vec3 dir = gfx::Vec3Normalize(gfx::Vec3{x1 - x0, 0, z1 - z0});
    const gfx::Vec3 side = gfx::Vec3Normalize(gfx::Vec3Cross(dir, {0, 1, 0}));
    *forward = gfx::Vec3Normalize(gfx::Vec3Cross(*up, side));
    *right = gfx::Vec3Cross(*up, *forward);
}
