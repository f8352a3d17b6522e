#pragma once
// enCamera: the engine's camera. A scene node whose world matrix is the eye (row 0 side, row 1 up,
// row 2 forward, row 3 position), turned into the view and the projection of the drawing device.
// The 3D view steers it with small operations (turn, tilt, move, climb) held within fixed
// constraints over the terrain; it answers the view's picking questions (the world ray through a
// pixel, the position that centres a point, a point's pixel); it keeps the four side planes of
// its view volume for culling; and it can shake.
//
// The engine owns two: the main camera, and the patch camera that only frames a rectangle of the
// ground so that effects can be rendered onto terrain patches (it takes any position). Neither is
// in the world or in an owner's child list: only its user updates it. Orientation is carried as
// yaw and pitch only (roll 0); positive pitch looks down. Main thread only.
#include <cstdint>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_math.h"
#include "scene/camera/dummy_effect.h"
#include "scene/links/view_camera.h"

class enCamera : public enDummyEffect, public enViewCamera {
public:
    static constexpr float kFieldOfView = 1.0471976f;  // pi / 3
    static constexpr float kNearPlane = 10.0f;
    static constexpr float kFarPlane = 10000.0f;
    static constexpr int32_t kScriptSet = 25;
    static constexpr int32_t kMoveType = 4;
    // The placement clamps: this far beyond the map's edges, and between these heights.
    static constexpr float kEdgeMargin = 300.0f;
    static constexpr float kLowest = 10.0f;
    static constexpr float kHighest = 5000.0f;
    // A whole matrix set through setLocalMatrix keeps this far above the surface.
    static constexpr float kMatrixFloor = 100.0f;

    // The viewport is the renderer's current one (1024 x 768 without a renderer).
    enCamera();
    ~enCamera() override = default;

    // ---- The node's operations ---------------------------------------------------------------
    void reinsertIntoWorld() override {}
    // Like the dummy's draw: nothing of its own, its children drawn.
    void render() override;
    // With the view's map: the matrix, lifted at least kMatrixFloor above the surface under it;
    // without one the old matrix stays. The view matrix follows in both cases.
    void setLocalMatrix(const plat::gfx::Matrix& m) override;
    // The shake step, the node's update, the view matrix and the side planes; always 0.
    uint32_t update(float dt) override;
    // The clamped placement (the patch camera takes any position).
    void setLocalPositionVector(const plat::gfx::Vec3& p) override;
    void setLocalPosition(float x, float y, float z) override { setLocalPositionVector({x, y, z}); }

    // ---- Projection -----------------------------------------------------------------------------
    // Stores the viewport; the projection gets aspect width / height. The renderer's projection
    // and the device's projection transform follow.
    void setViewport(const plat::gfx::Viewport& viewport, float fov, float nearPlane, float farPlane);
    // The same with aspect = the engine's strip angle / fov (the panorama's strips); the second
    // value is not read.
    void setProjection(const plat::gfx::Viewport& viewport, float unused, float fov, float nearPlane,
                       float farPlane);
    // Replaces the projection alone (the reflection pass restores its copy with it).
    void setProjectionMatrix(const plat::gfx::Matrix& projection);

    // ---- Steering ---------------------------------------------------------------------------------
    void rotateYaw(float amount, int32_t steps);
    void turnYaw(float angle);
    // Clamped to the minimum and maximum pitch.
    void rotatePitch(float amount, int32_t steps);
    // Along the world matrix's forward (or side) row laid flat.
    void moveForward(float amount, int32_t steps);
    void moveSideways(float amount, int32_t steps);
    // Up or down by the height speed, never above the maximum height.
    void changeHeight(float amount, int32_t steps);
    // No clamp and no floor (the reflection pass's mirrored camera and its restore).
    void setLocalMatrixUnclamped(const plat::gfx::Matrix& m);
    // Unless shaking is disabled: the shake starts again with these values.
    void shake(float duration, float amplitude);
    void stepShake(float dt);
    // The engine's camera constraints.
    void setLimits(float minPitch, float maxPitch, float minHeight, float maxHeightValue);

    // ---- Queries ----------------------------------------------------------------------------------
    // The unit world direction through a pixel.
    void getScreenRay(plat::gfx::Vec3* out, int32_t px, int32_t py);
    // The position at the camera's height whose centre ray passes through the point; the camera's
    // own position when the centre ray is horizontal (it meets no other height).
    void getCenterPointAtHeight(plat::gfx::Vec3* out, const plat::gfx::Vec3& point);
    // Pixel x, y and depth of a world point.
    void projectToScreen(plat::gfx::Vec3* out, const plat::gfx::Vec3& point);
    // The corner rays and the four side planes from the current matrices.
    void updateViewCorners();

    // ---- The patch camera -------------------------------------------------------------------------
    // Frames the rectangle of patches (col0, row0)..(col1, row1) of the view's map; nothing
    // without a map.
    void frameMapPatches(int32_t col0, int32_t row0, int32_t col1, int32_t row1);
    // Looks straight at the quad with a frustum through its edges at its depth.
    void frameQuad(const plat::gfx::Vec3& p0, const plat::gfx::Vec3& p1, const plat::gfx::Vec3& p2,
                   const plat::gfx::Vec3& p3);

    // Called around saving, loading and map changes; the camera keeps nothing to change there.
    void applyPendingHeight() {}
    void releaseTargets() {}

    // ---- enViewCamera -------------------------------------------------------------------------------
    plat::gfx::Matrix viewMatrix() override { return view; }
    plat::gfx::Matrix projectionMatrix() override { return projection; }
    float viewportWidth() override { return static_cast<float>(viewport.width); }
    float viewportHeight() override { return static_cast<float>(viewport.height); }
    // Left, right, top, bottom.
    void sidePlanes(plat::gfx::Plane out[4]) override;
    // The patch (a, b) of the view's map.
    void pointAtArea(float a, float b) override;

    // ---- Fields -------------------------------------------------------------------------------------
    enum { kTop, kLeft, kBottom, kRight };
    plat::gfx::Plane planes[4];
    plat::gfx::Matrix view;
    plat::gfx::Matrix projection;
    plat::gfx::Viewport viewport;
    float heightSpeed = 500.0f;
    float yawSpeed = 6.2831855f;
    float pitchSpeed = 3.1415927f;
    float maxPitch = 1.3f;
    float minPitch = 0.0f;
    float minHeightAboveGround = 70.0f;
    float maxHeight = 500.0f;
    plat::gfx::Vec3 lastShakeOffset;
    float shakeDuration = 0.0f;
    float shakeTimeLeft = 0.0f;
    float shakeAmplitude = 0.0f;
    // Top-right, top-left, bottom-left, bottom-right.
    plat::gfx::Vec3 cornerRays[4];
    // The patch camera skips the clamps and the floor of a placement.
    bool patchCamera = false;

private:
    // The matrix of the yaw and pitch at the present position, through setLocalMatrix.
    void rebuild(float pitch, float yaw);
    void refreshView();
    // The projection into the renderer's slot and the device's transform.
    void publishProjection();
};

// The pixel of a world point through the scene's main camera: (x, y, depth).
void ProjectToScreen(plat::gfx::Vec3* out, const plat::gfx::Vec3& point);
