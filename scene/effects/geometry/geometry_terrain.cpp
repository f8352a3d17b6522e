/*
 * Holds the terrain map and two height settings that geometry code shares, and answers height and
 * patch size questions from that map. The map must be set first for real terrain heights; until
 * then water and surface heights come from the scene view if there is one, and ground height is 0.
 */
#include "scene/effects/geometry/geometry_terrain.h"

#include "scene/links/scene_view.h"
#include "scene/terrain/map.h"

namespace {
// Stored as given, with no reference taken here.
enMap* gGeometryTerrainMap = nullptr;
float gGeometryArrowsHeight = 150.0f;
float gGeometryGridHeightOffset = 0.0f;
}  // namespace

void SetGeometryTerrain(enMap* map) {
    gGeometryTerrainMap = map;
}

enMap* GeometryTerrain() {
    return gGeometryTerrainMap;
}

float GeometryGroundHeight(float x, float z) {
    return gGeometryTerrainMap ? gGeometryTerrainMap->getGroundHeight(x, z) : 0.0f;
}

float GeometryWaterHeight(float x, float z) {
    if (gGeometryTerrainMap) return gGeometryTerrainMap->getHeight(x, z);
    enSceneView* view = GetSceneView();
    return view ? view->surfaceHeight(x, z) : 0.0f;
}

float GeometrySurfaceHeight(float x, float z) {
    if (gGeometryTerrainMap) return gGeometryTerrainMap->getSurfaceHeight(x, z, nullptr);
    enSceneView* view = GetSceneView();
    return view ? view->surfaceHeight(x, z) : 0.0f;
}

// A world 1000 wide with 10 patch columns gives a cell width of 100. Without a map or patches the
// outputs are left unwritten, so callers must check the result.
bool GeometryPatchCell(float* width, float* depth) {
    const enMap* map = gGeometryTerrainMap;
    if (!map || map->patchColumns <= 0 || map->patchRows <= 0) return false;
    *width = map->getWorldWidth() / static_cast<float>(map->patchColumns);
    *depth = map->getWorldDepth() / static_cast<float>(map->patchRows);
    return *width > 0.0f && *depth > 0.0f;
}

void setArrowsHeightAboveLand(float h) {
    gGeometryArrowsHeight = h;
}

float ArrowsHeightAboveLand() {
    return gGeometryArrowsHeight;
}

void SetGridHeightOffset(float h) {
    gGeometryGridHeightOffset = h;
}

float GridHeightOffset() {
    return gGeometryGridHeightOffset;
}
