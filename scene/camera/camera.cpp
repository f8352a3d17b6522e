/*
 * Places the camera and derives from its world matrix the view, the projection, the picking rays
 * and the side planes. Steering ends in one of two clamped setters, one for a position and one for
 * a whole matrix, and both rebuild the view matrix at once. The side planes are rebuilt only by
 * updateViewCorners, so after a move they stay as they were until the next update. Projection
 * changes are stored and sent straight to the device, which all cameras share, so the last one
 * published is the one in force.
 */
#include "scene/camera/camera.h"

#include <cmath>

#include "core/base/random.h"
#include "core/gfx/device.h"
#include "core/render/renderer.h"
#include "scene/camera/camera_links.h"
#include "scene/terrain/map.h"

namespace gfx = plat::gfx;

namespace {

// Left-handed perspective for row vectors, with fov as the vertical angle. For pi / 3 and an
// aspect of 4 / 3 the y scale is about 1.732 and the x scale about 1.299. Depth comes out as 0 at
// the near plane and 1 at the far plane.
gfx::Matrix CameraPerspective(float fov, float aspect, float nearPlane, float farPlane) {
    const float yScale = std::cos(fov / 2) / std::sin(fov / 2);
    const float xScale = aspect != 0.0f ? yScale / aspect : 0.0f;
    const float q = farPlane / (farPlane - nearPlane);
    gfx::Matrix m;
    m.m[0][0] = xScale;
    m.m[1][1] = yScale;
    m.m[2][2] = q;
    // Copies the view depth into w, which the later division uses; the zero in the last cell keeps
    // w free of any constant.
    m.m[2][3] = 1.0f;
    m.m[3][2] = -q * nearPlane;
    m.m[3][3] = 0.0f;
    return m;
}

gfx::Viewport RendererViewport() {
    if (gRenderer) {
        const gfx::Viewport v = gRenderer->device().cache().viewport;
        // A viewport without area is passed over as well, so the aspect is worked out from real
        // sizes.
        if (v.width > 0 && v.height > 0) return v;
    }
    return gfx::Viewport{0, 0, 1024, 768, 0.0f, 1.0f};
}

// A random value between -a and a, drawn from the game's generator.
float ShakeComponent(float a) {
    return -a + static_cast<float>(XRand()) / static_cast<float>(kRandMax) * (2.0f * a);
}

}  // namespace

enCamera::enCamera() {
    typeCode = kClassCamera;
    scriptSet = kScriptSet;
    moveType = kMoveType;
    // This also publishes to the device, so constructing a camera replaces the projection in use
    // there.
    setViewport(RendererViewport(), kFieldOfView, kNearPlane, kFarPlane);
    refreshView();
}

void enCamera::render() {
    enDummyEffect::draw();
}

// The view is the inverse of the world matrix. Code that writes localMatrix must call this
// afterwards, or drawing and projectToScreen keep using the old placement.
void enCamera::refreshView() {
    gfx::MatrixInverse(getWorldMatrix(), &view);
}

void enCamera::publishProjection() {
    if (gRenderer) gRenderer->device().setTransform(gfx::kTsProjection, projection);
}

void enCamera::setViewport(const gfx::Viewport& v, float fov, float nearPlane, float farPlane) {
    viewport = v;
    const float aspect = v.height > 0 ? static_cast<float>(v.width) / static_cast<float>(v.height) : 1.0f;
    projection = CameraPerspective(fov, aspect, nearPlane, farPlane);
    publishProjection();
}

void enCamera::setProjection(const gfx::Viewport& v, float, float fov, float nearPlane, float farPlane) {
    viewport = v;
    // The aspect is a ratio of angles here, not of pixels: a strip angle half of fov gives 0.5,
    // which makes the x scale twice the y scale.
    projection = CameraPerspective(fov, fov != 0.0f ? CameraStripAngle() / fov : 1.0f, nearPlane, farPlane);
    publishProjection();
}

void enCamera::setProjectionMatrix(const gfx::Matrix& m) {
    projection = m;
    publishProjection();
}

// Nothing is clamped again here; the new limits act on the next move. The pitch limits count only
// in rotatePitch and maxHeight only in changeHeight, while the height above ground holds for every
// clamped placement.
void enCamera::setLimits(float minPitchValue, float maxPitchValue, float minHeight, float maxHeightValue) {
    minPitch = minPitchValue;
    maxPitch = maxPitchValue;
    minHeightAboveGround = minHeight;
    maxHeight = maxHeightValue;
}

// ---- Placement -------------------------------------------------------------------------------------

void enCamera::setLocalPositionVector(const gfx::Vec3& requested) {
    gfx::Vec3 p = requested;
    if (!patchCamera) {
        // Without a map there are no edges to hold to and no ground to stay above.
        const enMap* map = CameraMap();
        if (map) {
            const float width = map->getWorldWidth(), depth = map->getWorldDepth();
            if (p.x < -kEdgeMargin) p.x = -kEdgeMargin;
            if (p.x > width + kEdgeMargin) p.x = width + kEdgeMargin;
            // The map extends from z = 0 toward negative z. With a depth of 2000 the camera may
            // stand between z = 300 and z = -2300.
            if (p.z > kEdgeMargin) p.z = kEdgeMargin;
            if (p.z < -depth - kEdgeMargin) p.z = -depth - kEdgeMargin;
        }
        if (p.y < kLowest) p.y = kLowest;
        if (p.y > kHighest) p.y = kHighest;
        if (map) {
            // The floor is taken where the camera stands before the move.
            const float h = map->getHeight(localMatrix.m[3][0], localMatrix.m[3][2]);
            // Applied after the kHighest cap, so the ground wins: over ground at 4980 with a
            // clearance of 70 the camera ends at 5050.
            if (p.y < h + minHeightAboveGround) p.y = h + minHeightAboveGround;
        }
    }
    localMatrix.m[3][0] = p.x;
    localMatrix.m[3][1] = p.y;
    localMatrix.m[3][2] = p.z;
    refreshView();
}

void enCamera::setLocalMatrix(const gfx::Matrix& m) {
    if (const enMap* map = CameraMap()) {
        localMatrix = m;
        // Here the ground is sampled under the new position, and neither the map's edges nor
        // patchCamera plays a part.
        const float h = map->getHeight(m.m[3][0], m.m[3][2]);
        if (localMatrix.m[3][1] < h + kMatrixFloor) localMatrix.m[3][1] = h + kMatrixFloor;
    }
    refreshView();
}

void enCamera::setLocalMatrixUnclamped(const gfx::Matrix& m) {
    localMatrix = m;
    refreshView();
}

// ---- Steering ----------------------------------------------------------------------------------------

void enCamera::rebuild(float pitch, float yaw) {
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(yaw, pitch, 0.0f);
    m.m[3][0] = localMatrix.m[3][0];
    m.m[3][1] = localMatrix.m[3][1];
    m.m[3][2] = localMatrix.m[3][2];
    // Turning therefore obeys the kMatrixFloor clearance: a camera 80 above the ground rises to
    // 100 when it is turned. Without a map the turn is dropped.
    setLocalMatrix(m);
}

void enCamera::rotateYaw(float amount, int32_t steps) {
    // At the default speed of 2 pi, an amount of 1 and one step make a quarter turn.
    turnYaw(yawSpeed * amount * static_cast<float>(steps) * 0.25f);
}

void enCamera::turnYaw(float angle) {
    const gfx::Vec3 angles = matrixToAngles(localMatrix);
    rebuild(angles.x, angles.y + angle);
}

void enCamera::rotatePitch(float amount, int32_t steps) {
    const gfx::Vec3 angles = matrixToAngles(localMatrix);
    // At the default speed, amount 0.1 and two steps add about 0.157. From a pitch of 1.2 that
    // would reach 1.357, so the default limit holds it at 1.3.
    float pitch = angles.x + pitchSpeed * amount * static_cast<float>(steps) * 0.25f;
    if (pitch < minPitch) pitch = minPitch;
    if (pitch > maxPitch) pitch = maxPitch;
    rebuild(pitch, angles.y);
}

void enCamera::moveForward(float amount, int32_t steps) {
    const gfx::Matrix world = getWorldMatrix();
    // The height part is dropped before normalizing, so a steeply tilted camera covers as much
    // ground per step as a level one.
    const gfx::Vec3 f = gfx::Vec3Normalize({world.m[2][0], 0.0f, world.m[2][2]});
    setLocalPositionVector(getLocalPosition() + f * (amount * static_cast<float>(steps)));
}

void enCamera::moveSideways(float amount, int32_t steps) {
    const gfx::Matrix world = getWorldMatrix();
    const gfx::Vec3 s = gfx::Vec3Normalize({world.m[0][0], 0.0f, world.m[0][2]});
    setLocalPositionVector(getLocalPosition() + s * (amount * static_cast<float>(steps)));
}

void enCamera::changeHeight(float amount, int32_t steps) {
    gfx::Vec3 p = getLocalPosition();
    p.y += heightSpeed * amount * static_cast<float>(steps);
    // The cap comes before the placement, whose ground clearance can still lift the camera above
    // maxHeight over high terrain.
    if (p.y > maxHeight) p.y = maxHeight;
    setLocalPositionVector(p);
}

void enCamera::shake(float duration, float amplitude) {
    if (CameraShakeDisabled()) return;
    shakeDuration = shakeTimeLeft = duration;
    shakeAmplitude = amplitude;
}

void enCamera::stepShake(float dt) {
    // Also keeps a shake of zero duration away from the division below.
    if (shakeTimeLeft <= 0.0f) return;
    // Takes the previous step's offset out first, so the random offsets replace each other and do
    // not add up into a drift.
    const gfx::Vec3 p = getLocalPosition() - lastShakeOffset;
    shakeTimeLeft -= dt;
    // The last offset stays in the position (and recorded) until the next shake's first step.
    if (shakeTimeLeft <= 0.0f) return;
    // The strength fades linearly with the time left: amplitude 10 and duration 2 with 1.5 left
    // give 7.5.
    const float a = shakeAmplitude * (1.0f - (shakeDuration - shakeTimeLeft) / shakeDuration);
    lastShakeOffset.x = ShakeComponent(a);
    lastShakeOffset.y = ShakeComponent(a);
    lastShakeOffset.z = ShakeComponent(a);
    setLocalPositionVector(p + lastShakeOffset);
}

uint32_t enCamera::update(float dt) {
    // The order matters: the shake and the node's update may move the camera, and the view and
    // side planes must be taken from the final placement.
    stepShake(dt);
    enDummyEffect::update(dt);
    refreshView();
    updateViewCorners();
    return 0;
}

// ---- Queries ------------------------------------------------------------------------------------------

void enCamera::getScreenRay(gfx::Vec3* out, int32_t px, int32_t py) {
    const float w = static_cast<float>(viewport.width), h = static_cast<float>(viewport.height);
    const float p11 = projection.m[0][0], p22 = projection.m[1][1];
    // Maps the pixel to -1..1, with y flipped because pixels count downward, then divides by the
    // projection's scales to get a view direction at depth 1. In a 1024 wide viewport px 512 gives
    // x = 0.
    gfx::Vec3 v{w > 0 && p11 != 0 ? (2.0f * static_cast<float>(px) / w - 1.0f) / p11 : 0.0f,
                h > 0 && p22 != 0 ? -(2.0f * static_cast<float>(py) / h - 1.0f) / p22 : 0.0f, 1.0f};
    *out = gfx::Vec3Normalize(gfx::Vec3TransformNormal(v, getWorldMatrix()));
}

void enCamera::getCenterPointAtHeight(gfx::Vec3* out, const gfx::Vec3& point) {
    gfx::Vec3 r;
    getScreenRay(&r, static_cast<int32_t>(viewport.width >> 1), static_cast<int32_t>(viewport.height >> 1));
    const gfx::Vec3 eye = getWorldPosition();
    if (r.y == 0.0f) {
        // A horizontal centre ray meets no other height.
        *out = eye;
        return;
    }
    // The distance along the ray from the eye's height to the point's. With the eye at 100, the
    // point at 0 and r.y = -0.5, t is 200, and stepping back from the point by r * 200 returns to
    // height 100.
    const float t = (point.y - eye.y) / r.y;
    *out = point - r * t;
}

void enCamera::projectToScreen(gfx::Vec3* out, const gfx::Vec3& point) {
    // A point behind the camera still gets a pixel. With the usual perspective its depth then
    // exceeds 1, so callers can tell it by that.
    const gfx::Vec3 q = gfx::Vec3TransformCoord(point, gfx::MatrixMultiply(view, projection));
    const float w = static_cast<float>(viewport.width), h = static_cast<float>(viewport.height);
    *out = {w * (q.x + 1.0f) * 0.5f, h * (1.0f - q.y) * 0.5f, q.z};
}

void ProjectToScreen(gfx::Vec3* out, const gfx::Vec3& point) {
    enViewCamera& camera = MainSceneCamera();
    const gfx::Vec3 q =
        gfx::Vec3TransformCoord(point, gfx::MatrixMultiply(camera.viewMatrix(), camera.projectionMatrix()));
    *out = {camera.viewportWidth() * (q.x + 1.0f) * 0.5f, camera.viewportHeight() * (1.0f - q.y) * 0.5f, q.z};
}

void enCamera::updateViewCorners() {
    const gfx::Vec3 eye = getWorldPosition();
    const int32_t x = static_cast<int32_t>(viewport.x), y = static_cast<int32_t>(viewport.y);
    const int32_t w = static_cast<int32_t>(viewport.width), h = static_cast<int32_t>(viewport.height);
    getScreenRay(&cornerRays[0], x + w, y);
    getScreenRay(&cornerRays[1], x, y);
    getScreenRay(&cornerRays[2], x, y + h);
    getScreenRay(&cornerRays[3], x + w, y + h);
    const gfx::Vec3 topRight = eye + cornerRays[0], topLeft = eye + cornerRays[1];
    const gfx::Vec3 bottomLeft = eye + cornerRays[2], bottomRight = eye + cornerRays[3];
    // Each plane passes through the eye and two neighbouring corners. The corners are taken in one
    // direction around the screen, so all four normals face the same way relative to the view
    // volume; swapping two points would flip one plane.
    planes[kTop] = gfx::PlaneNormalize(gfx::PlaneFromPoints(topRight, eye, topLeft));
    planes[kLeft] = gfx::PlaneNormalize(gfx::PlaneFromPoints(topLeft, eye, bottomLeft));
    planes[kBottom] = gfx::PlaneNormalize(gfx::PlaneFromPoints(bottomLeft, eye, bottomRight));
    planes[kRight] = gfx::PlaneNormalize(gfx::PlaneFromPoints(bottomRight, eye, topRight));
}

void enCamera::sidePlanes(gfx::Plane out[4]) {
    // The order handed out differs from the storage order, so copying the array as it stands would
    // mix up the planes.
    out[0] = planes[kLeft];
    out[1] = planes[kRight];
    out[2] = planes[kTop];
    out[3] = planes[kBottom];
}

// ---- The patch camera ------------------------------------------------------------------------------------

void enCamera::pointAtArea(float a, float b) {
    const int32_t col = static_cast<int32_t>(a), row = static_cast<int32_t>(b);
    frameMapPatches(col, row, col, row);
}

void enCamera::frameMapPatches(int32_t col0, int32_t row0, int32_t col1, int32_t row1) {
    const enMap* map = CameraMap();
    if (!map) return;
    float first[4], last[4];
    map->getPatchRect(col0, row0, first);
    map->getPatchRect(col1, row1, last);
    // The first patch supplies the starting edges and the last one the ending edges, all at height
    // 0, so one patch given twice frames just itself.
    frameQuad({first[0], 0, first[1]}, {last[2], 0, first[1]}, {last[2], 0, last[3]}, {first[0], 0, last[3]});
}

void enCamera::frameQuad(const gfx::Vec3& p0, const gfx::Vec3& p1, const gfx::Vec3& p2, const gfx::Vec3& p3) {
    // The axes come from the quad's own edges: p0 to p1 is right and p3 to p0 is up. For (0,0,0),
    // (100,0,0) and p3 at (0,0,-100) the forward axis is (0,-1,0), straight down.
    const gfx::Vec3 xAxis = gfx::Vec3Normalize(p1 - p0);
    const gfx::Vec3 yAxis = gfx::Vec3Normalize(p0 - p3);
    const gfx::Vec3 zAxis = gfx::Vec3Normalize(gfx::Vec3Cross(xAxis, yAxis));
    const gfx::Vec3 position = getWorldPosition();
    gfx::Matrix m;
    const gfx::Vec3 rows[4] = {xAxis, yAxis, zAxis, position};
    for (int r = 0; r < 4; ++r) {
        m.m[r][0] = rows[r].x;
        m.m[r][1] = rows[r].y;
        m.m[r][2] = rows[r].z;
        m.m[r][3] = r == 3 ? 1.0f : 0.0f;
    }
    // Must precede the transforms below, which read the view matrix it refreshes.
    setLocalMatrix(m);
    const gfx::Vec3 v0 = gfx::Vec3TransformCoord(p0, view);
    const gfx::Vec3 v1 = gfx::Vec3TransformCoord(p1, view);
    const gfx::Vec3 v3 = gfx::Vec3TransformCoord(p3, view);
    (void)p2;
    // The near plane sits at half the quad's depth, so the edges are halved too. Edges at -50 and
    // 50 at depth 200 become -25 and 25 at 100, and widen to the full quad at the far plane.
    projection = gfx::MatrixPerspectiveOffCenterLH(v0.x * 0.5f, v1.x * 0.5f, v3.y * 0.5f, v0.y * 0.5f, v0.z * 0.5f,
                                                   v0.z);
    publishProjection();
}
