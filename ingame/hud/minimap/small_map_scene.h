#pragma once
// What the minimap asks of the 3D battlefield: the terrain's extent, hex counts and height, the
// camera's view cast onto the terrain, the camera position that centres a point, a camera flight,
// and the mouse input it passes on to the view. The engine's implementation reads the view's
// terrain and the engine camera; tests install a recording fake.
#include <cstdint>

#include "ui/polygon_region.h"

class XSmallMapScene {
public:
    virtual ~XSmallMapScene() = default;

    // The terrain's hex column and row counts; 0 without a terrain.
    virtual int32_t TerrainColumns() = 0;
    virtual int32_t TerrainRows() = 0;
    // Extent of the terrain in world units (x from 0 to the width, z from 0 to minus the depth).
    virtual float WorldWidth() = 0;
    virtual float WorldDepth() = 0;
    virtual float TerrainHeight(float x, float z) = 0;
    // The camera's four viewport corners cast on the terrain, as hex columns and rows (x0, y0 ...
    // x3, y3); false when there is no terrain or camera.
    virtual bool ViewCornersInHexes(float out[8]) = 0;
    // The point at the camera's height from which the screen centre looks at the given point.
    virtual void CenterPointAtHeight(const float point[3], float out[3]) = 0;
    // Starts a camera flight of the kind to the target; the camera keeps its orientation.
    virtual void StartCameraFlight(int32_t kind, const float target[3]) = 0;
    virtual int ForwardMouseMove(XPoint point, XPoint delta) = 0;
    virtual int ForwardMouseWheel(XPoint point) = 0;
};

// The installed scene; the engine's own (the view's terrain, the engine camera, the registered
// battlefield view) unless a test installed another. Null restores the engine's.
void SetSmallMapScene(XSmallMapScene* scene);
XSmallMapScene& GetSmallMapScene();
