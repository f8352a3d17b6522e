/*
 * Steers three kinds of vehicle by the same frame cycle: read the owner's world position and the
 * target, work out speed and direction, write the new position and re-file the owner in the world.
 * The result is written as a local position, so the owner must be a node without an owner of its
 * own. Each init sets the course that update then relies on, and kFinished ends the run. The
 * helicopter also carries state between frames for take-off, flight and landing, and owns a
 * reference to its rotor sound.
 */
#include "scene/motion/vehicle_movers.h"

#include <algorithm>
#include <cmath>

#include "scene/effects/bounding_box.h"
#include "scene/motion/motion_terrain.h"
#include "scene/motion/node_motion.h"

namespace gfx = plat::gfx;

namespace {

constexpr float kVehiclePi = 3.14159265358979f;

gfx::Vec3 TurnedAbout(const gfx::Vec3& v, const gfx::Vec3& axis, float angle) {
    return gfx::Vec3TransformNormal(v, gfx::MatrixRotationAxis(axis, angle));
}

float HorizontalDistance(const gfx::Vec3& a, const gfx::Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Moves value towards wanted by at most step.
float Towards(float value, float wanted, float step) {
    // The min and max stop the value exactly at the wanted one, so it cannot swing back and forth
    // around it.
    if (value < wanted) return std::min(value + step, wanted);
    return std::max(value - step, wanted);
}

}  // namespace

// ---- Helicopter ------------------------------------------------------------------------------------

en3DHelicopterMover::~en3DHelicopterMover() {
    stopRotor();
}

// The member is cleared before the sound is destroyed, so a second call finds nothing to do.
// Release then gives back the reference taken in init, which kept the pointer valid until here.
void en3DHelicopterMover::stopRotor() {
    if (!rotorSound) return;
    enTransform* sound = rotorSound;
    rotorSound = nullptr;
    sound->destroy();
    sound->Release();
}

void en3DHelicopterMover::init(enTransform* ownerNode, const gfx::Vec3& point, const gfx::Vec3& direction,
                               float maximumSpeed, float accel, float) {
    setOwnerLink(ownerNode);
    if (ownerNode) setIgnoreCamera(ownerNode->ignoreCamera);
    // A repeated init must end the earlier sound first, because the pointer to it is overwritten
    // next.
    stopRotor();
    // The owner's child list holds the sound; the mover keeps a reference of its own to stop it.
    if (ownerNode) rotorSound = play3DSound(*ownerNode, "chopper.wav", 1);
    if (rotorSound) rotorSound->AddRef();
    targetPoint = point;
    // Only the horizontal part counts. A direction pointing straight up or down leaves nothing,
    // and +Z is taken instead.
    heading = gfx::Vec3Normalize({direction.x, 0.0f, direction.z});
    if (gfx::Vec3Length(heading) == 0.0f) heading = {0, 0, 1};
    speed = 0.0f;
    maxSpeed = maximumSpeed;
    acceleration = accel;
    altitude = 0.0f;
    verticalSpeed = 0.0f;
    landingFlag = 0;
    speedFactor = 1.0f;
    bank = 0.0f;
    turnRate = kTurnRate;
    const gfx::Vec3 from = ownerNode ? ownerNode->getWorldPosition() : gfx::Vec3{};
    // With a maximum speed of 100, a target 80 units away is approached at no more than 70 but
    // with twice the usual turn rate.
    if (HorizontalDistance(from, point) < kNearTarget) {
        turnRate = kVehiclePi;
        maxSpeed *= 0.7f;
    }
}

void en3DHelicopterMover::setTarget(const gfx::Vec3& point) {
    targetPoint = point;
    landingFlag = 0;
}

// A held node takes precedence over the stored point and is read anew on each call, so a moving
// target is followed.
gfx::Vec3 en3DHelicopterMover::getTarget() {
    return target ? target->getWorldPosition() : targetPoint;
}

uint32_t en3DHelicopterMover::update(float dt) {
    enTransform* moved = getTransformOwner();
    if (!moved) {
        stopRotor();
        return kFinished;
    }
    gfx::Vec3 p = moved->getWorldPosition();
    const gfx::Vec3 oldHeading = heading;
    gfx::Vec3 t = getTarget();
    // In flight the target is lifted to the helicopter's own height, so the distance, facing and
    // braking below are purely horizontal.
    if (!landingFlag) t.y = p.y;
    const float dist = gfx::Vec3Length(p - t);

    // This is the sign of the acceleration, 1 or -1. It also decides the climb further down: only
    // a frame that speeds up sets the upward speed, while a braking frame keeps the vertical speed
    // it had.
    float a = 1.0f;
    gfx::Vec3 newHeading = heading;
    float stepLength = 0.0f;
    gfx::Vec3 next = p;
    if (!landingFlag) {
        const gfx::Vec3 to = gfx::Vec3Normalize(t - p);
        const float facing = gfx::Vec3Dot(heading, to);
        // Once aligned, the helicopter flies straight on and turns again only when the target lies
        // more than 120 degrees off its heading, for example after it was overflown or replaced.
        if (facing < -0.5f) alignedFlag = 0;
        gfx::Vec3 centre = p;
        float radius = 0.0f;
        if (!alignedFlag) {
            const gfx::Vec3 v = gfx::Vec3Cross(heading, to);
            // Rounding can push the length slightly above 1, where asin would give NaN.
            float angle = std::asin(std::min(gfx::Vec3Length(v), 1.0f));
            if (facing < 0.0f) angle += kVehiclePi / 2.0f;
            // The sign of v.y selects the side of the turn. Dead ahead or dead behind it is 0 and
            // the upward axis is used, so a turn can still begin.
            const gfx::Vec3 axis = v.y < 0.0f ? gfx::Vec3{0, -1, 0} : gfx::Vec3{0, 1, 0};
            float step = turnRate * dt;
            if (angle <= step) {
                step = angle;
                alignedFlag = 1;
            }
            newHeading = TurnedAbout(heading, axis, step);
            const gfx::Vec3 side = TurnedAbout(heading, axis, kVehiclePi / 2.0f);
            radius = turnRate > 0.0f ? speed / std::sqrt(turnRate) : 0.0f;
            centre = p + side * radius;
        }
        // Slow down when the target lies inside the turning circle, and within braking distance.
        if (!alignedFlag && gfx::Vec3Length(t - centre) < radius + 10.0f) a = -1.0f;
        // The braking distance is speed squared over twice the acceleration: at speed 40 and
        // acceleration 20 it is 40 units, plus half a unit of margin. The first test keeps a zero
        // acceleration out of the division.
        if (acceleration > 0.0f && dist < speed * speed * 0.5f / acceleration + 0.5f) a = -1.0f;
        // The minimum is applied last, so it wins even over a lower maximum, and braking cannot
        // halt the helicopter short of its target.
        speed = std::max(std::min(speed + a * acceleration * dt, maxSpeed), kMinSpeed);

        // Slower uphill, faster downhill.
        const float h0 = MotionSurfaceHeight(p.x, p.z);
        // The heading has unit length, so this samples the surface one unit ahead and the height
        // difference is the slope.
        const float h1 = MotionSurfaceHeight(p.x + newHeading.x, p.z + newHeading.z);
        const gfx::Vec3 g = gfx::Vec3Normalize({newHeading.x, h1 - h0, newHeading.z});
        // Level ground gives 1. A 45 degree descent gives 0.71 + 0.35 = 1.06, while the same climb
        // gives 0.35 and is raised to 0.45. The factor moves towards this by only 0.1 per second,
        // so short bumps hardly show.
        const float wanted = std::max(std::sqrt(g.x * g.x + g.z * g.z) - g.y * 0.5f, 0.45f);
        speedFactor = Towards(speedFactor, wanted, 0.1f * dt);

        stepLength = speedFactor * speed * dt;
        next = p + newHeading * stepLength;
        next.y = p.y;
        gfx::Vec3 up{0, 1, 0};
        moved->setLocalAxes(newHeading, up);
    }

    if (landingFlag) {
        verticalSpeed = -kVerticalSpeed;
    } else if (a >= 1.0f) {
        verticalSpeed = kVerticalSpeed;
    }
    altitude += verticalSpeed * dt;

    // The return drops this frame's horizontal step and leaves the stored heading as it was.
    // Landing also passes below this height, and the test for upward speed keeps it out of this
    // branch.
    if (altitude < kTakeOffHeight && verticalSpeed > 0.0f) {
        // Straight up first.
        p.y = MotionSurfaceHeight(p.x, p.z) + altitude;
        moved->setLocalPositionVector(p);
        moved->reinsertIntoWorld();
        return 0;
    }
    // Landing is exempt from the clamp, since its altitude has to reach zero or less to end the
    // flight.
    if (!landingFlag) altitude = std::clamp(altitude, 0.0f, kMaxAltitude);

    if (landingFlag || dist < stepLength || dist < 0.5f) {
        const gfx::Vec3 landing = getTarget();
        // Altitude changes its meaning here, from height above the terrain to height above the
        // landing point. Taking it from the current y avoids a vertical jump as the position snaps
        // to the target's x and z.
        if (!landingFlag) altitude = p.y - landing.y;
        moved->setLocalPositionVector({landing.x, landing.y + altitude, landing.z});
        moved->reinsertIntoWorld();
        landingFlag = 1;
        if (altitude <= 0.0f) {
            stopRotor();
            return kFinished;
        }
    } else {
        // Follow the ground under the helicopter and under the far corners of its bounds.
        float ground = MotionSurfaceHeight(next.x, next.z);
        if (moved->aggregateBox) {
            const gfx::Matrix boxWorld = moved->aggregateBox->getWorldMatrix();
            // The highest sample wins, so rising ground under the box lifts the helicopter before
            // its centre gets there.
            for (int i = 4; i < 8; ++i) {
                gfx::Vec3 corner;
                moved->aggregateBox->getCorner(&corner, i);
                corner = gfx::Vec3TransformCoord(corner, boxWorld);
                ground = std::max(ground, MotionSurfaceHeight(corner.x, corner.z));
            }
        }
        const float wantedY = ground + altitude;
        // Climbing is allowed at 80 units per second and sinking at 40. From y 100 with dt 0.1, a
        // wanted 120 gives 108 and a wanted 80 gives 96.
        if (wantedY > p.y) {
            next.y = std::min(p.y + 80.0f * dt, wantedY);
        } else if (wantedY < p.y) {
            next.y = std::max(p.y - 40.0f * dt, wantedY);
        }
        moved->setLocalPositionVector(next);
        moved->reinsertIntoWorld();
    }

    if (!landingFlag) heading = newHeading;
    heading.y = 0.0f;
    heading = gfx::Vec3Normalize(heading);

    // Bank into the turn.
    float wantedBank = 8.0f * gfx::Vec3Length(gfx::Vec3Cross(oldHeading, heading));
    // The size is 8 times the sine of this frame's heading change: a turn of 0.03 radians asks for
    // about 0.25. While landing the heading stays put, so the wanted bank is 0 and the lean eases
    // out.
    if (gfx::Vec3Cross(heading, oldHeading).y > 0.0f) wantedBank = -wantedBank;
    bank = Towards(bank, wantedBank, 0.5f * dt);
    const gfx::Vec3 side{heading.z, 0.0f, -heading.x};
    gfx::Vec3 up = gfx::Vec3Normalize(gfx::Vec3{0, 1, 0} + side * bank);
    const gfx::Vec3 side2 = gfx::Vec3Normalize(gfx::Vec3Cross(up, heading));
    const gfx::Vec3 forward = gfx::Vec3Normalize(gfx::Vec3Cross(side2, up));
    moved->setLocalAxes(forward, up);
    return 0;
}

// ---- Rocket ----------------------------------------------------------------------------------------

void en3DRocketMover::init(enTransform* ownerNode, enTransform* targetNode, const gfx::Vec3& point,
                           const gfx::Vec3& dir, float maximumSpeed) {
    setOwnerLink(ownerNode);
    if (ownerNode) setIgnoreCamera(ownerNode->ignoreCamera);
    target.hold(targetNode, ownerNode);
    targetPoint = point;
    direction = gfx::Vec3Normalize(dir);
    maxSpeed = maximumSpeed;
    speed = 0.0f;
    distanceFlown = 0.0f;
    weaveOffset = kWeave;
    weaveTimer = 0.0f;
    const gfx::Vec3 from = ownerNode ? ownerNode->getWorldPosition() : gfx::Vec3{};
    const gfx::Vec3 aim = target ? target->getWorldPosition() : point;
    // The axis is horizontal, across the line from start to target, and is fixed for the whole
    // flight.
    weaveAxis = gfx::Vec3Normalize(gfx::Vec3Cross({0, 1, 0}, gfx::Vec3Normalize(aim - from)));
}

uint32_t en3DRocketMover::update(float dt) {
    enTransform* moved = getTransformOwner();
    if (!moved) return kFinished;
    const gfx::Vec3 p = moved->getWorldPosition();
    const gfx::Vec3 t = target ? target->getWorldPosition() : targetPoint;
    const float dist = gfx::Vec3Length(p - t);

    weaveTimer -= dt;
    // The timer starts at 0, so the first update far from the target already flips the side, and
    // then a flip follows about every 0.2 seconds.
    if (dist > 50.0f && weaveTimer <= 0.0f) {
        weaveOffset = -weaveOffset;
        weaveTimer = kWeavePeriod;
    }
    // Close in, the rocket aims at the target itself. Negating 0 leaves 0, so the weave does not
    // resume if the distance grows again.
    if (dist <= 50.0f) weaveOffset = 0.0f;
    const gfx::Vec3 aim = t + weaveAxis * weaveOffset;

    // Turning tightens with nearness: 3 radians per second at 100 units, and the floor of pi/4
    // beyond about 382. Zero distance is kept out of the division.
    const float rate = dist > 0.0f ? std::max(300.0f / dist, kVehiclePi / 4.0f) : kVehiclePi;
    speed = std::min(speed + maxSpeed * dt, maxSpeed);

    // The first 20 units are flown along the launch direction, without homing.
    if (distanceFlown > 20.0f) {
        const gfx::Vec3 to = gfx::Vec3Normalize(aim - p);
        const gfx::Vec3 cross = gfx::Vec3Cross(direction, to);
        const float sine = gfx::Vec3Length(cross);
        float angle = std::asin(std::min(sine, 1.0f));
        const bool behind = gfx::Vec3Dot(to, direction) < 0.0f;
        if (behind) angle += kVehiclePi / 2.0f;
        gfx::Vec3 axis = cross;
        // Exactly behind: any axis across the flight turns it round; take the vertical.
        if (sine < 1e-6f) axis = behind ? gfx::Vec3{0, 1, 0} : gfx::Vec3{};
        if (gfx::Vec3Length(axis) > 0.0f) {
            const float step = std::min(dt * rate, angle);
            direction = gfx::Vec3Normalize(TurnedAbout(direction, gfx::Vec3Normalize(axis), step));
        }
    }

    const float stepLength = dt * speed;
    gfx::Vec3 next = p + direction * stepLength;
    const float ground = MotionGroundHeight(next.x, next.z);
    // The rocket keeps 10 units above the ground until it is within 30 of its target, so that it
    // can still come down on a low one. The direction is taken from the raised point, which
    // carries the climb into the next frame.
    if (next.y < ground + 10.0f && dist > 30.0f) {
        next.y = ground + 10.0f;
        direction = gfx::Vec3Normalize(next - p);
    }
    gfx::Vec3 up{0, 1, 0};
    moved->setLocalAxes(direction, up);
    moved->setLocalPositionVector(next);
    moved->reinsertIntoWorld();
    distanceFlown += stepLength;
    return stepLength <= dist ? 0 : kFinished;
}

// ---- Ship ------------------------------------------------------------------------------------------

void en3DShipMover::init(enTransform* ownerNode, enTransform* targetNode, const gfx::Vec3& point,
                         const gfx::Vec3&, float newSpeed) {
    setOwnerLink(ownerNode);
    if (ownerNode) setIgnoreCamera(ownerNode->ignoreCamera);
    target.hold(targetNode, ownerNode);
    targetPoint = point;
    const gfx::Vec3 from = ownerNode ? ownerNode->getWorldPosition() : gfx::Vec3{};
    const gfx::Vec3 to = target ? target->getWorldPosition() : point;
    // The course is fixed here. A target that moves later changes the measured distance but not
    // the direction.
    direction = gfx::Vec3Normalize(to - from);
    startDistance = gfx::Vec3Length(to - from);
    speed = 0.0f;
    acceleration = newSpeed;
    // The value is used as an acceleration: over a course of 400 with 10, the ship gains 10 per
    // second until less than 200 units remain, then loses 10 per second.
    setUpSpeed = newSpeed;
}

uint32_t en3DShipMover::update(float dt) {
    enTransform* moved = getTransformOwner();
    if (!moved) return kFinished;
    const gfx::Vec3 p = moved->getWorldPosition();
    const gfx::Vec3 t = target ? target->getWorldPosition() : targetPoint;
    const float before = gfx::Vec3Length(p - t);
    // Faster over the first half of the course, slower over the second.
    acceleration = before < startDistance * 0.5f ? -setUpSpeed : setUpSpeed;
    // The floor gets the ship moving in its first update and keeps it from stopping before the
    // end.
    speed = std::max(speed + acceleration * dt, kMinSpeed);
    const float stepLength = dt * speed;
    moved->setLocalPositionVector(p + direction * stepLength);
    moved->reinsertIntoWorld();
    // The distance from before the move is compared, so the ship finishes in the step that would
    // carry it past the target.
    return stepLength <= before ? 0 : kFinished;
}
