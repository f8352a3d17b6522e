#pragma once
// The terrain the geometry effects lay their vertices on: trail stamps, rivers, markers and
// borders ask the 3D view's terrain map for its heights, and the wrapped drawing of effects near
// a patch border asks for the map's size and patch grid. The 3D view registers its map here when
// it loads one; without a map the ground is flat at 0 (the surface follows the view's answer).
// Main thread only.
class enMap;

void SetGeometryTerrain(enMap* map);
enMap* GeometryTerrain();

// The ground under the point, without water.
float GeometryGroundHeight(float x, float z);
// The ground, or the water where it stands higher.
float GeometryWaterHeight(float x, float z);
// The surface with its water rule, raised to any solid object under the point.
float GeometrySurfaceHeight(float x, float z);
// World width and depth of one patch cell; false (and nothing written) without a map or grid.
bool GeometryPatchCell(float* width, float* depth);

// The height the trails without transparency keys are laid at least at (the script function
// "setArrowsHeightAboveLand" replaces it; 150 at start).
void setArrowsHeightAboveLand(float h);
float ArrowsHeightAboveLand();

// The grid height offset shared by the trail stamps and the river builder (see fillTerrainGrid):
// the trail sets it before each stamp, the river uses the value it finds. 0 at start.
void SetGridHeightOffset(float h);
float GridHeightOffset();
