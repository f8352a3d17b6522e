/*
 * Answers terrain questions at a world x and z from one shared map pointer. Each query reads the
 * pointer at the moment of the call, so a map set or cleared takes effect at once. The pointer is
 * borrowed: nothing here deletes the map, so null must be set before the map is destroyed.
 */
#include "scene/motion/motion_terrain.h"

#include "scene/links/scene_view.h"
#include "scene/terrain/map.h"

namespace {
enMap* gMotionMap = nullptr;
}  // namespace

void SetMotionTerrainMap(enMap* map) {
    gMotionMap = map;
}

enMap* MotionTerrainMap() {
    return gMotionMap;
}

float MotionSurfaceHeight(float x, float z) {
    if (gMotionMap) return gMotionMap->getHeight(x, z);
    enSceneView* view = GetSceneView();
    return view ? view->surfaceHeight(x, z) : 0.0f;
}

float MotionGroundHeight(float x, float z) {
    if (gMotionMap) return gMotionMap->getGroundHeight(x, z);
    return MotionSurfaceHeight(x, z);
}

float MotionStandingHeight(float x, float z, enTransform* node) {
    if (gMotionMap) return gMotionMap->getSurfaceHeight(x, z, node);
    return MotionSurfaceHeight(x, z);
}

plat::gfx::Vec3 MotionTerrainNormal(float x, float z) {
    plat::gfx::Vec3 n{0, 1, 0};
    if (gMotionMap) gMotionMap->getNormal(&n, x, z);
    return n;
}

bool MotionPatchSize(float* width, float* depth) {
    *width = 0.0f;
    *depth = 0.0f;
    if (!gMotionMap || gMotionMap->patchColumns <= 0 || gMotionMap->patchRows <= 0) return false;
    float rect[4];
    // The first patch gives the size for all of them, which is why an empty grid is turned away
    // above.
    gMotionMap->getPatchRect(0, 0, rect);
    *width = rect[2] - rect[0];
    *depth = rect[1] - rect[3];
    return *width > 0.0f && *depth > 0.0f;
}
