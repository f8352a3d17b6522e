/*
 * Loads a map into the current view when needed and places its camera; both functions go through
 * gViewport, do nothing without a view, and update the camera after moving it.
 */
#include "ingame/view/viewport_map_calls.h"

#include "ingame/view/x3d_viewport.h"
#include "model/grid/hex_grid.h"
#include "scene/camera/camera.h"
#include "scene/terrain/map.h"

namespace gfx = plat::gfx;

void LoadViewportMap(const std::string& name, bool archive, bool force, const XHexGrid& grid) {
    X3DViewport* view = gViewport;
    if (!view) return;
    if (!view->Terrain() || (force && view->MapName() != name)) {
        view->UnloadMap();
        view->LoadMap(name, archive);
    }
    enCamera* camera = view->Camera();
    enMap* map = view->Terrain();
    if (!camera || !map) return;
    gfx::Vec3 centre;
    // Doubled hex coordinates: the column and the row share their parity.
    const int32_t column = grid.GetWidth() / 2;
    int32_t row = grid.GetHeight() / 2;
    // With a width of 10 and a height of 8, column 5 and row 4 differ in parity, so the row
    // becomes 3; row 0 can only step up, to 1.
    if ((row ^ column) & 1) row = row > 0 ? row - 1 : row + 1;
    map->hexToWorld(&centre, {column, row});
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(kStartViewYaw, kStartViewPitch, 0.0f);
    m.m[3][0] = centre.x;
    m.m[3][1] = centre.y + kStartViewHeight;
    m.m[3][2] = centre.z;
    camera->setLocalMatrix(m);
    camera->update(0.0f);
}

void PlaceViewportCamera(const float position[3]) {
    enCamera* camera = gViewport ? gViewport->Camera() : nullptr;
    if (!camera) return;
    camera->setLocalPosition(position[0], position[1], position[2]);
    camera->update(0.0f);
}
