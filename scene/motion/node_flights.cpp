// Flights started on a node: each makes a mover or orienter, sets it up with the node as its
// owner and appends it to the node's child list, which holds it from then on.
#include <cmath>

#include "core/base/user_data/log.h"
#include "scene/motion/motion_terrain.h"
#include "scene/motion/node_motion.h"
#include "scene/motion/orienters.h"
#include "scene/motion/point_movers.h"
#include "scene/motion/vehicle_movers.h"
#include "scene/transform.h"

namespace gfx = plat::gfx;

namespace {

// The launch speeds below are solved for this gravity, so a shot lands where computed only if its
// mover falls at the same rate.
constexpr float kBallisticGravity = 150.0f;
constexpr float kFlightPi = 3.14159265358979f;

// The third row of the world matrix, not normalised: a scaled node gives a longer or shorter axis.
// Callers that need unit length normalise it themselves.
gfx::Vec3 ForwardAxis(enTransform& node) {
    const gfx::Matrix world = node.getWorldMatrix();
    return {world.m[2][0], world.m[2][1], world.m[2][2]};
}

// The child list takes the new child; the creator's reference goes.
template <typename T>
T* AppendChild(enTransform& node, T* child) {
    // Added before the release, so that the reference count does not reach zero in between.
    node.addChild(child);
    child->Release();
    return child;
}

bool FiniteVec(const gfx::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

enBallisticLaunch ComputeBallisticLaunch(const gfx::Vec3& from, const gfx::Vec3& to, const gfx::Vec3& forward) {
    enBallisticLaunch launch;
    const gfx::Vec3 d = to - from;
    const float x = std::sqrt(d.x * d.x + d.z * d.z);
    // Three times the straight distance leaves room for the curve, which is longer than the line.
    launch.limit = 3.0f * gfx::Vec3Length(d);
    const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (flat > 0.0f) {
        const float k = forward.y / flat;
        // With k the slope of the axis, a shot rises k * x - g * x * x / (2 * h * h) over the
        // distance x. Setting that rise to d.y and solving gives the horizontal speed h. For x =
        // 100, d.y = 0 and k = 1, h is the root of 7500, about 86.6, and the full speed is about
        // 122.5.
        const float h = std::sqrt(std::fabs(x * (x * -kBallisticGravity) / ((x * k - d.y) * 2.0f)));
        const float v = h * k;
        const float speed = std::sqrt(h * h + v * v);
        // When x * k equals d.y the division above gives infinity, or NaN if x is 0 as well. Both
        // fail here and go on to the launches below.
        if (std::isfinite(speed) && std::isfinite(k)) {
            launch.direction = forward;
            launch.speed = speed;
            return launch;
        }
    }
    // The forward axis cannot carry the shot there: 45 degrees towards the point when that
    // reaches it (x - d.y > 0), else straight at it, fast enough to arrive.
    if (x > 0.0f && x - d.y > 0.0f) {
        // The horizontal part has length 1, as does the vertical one, which makes the 45 degrees.
        launch.direction = gfx::Vec3Normalize({d.x / x, 1.0f, d.z / x});
        // The same formula with k = 1. For x = 100 and d.y = 50, h is the root of 15000, about
        // 122.5, and the speed about 173.2.
        const float h = std::sqrt(x * x * kBallisticGravity / ((x - d.y) * 2.0f));
        launch.speed = std::sqrt(2.0f) * h;
    } else {
        const float length = gfx::Vec3Length(d);
        launch.direction = length > 0.0f ? d * (1.0f / length) : gfx::Vec3{0, 1, 0};
        // Climbing straight up by a length needs the root of 2 * g * length; the added 1 carries
        // the shot past the point. A length of 75 gives 150 + 1 = 151, and a length of 0 gives
        // speed 1 straight up.
        launch.speed = std::sqrt(2.0f * kBallisticGravity * length) + 1.0f;
    }
    // Coordinates that are NaN or infinite end here as a launch with no speed, so they do not
    // reach the mover.
    if (!FiniteVec(launch.direction) || !std::isfinite(launch.speed)) {
        launch.direction = {0, 1, 0};
        launch.speed = 0.0f;
    }
    if (!std::isfinite(launch.limit)) launch.limit = 0.0f;
    return launch;
}

enTransform* forwardFly(enTransform& node, enTransform* target, float speed) {
    if (!target) {
        LogError("forwardFly: no target to fly to");
        return nullptr;
    }
    auto* mover = new en3DLinearMover();
    // Measured once, from the node's position to the target's centre at the start of the flight.
    const float limit = gfx::Vec3Length(target->getCenterPosition() - node.getWorldPosition());
    mover->init(&node, target, gfx::Vec3Normalize(ForwardAxis(node)), speed, limit, false, true);
    return AppendChild(node, mover);
}

enTransform* linearFlyD(enTransform& node, const gfx::Vec3& direction, float speed) {
    auto* mover = new en3DLinearMover();
    mover->init(&node, nullptr, gfx::Vec3Normalize(direction), speed, kLinearFlyDistance, true, false);
    return AppendChild(node, mover);
}

enTransform* linearFly(enTransform& node, const gfx::Vec3& point, float speed, bool facing) {
    // Changes the path stored on the node, so two calls lower it by 40. The point is a reference:
    // an element of this same path would be lowered before the way to it is measured.
    for (gfx::Vec3& p : node.currentCommand.path) p.y -= kLinearFlyPathDrop;
    const gfx::Vec3 way = point - node.getWorldPosition();
    auto* mover = new en3DLinearMover();
    mover->init(&node, nullptr, gfx::Vec3Normalize(way), speed, gfx::Vec3Length(way), false, facing);
    return AppendChild(node, mover);
}

enTransform* parabolicFly(enTransform& node, enTransform* target) {
    gfx::Vec3 aim;
    if (target) {
        // A target wins over the path, whose last point is used only without one.
        aim = target->getCenterPosition();
    } else if (!node.currentCommand.path.empty()) {
        aim = node.currentCommand.path.back();
    } else {
        LogError("parabolicFly: neither a target nor a path to fly to");
        return nullptr;
    }
    const enBallisticLaunch launch = ComputeBallisticLaunch(node.getWorldPosition(), aim, ForwardAxis(node));
    auto* mover = new en3DParabolicMover();
    mover->init(&node, target, launch.direction, launch.speed, launch.limit, true, true);
    return AppendChild(node, mover);
}

enTransform* parabolicFly(enTransform& node, const gfx::Vec3& direction, float speed, bool facing) {
    auto* mover = new en3DParabolicMover();
    // The direction is passed on as given, not normalised as in linearFlyD.
    mover->init(&node, nullptr, direction, speed, kParabolicFlyDistance, true, facing);
    return AppendChild(node, mover);
}

enTransform* parabolicTargetting(enTransform& node, enTransform* target, enTransform* part, float turnRate) {
    if (!target) {
        LogError("parabolicTargetting: no target to aim at");
        return nullptr;
    }
    auto* orienter = new en3DParabolicOrienter();
    // The last argument tells the orienter that the node itself is the part, which reverses its
    // sense of turning.
    orienter->init(&node, part ? part : &node, target, turnRate, part == nullptr);
    return AppendChild(node, orienter);
}

enTransform* parabolicTargetting(enTransform& node, const gfx::Vec3& point, enTransform* part, float turnRate) {
    auto* orienter = new en3DParabolicOrienter();
    orienter->init(&node, part ? part : &node, point, turnRate, part == nullptr);
    return AppendChild(node, orienter);
}

namespace {

// The kept helicopter mover, or null; a dead one is let go first.
en3DHelicopterMover* KeptHelicopter(enTransform& node) {
    // The field is cleared before the node's own reference is released, so the node does not keep
    // a pointer to a mover that may be gone.
    if (node.helicopterMover && !node.helicopterMover->isAlive()) {
        enTransform* dead = node.helicopterMover;
        node.helicopterMover = nullptr;
        dead->Release();
    }
    return static_cast<en3DHelicopterMover*>(node.helicopterMover);
}

}  // namespace

enTransform* helicopterFly(enTransform& node, const gfx::Vec3& point) {
    if (en3DHelicopterMover* kept = KeptHelicopter(node)) {
        // No new child is made, so the child list does not grow with repeated calls.
        kept->setTarget(point);
        return kept;
    }
    auto* mover = new en3DHelicopterMover();
    // This reference is the node's own; the child list takes a second one.
    node.helicopterMover = mover;
    // The height of the given point is not used for a new mover; the surface height at its x and z
    // takes its place.
    mover->init(&node, {point.x, MotionSurfaceHeight(point.x, point.z), point.z}, ForwardAxis(node),
                kHelicopterSpeed, kHelicopterSpeed, kFlightPi / 2.0f);
    // There is no release here, unlike in AppendChild: the creator's reference stays as the one
    // behind helicopterMover, and KeptHelicopter gives it back once the mover is dead.
    node.addChild(mover);
    return mover;
}

// Returns the stored pointer as it is, so the mover may be null or already dead.
en3DHelicopterMover* helicopterMover(enTransform& node) {
    return static_cast<en3DHelicopterMover*>(node.helicopterMover);
}

gfx::Vec3 getHelicopterTarget(enTransform& node) {
    // This query can change the node: a dead mover is let go on the way. The node's own position
    // is then the answer.
    if (en3DHelicopterMover* kept = KeptHelicopter(node)) return kept->getTarget();
    return node.getWorldPosition();
}

enTransform* rocketFly(enTransform& node, const gfx::Vec3& point) {
    auto* mover = new en3DRocketMover();
    mover->init(&node, nullptr, point, ForwardAxis(node), kRocketSpeed);
    return AppendChild(node, mover);
}

enTransform* rocketFly(enTransform& node, enTransform* target) {
    if (!target) {
        LogError("rocketFly: no target to fly to");
        return nullptr;
    }
    auto* mover = new en3DRocketMover();
    // The point is left at its default, since the target takes its place.
    mover->init(&node, target, {}, ForwardAxis(node), kRocketSpeed);
    return AppendChild(node, mover);
}

enTransform* starshipFly(enTransform& node, const gfx::Vec3& point, float speed) {
    auto* mover = new en3DShipMover();
    mover->init(&node, nullptr, point, ForwardAxis(node), speed);
    return AppendChild(node, mover);
}
