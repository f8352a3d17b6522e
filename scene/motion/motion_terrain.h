#pragma once
// The terrain as unit models and movers read it: the 3D view's current terrain map, which the
// view hands over when it loads a map (tests hand over maps of their own). Without a map every
// height falls back on the scene view's surface height (0 without a view), the terrain is level
// and there are no patches.
#include <cstdint>

#include "platform/gfx/gfx_math.h"

class enMap;
class enTransform;

void SetMotionTerrainMap(enMap* map);
enMap* MotionTerrainMap();

// The ground, or the water where it stands higher.
float MotionSurfaceHeight(float x, float z);
// The ground alone.
float MotionGroundHeight(float x, float z);
// Where a node stands: the surface (the ground alone for nodes that do not swim), raised onto
// the solid objects of the world other than the node itself.
float MotionStandingHeight(float x, float z, enTransform* node);
plat::gfx::Vec3 MotionTerrainNormal(float x, float z);
// The size of one terrain patch; false (both 0) without a map or patches.
bool MotionPatchSize(float* width, float* depth);
