#pragma once
// The terrain as the particle systems, the effects emitter and the trajectories ask it: ground and
// surface heights, the water level, the height type under a point and the ground frame of a
// heading. The 3D view names its map here when it has one (tests name their own); without a map
// the ground is flat at height 0 with the water level at 0.
#include <cstdint>

#include "platform/gfx/gfx_math.h"

class enMap;

// Null: no map.
void SetEffectsMap(enMap* map);
enMap* EffectsMap();

// The ground (water ignored).
float EffectsGroundHeight(float x, float z);
// The ground, or the water where it stands higher.
float EffectsSurfaceHeight(float x, float z);
float EffectsWaterLevel();
// 2 where the ground lies at most 0.2 above the water level, else 1.
int32_t EffectsHeightType(float x, float z);
// The terrain frame of the heading from (x0, z0) towards (x1, z1); mode as the height field's.
void EffectsGroundFrame(plat::gfx::Vec3* right, plat::gfx::Vec3* up, plat::gfx::Vec3* forward, float x0,
                        float z0, float x1, float z1, int32_t mode);
