// Standing a node on the terrain by its move type: turning only, upright on the surface, or
// leaning with the ground (models on the plane of their feet).
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/mesh/rigid_skinned_mesh.h"
#include "scene/links/terrain_alignment.h"
#include "scene/models/bone_transform.h"
#include "scene/models/mesh_instance.h"
#include "scene/motion/motion_terrain.h"
#include "scene/motion/node_motion.h"
#include "scene/transform.h"

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kMoveTurnOnly = 4;
constexpr int32_t kMoveUpright = 5;
constexpr uint32_t kFrontFootTag = 13;
constexpr uint32_t kBackFootTag = 14;
// Only the first four feet make the planes.
constexpr size_t kMaxFeet = 4;
// Below this the feet's cross product is taken for no plane at all.
constexpr float kFlatFeet = 1e-6f;

bool LeansWithGround(int32_t moveType) {
    return moveType == 1 || moveType == 6;
}

// Where the vertical line through (x, z) meets the plane through three points; false when the
// plane stands vertical.
bool PlaneHeightAt(const gfx::Vec3& a, const gfx::Vec3& b, const gfx::Vec3& c, float x, float z, float* y) {
    const gfx::Plane plane = gfx::PlaneFromPoints(a, b, c);
    gfx::Vec3 hit;
    if (!gfx::PlaneIntersectLine(plane, {x, -1000.0f, z}, {x, 1000.0f, z}, &hit) || !std::isfinite(hit.y))
        return false;
    *y = hit.y;
    return true;
}

gfx::Vec3 UpwardNormal(const gfx::Vec3& n) {
    const gfx::Vec3 unit = gfx::Vec3Normalize(n);
    return unit.y < 0.0f ? unit * -1.0f : unit;
}

void StandOnFeet(enMeshInstance& model, gfx::Vec3& p, gfx::Vec3& n) {
    std::vector<gfx::Vec3> feet;
    for (enBoneTransform* bone : model.bones) {
        const uint32_t tag = bone->getTag();
        if (tag != kFrontFootTag && tag != kBackFootTag) continue;
        gfx::Vec3 c = bone->getWorldPosition();
        c.y = MotionStandingHeight(c.x, c.z, &model);
        feet.push_back(c);
        if (feet.size() == kMaxFeet) break;
    }
    if (feet.size() < 3) return;
    // Feet in one point or on one line make no plane (a pose that gathers them): the model keeps
    // the terrain's normal and its standing height.
    const gfx::Vec3 first = gfx::Vec3Cross(feet[1] - feet[0], feet[2] - feet[1]);
    if (!(gfx::Vec3Length(first) > kFlatFeet)) return;
    n = UpwardNormal(first);
    float y = p.y;
    const bool onFirst = PlaneHeightAt(feet[0], feet[1], feet[2], p.x, p.z, &y);
    if (feet.size() == 4) {
        const gfx::Vec3 second = gfx::Vec3Cross(feet[2] - feet[1], feet[3] - feet[2]);
        if (gfx::Vec3Length(second) > kFlatFeet) n = gfx::Vec3Normalize(n + UpwardNormal(second));
        float other = y;
        if (PlaneHeightAt(feet[0], feet[2], feet[3], p.x, p.z, &other)) y = onFirst ? std::max(y, other) : other;
    }
    p.y = y;
    model.setLocalPositionVector(p);
}

// Forward along f leaning with the up axis n.
void OrientLeaning(enTransform& node, gfx::Vec3 f, const gfx::Vec3& n) {
    f.y = 0.0f;
    f = gfx::Vec3Normalize(f);
    if (gfx::Vec3Length(f) == 0.0f) f = {0, 0, 1};
    const gfx::Vec3 b = gfx::Vec3Normalize(gfx::Vec3Cross(f, {0, 1, 0}));
    const gfx::Vec3 m = gfx::Vec3Normalize(gfx::Vec3Cross(n, b));
    node.setLocalOrientation(m, n);
}

void AlignNodeToTerrain(enTransform& node, const gfx::Vec3* lookAt) {
    alignToTerrain(node, lookAt);
}

}  // namespace

void alignToTerrain(enTransform& node, const gfx::Vec3* lookAt) {
    gfx::Vec3 p = node.getWorldPosition();
    gfx::Vec3 f{0, 0, 1};
    if (lookAt) {
        const gfx::Vec3 towards = *lookAt - p;
        if (gfx::Vec3Length(towards) > 0.0f) f = gfx::Vec3Normalize(towards);
    }
    if (node.moveType == kMoveTurnOnly) {
        const gfx::Vec3 side = gfx::Vec3Normalize(gfx::Vec3Cross({0, 1, 0}, f));
        node.setLocalOrientation(f, gfx::Vec3Cross(f, side));
        return;
    }
    if (node.moveType == kMoveUpright) {
        gfx::Vec3 forward = gfx::Vec3Normalize({f.x, 0.0f, f.z});
        if (gfx::Vec3Length(forward) == 0.0f) forward = {0, 0, 1};
        gfx::Vec3 local = node.getLocalPosition();
        local.y = MotionSurfaceHeight(local.x, local.z);
        node.setLocalPositionVector(local);
        node.setLocalOrientation(forward, {0, 1, 0});
        return;
    }
    auto* model = dynamic_cast<enMeshInstance*>(&node);
    p.y = MotionStandingHeight(p.x, p.z, model);
    node.setLocalPositionVector(p);
    gfx::Vec3 n{0, 1, 0};
    if (LeansWithGround(node.moveType)) {
        n = MotionTerrainNormal(p.x, p.z);
        OrientLeaning(node, f, n);
        if (model) StandOnFeet(*model, p, n);
    }
    OrientLeaning(node, f, n);
}

void InstallNodeMotion() {
    SetTerrainAligner(AlignNodeToTerrain);
}
