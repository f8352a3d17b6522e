/*
 * Advances a node along its flight one frame at a time. The base update asks the subclass's step
 * for the end point, tests that segment against surface and target, and either stops the node at
 * the hit or moves it on and charges the distance flown. init has to come first, as it links the
 * owner and fills the distance.
 */
#include "scene/motion/point_movers.h"

#include <algorithm>

#include "scene/motion/motion_terrain.h"
#include "scene/terrain/map.h"

namespace gfx = plat::gfx;

void en3DMover::init(enTransform* ownerNode, enTransform* targetNode, const gfx::Vec3& v, float speed,
                     float limit, bool terrain, bool facing) {
    setOwnerLink(ownerNode);
    if (ownerNode) setIgnoreCamera(ownerNode->ignoreCamera);
    target.hold(targetNode, ownerNode);
    vector = v;
    speedOrGravity = speed;
    distanceLimit = limit;
    distanceLeft = limit;
    terrainFlag = terrain ? 1 : 0;
    facingFlag = facing ? 1 : 0;
}

uint32_t en3DMover::update(float dt) {
    enEffect::update(dt);
    enTransform* moved = getTransformOwner();
    if (!moved) return kFinished;
    const gfx::Vec3 from = moved->getLocalPosition();
    const gfx::Vec3 to = step(dt, from);

    // The surface is tested before the target: a shell that reaches both stops on the ground.
    bool hit = false;
    gfx::Vec3 at;
    if (terrainFlag) {
        float surface = MotionSurfaceHeight(to.x, to.z);
        if (enMap* map = MotionTerrainMap()) surface = std::max(map->getGroundHeight(to.x, to.z), map->waterLevel);
        if (to.y < surface) {
            hit = true;
            // The midpoint of the step approximates the crossing, so no search along the segment
            // is needed.
            at = (from + to) * 0.5f;
        }
    }
    if (!hit && target) hit = target->intersectsRay(from, to, &at);
    if (hit) {
        moved->setLocalPositionVector(at);
        moved->reinsertIntoWorld();
        return kFinished;
    }
    // The limit is checked after the move, so the last step may pass it: a limit of 100 with steps
    // of 30 ends at 120.
    distanceLeft -= gfx::Vec3Length(to - from);
    moved->setLocalPositionVector(to);
    moved->reinsertIntoWorld();
    if (facingFlag) {
        gfx::Vec3 up{0, 1, 0};
        moved->setLocalAxes(gfx::Vec3Normalize(to - from), up);
    }
    return distanceLeft > 0.0f ? 0 : kFinished;
}

gfx::Vec3 en3DLinearMover::step(float dt, const gfx::Vec3& position) {
    return position + vector * (speedOrGravity * dt);
}

void en3DParabolicMover::init(enTransform* ownerNode, enTransform* targetNode, const gfx::Vec3& direction,
                              float speed, float limit, bool terrain, bool facing) {
    en3DMover::init(ownerNode, targetNode, gfx::Vec3Normalize(direction) * speed, kGravity, limit, terrain, facing);
}

gfx::Vec3 en3DParabolicMover::step(float dt, const gfx::Vec3& position) {
    // Velocity changes before position, so the first step already falls: with dt 0.1, y speed
    // drops by 15 and height by 1.5.
    vector.y += speedOrGravity * dt;
    return position + vector * dt;
}
