// The node's matrices and placement, visibility, bounds and the laying of its geometry on the
// terrain.
#include <cmath>
#include <cstring>

#include "core/gfx/buffers/vertex_buffer.h"
#include "scene/curves/field_selectors.h"
#include "scene/effects/bounding_box.h"
#include "scene/links/engine_switches.h"
#include "scene/links/scene_view.h"
#include "scene/links/view_camera.h"
#include "scene/transform.h"

namespace gfx = plat::gfx;

// The local transform applies first and the owner's after it, so the translation sits in row 3.
// Nothing is cached: the call climbs the owner chain anew, so it reflects a moved owner at once
// and costs one multiplication per level.
gfx::Matrix enTransform::getWorldMatrix() {
    if (!owner) return localMatrix;
    return gfx::MatrixMultiply(localMatrix, owner->getWorldMatrix());
}

// With ignoreCamera set the view matrix is left out, so the node's placement is read as if it were
// already relative to the camera.
gfx::Matrix enTransform::getWorldViewMatrix() {
    const gfx::Matrix world = getWorldMatrix();
    if (ignoreCamera) return world;
    return gfx::MatrixMultiply(world, MainSceneCamera().viewMatrix());
}

gfx::Vec3 enTransform::getLocalPosition() {
    return {localMatrix.m[3][0], localMatrix.m[3][1], localMatrix.m[3][2]};
}

gfx::Vec3 enTransform::getWorldPosition() {
    if (!owner) return getLocalPosition();
    const gfx::Matrix world = getWorldMatrix();
    return {world.m[3][0], world.m[3][1], world.m[3][2]};
}

void enTransform::setLocalPositionVector(const gfx::Vec3& p) {
    localMatrix.m[3][0] = p.x;
    localMatrix.m[3][1] = p.y;
    localMatrix.m[3][2] = p.z;
}

void enTransform::setLocalPosition(float x, float y, float z) {
    setLocalPositionVector({x, y, z});
}

// Writes the upper three rows as side, up and forward, and leaves the translation row alone. The
// vectors go in as given, so they should be unit length and perpendicular or the matrix will scale
// or skew. Up (0,1,0) with forward (0,0,1) gives side (1,0,0), the unturned node.
void enTransform::setLocalOrientation(const gfx::Vec3& forward, const gfx::Vec3& up) {
    const gfx::Vec3 side = gfx::Vec3Cross(up, forward);
    const gfx::Vec3 rows[3] = {side, up, forward};
    for (int r = 0; r < 3; ++r) {
        localMatrix.m[r][0] = rows[r].x;
        localMatrix.m[r][1] = rows[r].y;
        localMatrix.m[r][2] = rows[r].z;
    }
}

// The position is written before the view is asked to refile the node, so the refiling works with
// the new place. The plain position setters skip that second step.
void enTransform::moveTo(float x, float y, float z) {
    setLocalPosition(x, y, z);
    reinsertIntoWorld();
}

// The arguments come as up then forward, and are swapped here into the order setLocalOrientation
// takes.
void enTransform::orient(float upX, float upY, float upZ, float forwardX, float forwardY, float forwardZ) {
    setLocalOrientation({forwardX, forwardY, forwardZ}, {upX, upY, upZ});
}

// Squares up the axes: side is normalised, then up is rebuilt from forward and side and handed
// back to the caller. Forward (0,0,1) with up (0,1,1) gives side (1,0,0) and up (0,1,0). Forward
// is not normalised, so it must arrive with unit length and must not be parallel to up.
void enTransform::setLocalAxes(const gfx::Vec3& forward, gfx::Vec3& up) {
    const gfx::Vec3 side = gfx::Vec3Normalize(gfx::Vec3Cross(up, forward));
    up = gfx::Vec3Cross(forward, side);
    const gfx::Vec3 rows[3] = {side, up, forward};
    for (int r = 0; r < 3; ++r) {
        localMatrix.m[r][0] = rows[r].x;
        localMatrix.m[r][1] = rows[r].y;
        localMatrix.m[r][2] = rows[r].z;
    }
}

void enTransform::reinsertIntoWorld() {
    if (owner) return;  // its owner carries it
    if (enSceneView* view = GetSceneView()) view->reinsertTransform(this);
}

gfx::Vec3 enTransform::getObjectPositionInLocalSpace(enTransform* other) {
    if (!other) return {};
    gfx::Matrix inverse;
    gfx::MatrixInverse(getWorldMatrix(), &inverse);
    return gfx::Vec3TransformCoord(other->getWorldPosition(), inverse);
}

// Gives radians, with the third angle fixed at 0. Both angles come out right for a turn about x
// followed by a turn about y; a roll about z is not recovered.
gfx::Vec3 matrixToAngles(const gfx::Matrix& m) {
    return {std::atan2(-m.m[2][1], m.m[1][1]), std::atan2(-m.m[0][2], m.m[0][0]), 0.0f};
}

// The scale is kept beside the matrix, not in it, so getWorldMatrix() and getWorldPosition() do
// not include it.
void enTransform::setScale(float x, float y, float z) {
    item.scale[0] = x;
    item.scale[1] = y;
    item.scale[2] = z;
}

float enTransform::getBBoxSize() const {
    return localBox ? localBox->radius : 0.0f;
}

// The sphere test rejects most misses before the box test runs. A node without a box cannot be
// hit, and hit is not written when either early test fails.
bool enTransform::intersectsRay(const gfx::Vec3& start, const gfx::Vec3& end, gfx::Vec3* hit) {
    if (!localBox || !localBox->intersectSphere(start, end)) return false;
    return localBox->intersectRay(hit, start, end) != 0;
}

// The pointers lead into this node, so whatever binds to one must not outlive it.
// attachInterpolator() treats a null result as an error and attaches nothing.
float* enTransform::fieldOfSelector(int32_t selector) {
    switch (selector) {
        case kFieldScaleX:
            return &item.scale[0];
        case kFieldScaleY:
            return &item.scale[1];
        case kFieldScaleZ:
            return &item.scale[2];
        case kFieldEmissiveAlpha:
            return &item.d3dMaterial.emissive.a;
        case kFieldAmbientAlpha:
            return &item.d3dMaterial.ambient.a;
        case kFieldPositionX:
            return &localMatrix.m[3][0];
        case kFieldPositionY:
            return &localMatrix.m[3][1];
        case kFieldPositionZ:
            return &localMatrix.m[3][2];
        case kFieldDiffuseRed:
            return &item.d3dMaterial.diffuse.r;
        case kFieldDiffuseGreen:
            return &item.d3dMaterial.diffuse.g;
        case kFieldDiffuseBlue:
            return &item.d3dMaterial.diffuse.b;
        case kFieldEmissiveRed:
            return &item.d3dMaterial.emissive.r;
        case kFieldEmissiveGreen:
            return &item.d3dMaterial.emissive.g;
        case kFieldEmissiveBlue:
            return &item.d3dMaterial.emissive.b;
        default:
            return nullptr;  // light range and mover speed belong to those classes
    }
}

void enTransform::updateVisibility() {
    visible = aggregateBox ? (aggregateBox->isVisible(false) ? 1 : 0) : 1;
}

// The node's own box is fitted first and the children's boxes are added to it. A child's aggregate
// box is used as it stands, without being refreshed here, so children should be up to date before
// their owner.
void enTransform::updateBounds() {
    if (!SceneBoundsSwitch() || !aggregateBox) return;
    if (localBox) aggregateBox->fitWorldCorners(*localBox);
    for (enTransform* child : children) {
        if (!child->aggregateBox || child->renderMode == 1) continue;
        const int32_t type = child->typeCode;
        if (type == kClassMeshInstance || type == kClassGeometry || type == kClassDynamicGeometry ||
            type == kClassParticleSystem)
            aggregateBox->growByWorldCorners(*child->aggregateBox);
    }
}

// Sets each vertex 2.5 above the terrain under it, using only the node's world position and scale
// to find that spot. The height is stored relative to the node: with the node at y 10, y scale 2
// and surface height 20, the vertex gets (22.5 - 10) / 2 = 6.25.
void enTransform::drapeOnTerrain() {
    enVertexBuffer* buffer = item.vertexBuffer;
    enSceneView* view = GetSceneView();
    if (!buffer || !view) return;
    uint8_t* bytes = nullptr;
    if (buffer->lock(&bytes) != 0 || !bytes) return;
    const uint32_t stride = buffer->stride();
    const uint32_t count = buffer->vertexCount();
    // Each vertex must begin with three floats, as they are read and written in place. The buffer
    // is already locked here, so this exit has to unlock it.
    if (stride < 3 * sizeof(float)) {
        buffer->unlock(false);
        return;
    }
    const gfx::Vec3 p = getWorldPosition();
    const float* s = item.scale;
    const bool scaled = s[0] != 1.0f || s[1] != 1.0f || s[2] != 1.0f;
    // An axis scaled by 0 has no size to divide back by: it is left undivided.
    auto unscale = [scaled](float value, float factor) {
        return scaled && factor != 0.0f ? value / factor : value;
    };
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* at = bytes + static_cast<size_t>(i) * stride;
        float v[3];
        // Copied through a local array because the buffer is raw bytes and the stride need not
        // keep floats aligned.
        std::memcpy(v, at, sizeof(v));
        const float x = scaled ? v[0] * s[0] + p.x : v[0] + p.x;
        const float z = scaled ? v[2] * s[2] + p.z : v[2] + p.z;
        const float y = view->surfaceHeight(x, z) + 2.5f;
        v[0] = unscale(x - p.x, s[0]);
        v[1] = unscale(y - p.y, s[1]);
        v[2] = unscale(z - p.z, s[2]);
        std::memcpy(at, v, sizeof(v));
    }
    buffer->unlock(true);
}
