#pragma once
// What the scene reads of the engine's cameras: the main camera's view and projection and its
// viewport (world-view and render matrices, screen placement of labels), the second camera that
// renders terrain patches (pointed at an area first), and the current camera whose four side
// planes bound what is visible. The cameras are scene nodes made at engine start-up; whoever makes
// them registers them here. Until then a fixed camera stands in: identity view and projection, a
// 1024 x 768 viewport and side planes that every point passes.
#include "platform/gfx/gfx_math.h"

class enViewCamera {
public:
    virtual ~enViewCamera() = default;
    virtual plat::gfx::Matrix viewMatrix() = 0;
    virtual plat::gfx::Matrix projectionMatrix() = 0;
    virtual float viewportWidth() = 0;
    virtual float viewportHeight() = 0;
    // The side planes of the view volume (left, right, top, bottom), normals pointing out of it;
    // the volume has no near or far test.
    virtual void sidePlanes(plat::gfx::Plane out[4]) = 0;
    // The patch camera is first pointed at the terrain area (a, b) it renders.
    virtual void pointAtArea(float a, float b) = 0;
};

// Null restores the stand-in for that role. The current camera defaults to the main one.
void SetSceneCameras(enViewCamera* main, enViewCamera* second);
void SetCurrentSceneCamera(enViewCamera* current);
enViewCamera& MainSceneCamera();
enViewCamera& SecondSceneCamera();
enViewCamera& CurrentSceneCamera();
