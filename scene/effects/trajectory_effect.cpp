/*
 * Moves the owner node from its start to an aimed end point, in a straight line, along a path or
 * on a turning course, and finishes on arrival. setup has to run first: it stores the parameters,
 * aims, lets a hit on the target's box shorten the course, and prepares the motion. Each update
 * then goes through step, which picks the mover by the same motionType. For straight motions,
 * progress runs from 0 to 1 at rate, a fraction of the way per second. Set-up raises
 * completeAtOnce when there is nothing to travel, and step then ends the effect.
 */
#include "scene/effects/trajectory_effect.h"

#include <cmath>
#include <utility>

#include "core/base/random.h"
#include "scene/curves/field_selectors.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/effects_map_link.h"
#include "scene/links/terrain_alignment.h"

namespace gfx = plat::gfx;

namespace {

gfx::Vec3 Row(const gfx::Matrix& m, int r) {
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}

float RandomUnit() {
    return static_cast<float>(XRand()) / static_cast<float>(kRandMax);
}

}  // namespace

enTrajectoryEffect::enTrajectoryEffect() = default;

enTrajectoryEffect::~enTrajectoryEffect() {
    holdTarget(nullptr);
}

// The new target is referenced before the old one is released, and passing the same target again
// leaves its count alone. Null just lets go of the current one.
void enTrajectoryEffect::holdTarget(enTransform* target) {
    if (target == target_) return;
    if (target) target->AddRef();
    if (target_) std::exchange(target_, nullptr)->Release();
    target_ = target;
}

float* enTrajectoryEffect::fieldOfSelector(int32_t selector) {
    // stepStraight reads rate, not speed, so a write through this selector does not by itself
    // change a straight motion under way.
    return selector == kFieldMoverSpeed ? &speed : enEffect::fieldOfSelector(selector);
}

void enTrajectoryEffect::setup(const gfx::Matrix* endPlacement, const gfx::Vec3* targetPoint, float speedIn,
                               float lengthIn, int32_t aimModeIn, int32_t hitModeIn, int32_t motionTypeIn,
                               int32_t interpolationModeIn, int32_t orientationModeIn, int32_t stopFlagIn,
                               enTransform* ownerIn, enTransform* targetIn, const gfx::Vec3* pathPoints,
                               uint32_t pathCount, float gravityIn, const gfx::Vec3* looks) {
    // This has to come before setOwnerLink, since the copy is meant for the first attachment,
    // while owner is still null.
    if (!owner && ownerIn) {
        // The effect plays the owner's command as a copy that runs no script and holds nothing.
        currentCommand = ownerIn->currentCommand;
        currentCommand.command = 0;
        currentCommand.heldTarget = nullptr;
    }
    if (ownerIn) setOwnerLink(ownerIn);
    speed = speedIn;
    length = lengthIn;
    gravity = gravityIn;
    aimMode = aimModeIn;
    hitMode = hitModeIn;
    motionType = motionTypeIn;
    interpolationMode = interpolationModeIn;
    orientationMode = orientationModeIn;
    stopFlag = stopFlagIn;
    completeAtOnce = false;
    verticalSpeed = 0.0f;
    verticalOffset = 0.0f;

    enTransform& o = owner ? *owner : *this;
    startPoint = o.getWorldPosition();
    startMatrix = o.getWorldMatrix();
    // The tumbling modes start from the local placement. spin holds turn rates in radians per
    // second for tumble: mode 2 may turn about all three axes, mode 3 has a zero range for y.
    if (orientationMode == 2 || orientationMode == 3) {
        startPoint = o.getLocalPosition();
        startMatrix = o.getLocalMatrix();
        if (orientationMode == 2) {
            randomPointBetween(&spin, {-1, -1, -1}, {1, 1, 1});
        } else {
            randomPointBetween(&spin, {-0.25f, 0, -0.5f}, {0.25f, 0, 0.5f});
        }
    }

    switch (motionType) {
        case 0:
            aimAtTarget(endPlacement, targetPoint, targetIn);
            path.clear();
            // The hit test may move endPoint, so it runs before setupStraight measures the
            // distance.
            testHit();
            setupStraight();
            break;
        case 2:
        case 19:
        case 20:
        case 22:
        case 26:
        case 28:
        case 32:
            // An empty path is what makes testHit treat the course as one straight line, so points
            // of an earlier run must go.
            path.clear();
            aimAtTarget(endPlacement, targetPoint, targetIn);
            setupStraight();
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 21:
        case 25: {
            aimAtTarget(endPlacement, targetPoint, targetIn);
            bool built = false;
            if (motionType == 4) built = buildLinePath();
            if (motionType == 5 || motionType == 6) built = buildArcPath();
            if (motionType == 7) built = buildCommandPath(pathPoints, pathCount, looks);
            if (motionType == 21) built = buildSwervePath();
            if (motionType == 25) built = buildZigzagPath();
            if (!built) {
                // Without a path the first step ends the effect and the owner is not moved.
                completeAtOnce = true;
                break;
            }
            // A hit can cut the path short, so the segments are built from what remains.
            testHit();
            buildSegments();
            break;
        }
        default:
            if (IsTurningMotion(motionType)) {
                setupTurning(endPlacement, targetPoint, targetIn);
            } else {
                path.clear();
                aimAtTarget(endPlacement, targetPoint, targetIn);
                setupStraight();
            }
            break;
    }
    secondProgress = progress;
}

void enTrajectoryEffect::aimAtTarget(const gfx::Matrix* endPlacement, const gfx::Vec3* targetPoint,
                                     enTransform* target) {
    // Without a target, a null pointer leaves the matching end value as it was.
    if (!target) {
        if (targetPoint) endPoint = *targetPoint;
        if (endPlacement) endMatrix = *endPlacement;
    } else {
        endMatrix = target->getLocalMatrix();
        // Mode 1 aims at a random point of the target's box; mode 2 takes random x and z in the
        // box and a height 0.1 below the surface there; other modes aim at the target's centre.
        // For a box from x = -2 to 4, a random value of 0.5 adds -2 + 0.5 x 6 = 1. A target
        // without a box contributes no offset.
        if (aimMode == 1 || aimMode == 2) {
            endPoint = target->getWorldPosition();
            const enBoundingBox* box = target->localBox;
            const gfx::Vec3 lo = box ? box->minimum : gfx::Vec3{};
            const gfx::Vec3 hi = box ? box->maximum : gfx::Vec3{};
            endPoint.x += lo.x + RandomUnit() * (hi.x - lo.x);
            endPoint.z += lo.z + RandomUnit() * (hi.z - lo.z);
            if (aimMode == 1) {
                endPoint.y += lo.y + RandomUnit() * (hi.y - lo.y);
            } else {
                endPoint.y = EffectsSurfaceHeight(endPoint.x, endPoint.z) - 0.1f;
            }
        } else {
            endPoint = target->getCenterPosition();
        }
        aimedTargetPosition = target->getWorldPosition();
    }
    holdTarget(target);
}

// A fixed end replaces the followed target, which is let go. Progress and rate stay as setup left
// them.
void enTrajectoryEffect::setEndPlacement(const gfx::Matrix* endPlacement, const gfx::Vec3* targetPoint) {
    if (targetPoint) endPoint = *targetPoint;
    if (endPlacement) endMatrix = *endPlacement;
    holdTarget(nullptr);
}

void enTrajectoryEffect::setMovementEndType(int32_t type) {
    if (owner) owner->currentCommand.movementEndType = type;
}

// Sets how the movement ends: 0 for a hit on the target, 2 for an end at or below the water level
// plus 0.2, 1 otherwise. A hit also becomes the new end of the course. The water test comes first,
// so a hit overrides its result.
void enTrajectoryEffect::testHit() {
    const float water = EffectsWaterLevel() + 0.2f;
    const bool testing = target_ && hitMode != 0;
    if (path.empty()) {
        setMovementEndType(endPoint.y <= water ? 2 : 1);
        if (!testing || !target_->localBox) return;
        gfx::Vec3 hit;
        int32_t found = 0;
        // intersectRay is given the end point first and pickSurface the start first; the path loop
        // below keeps to the same order.
        if (hitMode == 2) found = target_->localBox->intersectRay(&hit, endPoint, startPoint);
        if (hitMode == 3) found = target_->localBox->pickSurface(&hit, startPoint, endPoint);
        if (found) {
            endPoint = hit;
            setMovementEndType(0);
        }
        return;
    }
    setMovementEndType(path.back().position.y <= water ? 2 : 1);
    if (!testing || !target_->localBox || (hitMode != 2 && hitMode != 3)) return;
    // From the last segment back to the first, so that the earliest hit along the path wins.
    for (size_t k = path.size() - 1; k >= 1; --k) {
        const gfx::Vec3 a = path[k - 1].position, b = path[k].position;
        // An overlong segment stops the search, so the segments before it go untested.
        if (gfx::Vec3Length(b - a) > kMaxHitSegment) break;
        gfx::Vec3 hit;
        const int32_t found = hitMode == 2 ? target_->localBox->intersectRay(&hit, b, a)
                                           : target_->localBox->pickSurface(&hit, a, b);
        if (found) {
            path[k].position = hit;
            // The hit becomes the last point, and the loop goes on towards the start. In a path of
            // 6 points, a hit at k = 4 leaves 5 points and a further one at k = 2 leaves 3. The
            // look points are trimmed to match.
            path.resize(k + 1);
            if (lookPoints.size() > k + 1) lookPoints.resize(k + 1);
            setMovementEndType(0);
        }
    }
}

void enTrajectoryEffect::setRateOver(float distance) {
    progress = 0.0f;
    secondProgress = 0.0f;
    // The negated comparisons catch NaN as well as zero and negative values.
    if (!(speed > 0.0f) || !(distance > 0.0f) || !std::isfinite(distance)) {
        // No speed or nowhere to go: nothing to wait for.
        completeAtOnce = true;
        rate = kInstantRate;
        return;
    }
    // A speed of 10 over a distance of 50 gives 0.2, so the way takes 5 seconds.
    rate = speed / distance;
}

void enTrajectoryEffect::setupStraight() {
    enTransform& o = owner ? *owner : *this;
    switch (motionType) {
        case 0:
        case 2:
            gravity = 0.0f;
            break;
        case 19:
            // The end lies length times the node's local row 2 away from the start. The gravity
            // passed to setup is replaced by a fixed one here, whereas motion 20 keeps it.
            endPoint = startPoint + Row(o.getLocalMatrix(), 2) * length;
            gravity = -150.0f;
            break;
        case 20:
            endPoint = startPoint + Row(o.getLocalMatrix(), 1) * length;
            break;
        case 22:
            // Here length is an absolute height, not a distance from the start.
            endPoint = {startPoint.x, length, startPoint.z};
            break;
        case 26:
            endPoint = {startPoint.x, EffectsSurfaceHeight(startPoint.x, startPoint.z), startPoint.z};
            // These motions choose their own end point, so an earlier hit test would have checked
            // the wrong line.
            testHit();
            break;
        case 28:
            // gravity serves as a height above the ground here, and is then cleared so that
            // stepStraight does not accelerate the fall with it.
            endPoint = {startPoint.x, EffectsGroundHeight(startPoint.x, startPoint.z) + gravity, startPoint.z};
            gravity = 0.0f;
            testHit();
            break;
        case 32:
            endPoint.y = EffectsSurfaceHeight(endPoint.x, endPoint.z);
            testHit();
            break;
        default:
            break;
    }
    // Measured after the switch, because the cases above and their hit tests may move endPoint.
    setRateOver(gfx::Vec3Length(endPoint - startPoint));
}

// The base update runs first, and if it finishes the effect, no movement step is taken. Arrival
// sets the dead flag as well as returning kFinished.
uint32_t enTrajectoryEffect::update(float dt) {
    const uint32_t result = enEffect::update(dt);
    if (result == kFinished) return result;
    if (step(dt)) {
        setDeadFlag(1);
        return kFinished;
    }
    return 0;
}

// Returns 1 when the movement is over. That includes a missing owner and a motion type that has no
// mover, so neither can keep the effect running.
int32_t enTrajectoryEffect::step(float dt) {
    if (completeAtOnce) return 1;
    if (!owner) return 1;
    switch (motionType) {
        case 0:
        case 2:
        case 19:
        case 20:
        case 22:
        case 26:
        case 28:
        case 32:
            return stepStraight(dt);
        case 4:
        case 5:
        case 6:
        case 7:
        case 21:
        case 25:
            return stepPath(dt);
        default:
            return IsTurningMotion(motionType) ? stepTurning(dt) : 1;
    }
}

int32_t enTrajectoryEffect::stepStraight(float dt) {
    // The cap at 1 keeps a long frame from carrying the owner past the end.
    progress = std::fmin(progress + rate * dt, 1.0f);
    if (motionType == 0) {
        currentPoint = startPoint + (endPoint - startPoint) * progress;
        // The interpolated height is discarded, so the owner follows the surface between start and
        // end.
        currentPoint.y = EffectsSurfaceHeight(currentPoint.x, currentPoint.z);
        owner->setLocalPosition(currentPoint.x, currentPoint.y, currentPoint.z);
        owner->reinsertIntoWorld();
        // A point as far again beyond the end gives a heading even on arrival, when the current
        // point and the end coincide. From x = 0 to x = 10 it lies at x = 20.
        const gfx::Vec3 beyond = endPoint + (endPoint - startPoint);
        gfx::Vec3 right, up = Row(owner->getLocalMatrix(), 1), forward;
        EffectsGroundFrame(&right, &up, &forward, currentPoint.x, currentPoint.z, beyond.x, beyond.z,
                           owner->moveType);
        owner->setLocalOrientation(forward, up);
        return progress >= 1.0f ? 1 : 0;
    }
    // Read before the owner is moved, since the terrain alignment below needs the place it came
    // from.
    const gfx::Vec3 previous = owner->getWorldPosition();
    // The speed is raised before it is used. With gravity -150 and steps of 0.1, the offset is
    // -1.5 after the first step and -4.5 after the second. It is added to the straight line, so
    // progress alone decides when the motion ends.
    verticalSpeed += dt * gravity;
    verticalOffset += verticalSpeed * dt;
    currentPoint = startPoint + (endPoint - startPoint) * progress;
    currentPoint.y += verticalOffset;
    owner->setLocalPosition(currentPoint.x, currentPoint.y, currentPoint.z);
    owner->reinsertIntoWorld();
    if (orientationMode == 2 || orientationMode == 3) {
        tumble(dt);
    } else if (orientationMode == 4) {
        // This is the current point plus the last move: from x = 1 to x = 3 it gives x = 5, one
        // step further on.
        const gfx::Vec3 ahead = currentPoint * 2.0f - previous;
        AlignToTerrain(*owner, &ahead);
    }
    return progress >= 1.0f ? 1 : 0;
}

void enTrajectoryEffect::tumble(float dt) {
    const gfx::Matrix r = gfx::MatrixRotationYawPitchRoll(dt * spin.y, dt * spin.x, dt * spin.z);
    // The small turn stands on the left, so it acts about the node's own axes and adds to the turn
    // so far. It has no translation, so the position set just before survives the product.
    currentMatrix = gfx::MatrixMultiply(r, owner->getLocalMatrix());
    // Written into the field itself: a tumble is no placement the owner's class reacts to.
    owner->localMatrix = currentMatrix;
}
