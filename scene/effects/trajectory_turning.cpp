// The trajectory's turning motions: turrets and barrels swinging to a target and back to rest,
// recoil, turns on the spot, level-outs, eases into a placement, constant spins, decaying tumbles
// and the rocking of ships.
#include <cmath>

#include "core/base/random.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/effects_map_link.h"
#include "scene/effects/trajectory_effect.h"
#include "scene/links/terrain_alignment.h"

namespace gfx = plat::gfx;

namespace {

// Row 0 is right, row 1 up and row 2 forward, the order matrixFromRows takes them in.
gfx::Vec3 TurnRow(const gfx::Matrix& m, int r) {
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}

gfx::Matrix WithoutTranslation(gfx::Matrix m) {
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0f;
    return m;
}

// Rounding can push the dot product of two unit vectors just past 1, where acos and asin give NaN.
float ClampUnit(float a) {
    return a < -1.0f ? -1.0f : (a > 1.0f ? 1.0f : a);
}

// The rotation part of a matrix as a unit quaternion (the inverse of MatrixRotationQuaternion).
gfx::Quaternion QuaternionOfMatrix(const gfx::Matrix& mat) {
    const auto& m = mat.m;
    gfx::Quaternion q;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, 0.25f * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float s = std::sqrt(std::fmax(1.0f + m[0][0] - m[1][1] - m[2][2], 1e-12f)) * 2.0f;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[2][0] + m[0][2]) / s, (m[1][2] - m[2][1]) / s};
    } else if (m[1][1] > m[2][2]) {
        const float s = std::sqrt(std::fmax(1.0f + m[1][1] - m[0][0] - m[2][2], 1e-12f)) * 2.0f;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[2][0] - m[0][2]) / s};
    } else {
        const float s = std::sqrt(std::fmax(1.0f + m[2][2] - m[0][0] - m[1][1], 1e-12f)) * 2.0f;
        q = {(m[2][0] + m[0][2]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[0][1] - m[1][0]) / s};
    }
    return gfx::QuaternionNormalize(q);
}

}  // namespace

// This list and the cases of stepTurning must agree: a type named here without a case there falls
// to the default and completes in its first step.
bool IsTurningMotion(int32_t t) {
    return t == 1 || t == 3 || (t >= 8 && t <= 18) || t == 23 || t == 24 || t == 27 || (t >= 29 && t <= 31);
}

// The rotation is rebuilt from a unit quaternion, so any scale in the two matrices is lost, even
// at t = 0. Positions move in a straight line, independent of the turn.
gfx::Matrix interpolatePlacement(const gfx::Matrix& start, const gfx::Matrix& end, float t) {
    const gfx::Quaternion q = gfx::QuaternionSlerp(QuaternionOfMatrix(start), QuaternionOfMatrix(end), t);
    gfx::Matrix out = gfx::MatrixRotationQuaternion(q);
    for (int c = 0; c < 3; ++c) out.m[3][c] = start.m[3][c] + (end.m[3][c] - start.m[3][c]) * t;
    out.m[3][3] = 1.0f;
    return out;
}

// The rows are taken as they come, neither normalised nor made perpendicular; that is up to the
// caller.
gfx::Matrix matrixFromRows(const gfx::Vec3& row0, const gfx::Vec3& row1, const gfx::Vec3& row2) {
    gfx::Matrix m;
    const gfx::Vec3 rows[3] = {row0, row1, row2};
    for (int r = 0; r < 3; ++r) {
        m.m[r][0] = rows[r].x;
        m.m[r][1] = rows[r].y;
        m.m[r][2] = rows[r].z;
        m.m[r][3] = 0.0f;
    }
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0f;
    m.m[3][3] = 1.0f;
    return m;
}

void enTrajectoryEffect::setRotation(const gfx::Matrix& start, const gfx::Matrix& end, float angularSpeed) {
    motionType = 1;
    completeAtOnce = false;
    startMatrix = WithoutTranslation(start);
    endMatrix = WithoutTranslation(end);
    // The angle is measured between the forward rows alone, so a pure roll about that axis counts
    // as equal.
    const float a = ClampUnit(gfx::Vec3Dot(TurnRow(startMatrix, 2), TurnRow(endMatrix, 2)));
    // Equal orientations (within rounding, as the turret turns judge it): nothing to turn, the
    // first step completes.
    rate = a < 0.999f ? angularSpeed / std::acos(a) : kInstantRate;
    if (!(angularSpeed > 0.0f)) completeAtOnce = true;
    progress = 0.0f;
    secondProgress = 0.0f;
}

// Fills in the start, end and rate that stepTurning plays back. The order within a case matters:
// aiming or the end placement comes first because the helpers read endPoint, and setupTurnRate
// comes last because it measures the angle between the two finished matrices.
void enTrajectoryEffect::setupTurning(const gfx::Matrix* endPlacement, const gfx::Vec3* targetPoint,
                                      enTransform* target) {
    enTransform& o = *(owner ? owner : this);
    progress = 0.0f;
    switch (motionType) {
        case 8:
        case 9:
        case 10:
            // Nothing is planned for these spins; each step turns the owner's matrix as it then
            // stands, with speed as radians a second.
            currentMatrix = o.getLocalMatrix();
            break;
        case 11:
        case 12:
        case 13:
            aimAtTarget(endPlacement, targetPoint, target);
            setupFacing();
            setupTurnRate();
            break;
        case 14:
        case 15:
        case 16:
            aimAtTarget(endPlacement, targetPoint, target);
            startMatrix = o.getLocalMatrix();
            setupTurretAim();
            setupTurnRate();
            break;
        case 17:
            setEndPlacement(endPlacement, targetPoint);
            startMatrix = o.getLocalMatrix();
            setupTurretAim();
            setupTurnRate();
            break;
        case 18:
            setEndPlacement(endPlacement, targetPoint);
            startMatrix = o.getLocalMatrix();
            setupRecoil();
            break;
        case 23:
            // Without an end placement there is nowhere to ease to.
            if (!endPlacement || !targetPoint) {
                completeAtOnce = true;
                break;
            }
            setEndPlacement(endPlacement, targetPoint);
            // The duration comes from the distance, not the angle, so speed is in units a second
            // here.
            setRateOver(gfx::Vec3Length(*targetPoint - o.getWorldPosition()));
            break;
        case 24: {
            const gfx::Matrix m = o.getWorldMatrix();
            const gfx::Vec3 forward = TurnRow(m, 2), up = TurnRow(m, 1);
            endMatrix = matrixFromRows({forward.z, 0, -forward.x}, {0, 1, 0}, forward);
            // The horizontal part of the up axis is the sine of the tilt: 0.5 means 30 degrees or
            // 0.524 radians, which at speed 0.25 takes about 2.1 seconds.
            const float tilt = std::asin(ClampUnit(gfx::Vec3Length({-up.z, 0, up.x})));
            rate = speed / tilt;
            // An owner already upright has made the division above meaningless, so the rate is
            // replaced.
            if (!(tilt > 0.0f)) rate = kInstantRate;
            if (!(speed > 0.0f)) completeAtOnce = true;
            break;
        }
        case 27: {
            // The owner eases into the placement of its own owner, so with nothing above it there
            // is no goal.
            enTransform* above = o.owner;
            if (!above || !owner) {
                completeAtOnce = true;
                break;
            }
            endPoint = above->getWorldPosition();
            endMatrix = above->getWorldMatrix();
            setRateOver(gfx::Vec3Length(endPoint - o.getWorldPosition()));
            break;
        }
        case 29:
            startPoint = o.getLocalPosition();
            startMatrix = o.getLocalMatrix();
            // An even draw picks one of two characters of tumble: mostly about x in one direction,
            // or about both axes with z the stronger. Neither turns about y.
            if (XRand() % 2 == 0) {
                randomPointBetween(&spin, {-0.4f, 0, -0.1f}, {0, 0, 0.1f});
            } else {
                randomPointBetween(&spin, {-0.25f, 0, -0.5f}, {0.25f, 0, 0.5f});
            }
            break;
        case 30:
        case 31:
            // Type 30 may draw rates of either sign and close to 0, so some owners hardly rock;
            // type 31 has at least 0.015 on both axes.
            if (motionType == 30) {
                randomPointBetween(&spin, {-0.03f, 0, -0.03f}, {0.03f, 0, 0.03f});
            } else {
                randomPointBetween(&spin, {0.015f, 0, 0.015f}, {0.03f, 0, 0.03f});
            }
            rockMinimum = {-0.05f, -0.05f, -0.05f};
            rockMaximum = {0.05f, 0.05f, 0.05f};
            // For rocking, currentPoint holds no position but the angles rocked so far about x and
            // z, which rock keeps near the limits of 0.05 radians, about 2.9 degrees.
            currentPoint = {0, 0, 0};
            currentMatrix = o.getLocalMatrix();
            break;
        case 3:
            // No set-up of its own: it plays whatever the record holds, if that ever moves.
            if (!(rate > 0.0f)) completeAtOnce = true;
            break;
        default:
            break;  // 1 is set by setRotation
    }
}

// Builds the end orientation from the ground frame between startPoint and endPoint. In hit mode 4
// the end point is first swung a quarter turn about startPoint, so that the owner ends up side on
// to the target.
void enTrajectoryEffect::setupFacing() {
    enTransform& o = *(owner ? owner : this);
    if (target_) endPoint = target_->getCenterPosition();
    if (hitMode == 4) {
        // Broadside: the side of the target the ship's bow already points to.
        const gfx::Vec3 d = endPoint - startPoint;
        gfx::Vec3 v = gfx::Vec3TransformNormal(d, gfx::MatrixRotationY(1.5707964f));
        if (gfx::Vec3Dot(v, TurnRow(o.getWorldMatrix(), 2)) < 0.0f)
            v = gfx::Vec3TransformNormal(d, gfx::MatrixRotationY(-1.5707964f));
        endPoint = startPoint + v;
    }
    gfx::Vec3 right, up{0, 1, 0}, forward;
    EffectsGroundFrame(&right, &up, &forward, startPoint.x, startPoint.z, endPoint.x, endPoint.z, 2);
    endMatrix = matrixFromRows(right, up, forward);
    if (o.owner) {
        gfx::Matrix inverse;
        gfx::MatrixInverse(o.owner->getWorldMatrix(), &inverse);
        // The frame was built in world space, but the owner's orientation is local; the inverse of
        // the parent's world matrix takes it there. Otherwise the parent's own heading would be
        // added a second time.
        endMatrix = gfx::MatrixMultiply(endMatrix, inverse);
        startMatrix = o.getLocalMatrix();
    }
}

void enTrajectoryEffect::setupTurretAim() {
    enTransform& o = *(owner ? owner : this);
    startPoint = {0, 0, 0};
    switch (motionType) {
        case 14: {
            if (target_) endPoint = target_->getCenterPosition();
            gfx::Matrix inverse;
            gfx::MatrixInverse(o.getWorldMatrix(), &inverse);
            endPoint = gfx::Vec3TransformCoord(endPoint, inverse);
            // Dropping x leaves a pure pitch, so a barrel rises or dips without swinging sideways.
            // A local target of (5, 3, 4) gives w = (0, 0.6, 0.8), which becomes the forward row,
            // with (0, 0.8, -0.6) as up.
            const gfx::Vec3 w = gfx::Vec3Normalize({0, endPoint.y, endPoint.z});
            endMatrix = matrixFromRows({1, 0, 0}, {0, w.z, -w.y}, {0, w.y, w.z});
            break;
        }
        case 15: {
            const gfx::Vec3 t = target_ ? target_->getCenterPosition() : endPoint;
            const gfx::Vec3 p = o.getWorldPosition();
            const gfx::Vec3 n = TurnRow(getWorldMatrix(), 1);
            // The plane through the turret, square to the up axis. The target is moved vertically
            // onto it, so that its height does not disturb the swing on a tilted mount.
            const gfx::Plane plane{n.x, n.y, n.z, -gfx::Vec3Dot(n, p)};
            gfx::Vec3 q = t;
            gfx::PlaneIntersectLine(plane, {t.x, 1000, t.z}, {t.x, -1000, t.z}, &q);
            // Into the space of the owner's owner: inverse(owner local) x owner world is its world.
            gfx::Matrix localInverse, above, aboveInverse;
            gfx::MatrixInverse(o.getLocalMatrix(), &localInverse);
            above = gfx::MatrixMultiply(localInverse, o.getWorldMatrix());
            gfx::MatrixInverse(above, &aboveInverse);
            q = gfx::Vec3TransformCoord(q, aboveInverse);
            gfx::Vec3 right, up{0, 1, 0}, forward;
            EffectsGroundFrame(&right, &up, &forward, 0, 0, q.x, q.z, 5);
            endMatrix = matrixFromRows(right, up, forward);
            break;
        }
        case 17:
            // The way back to rest: the default matrix replaces whatever end placement was passed
            // in.
            endMatrix = gfx::Matrix{};
            break;
        default:
            break;  // 16: the target's local matrix as aimed
    }
}

// The rate that covers the angle between the forward rows at speed radians a second. Below about
// 2.6 degrees (cosine 0.999) the turn counts as done, and progress starts at 1 so that the first
// step sets the end orientation.
void enTrajectoryEffect::setupTurnRate() {
    const float a = ClampUnit(gfx::Vec3Dot(TurnRow(endMatrix, 2), TurnRow(startMatrix, 2)));
    if (a < 0.999f) {
        rate = speed / std::acos(a);
        progress = 0.0f;
        if (!(speed > 0.0f)) completeAtOnce = true;
    } else {
        rate = kInstantRate;
        progress = 1.0f;
    }
}

void enTrajectoryEffect::setupRecoil() {
    // The shift is multiplied in front of the start matrix, so it acts along the barrel's own axis
    // and moves it back by length wherever it points.
    endMatrix = gfx::MatrixMultiply(gfx::MatrixTranslation(0, 0, -length), startMatrix);
    progress = 0.0f;
    secondProgress = 0.0f;
    if (!(speed > 0.0f)) {
        completeAtOnce = true;
        rate = kInstantRate;
        return;
    }
    // Here speed is a duration: progress has to run to 2, out and back, so a speed of 0.5 gives a
    // rate of 4 and the recoil lasts half a second.
    rate = 2.0f / speed;
}

int32_t enTrajectoryEffect::stepTurning(float dt) {
    switch (motionType) {
        case 1:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 24: {
            progress = std::fmin(progress + rate * dt, 1.0f);
            currentMatrix = interpolatePlacement(startMatrix, endMatrix, progress);
            // Forward and up are handed over without the position, so the owner turns where it
            // stands.
            owner->setLocalOrientation(TurnRow(currentMatrix, 2), TurnRow(currentMatrix, 1));
            // These movers keep to the ground: the new heading is kept by looking one forward row
            // ahead, and the terrain decides how they lie.
            if (owner->typeCode == kClassMeshInstance && (owner->moveType == 1 || owner->moveType == 6)) {
                const gfx::Matrix world = owner->getWorldMatrix();
                const gfx::Vec3 ahead = owner->getWorldPosition() + TurnRow(world, 2);
                AlignToTerrain(*owner, &ahead);
            }
            return progress >= 1.0f ? 1 : 0;
        }
        case 3:
        case 18: {
            progress = std::fmin(progress + rate * dt, 2.0f);
            // A triangle over progress 0 to 2: 0.5 gives s = 0.5, 1 gives the full end placement,
            // 1.5 gives 0.5 again and 2 is back at the start.
            float s = 1.0f - std::fabs(progress - 1.0f);
            s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
            currentMatrix = interpolatePlacement(startMatrix, endMatrix, s);
            owner->setLocalMatrix(currentMatrix);
            return progress >= 2.0f ? 1 : 0;
        }
        case 8:
        case 9:
        case 10: {
            const float angle = speed * dt;
            const gfx::Matrix r = motionType == 8   ? gfx::MatrixRotationX(angle)
                                  : motionType == 9 ? gfx::MatrixRotationY(angle)
                                                    : gfx::MatrixRotationZ(angle);
            // With the small turn in front, the owner spins about its own axis and its position is
            // untouched. These motions do not complete by themselves.
            currentMatrix = gfx::MatrixMultiply(r, owner->getLocalMatrix());
            owner->setLocalMatrix(currentMatrix);
            return 0;
        }
        case 23:
        case 27: {
            // The speed factor 3.96 f + 0.01, sampled at the middle of the frame, averages 1 over
            // the motion: a smooth start and stop in 1 / rate seconds.
            const float h = dt * 0.5f * rate;
            // secondProgress is the even clock and progress the eased result. The clock advances
            // by half a step before and after the sample. The speed factor peaks at 1.99 halfway;
            // its 0.01 keeps progress creeping on once the clock has reached 1, so rounding cannot
            // leave the motion just short of its end.
            secondProgress = std::fmin(secondProgress + h, 1.0f);
            const float f = secondProgress > 0.5f ? 1.0f - secondProgress : secondProgress;
            progress += (f * 3.96f + 0.01f) * rate * dt;
            secondProgress = std::fmin(secondProgress + h, 1.0f);
            progress = std::fmin(progress, 1.0f);
            owner->setLocalMatrix(interpolatePlacement(startMatrix, endMatrix, progress));
            return progress >= 1.0f ? 1 : 0;
        }
        case 29:
            tumble(dt);
            // The spin fades in proportion to itself, by 3 percent in a step of 0.1 seconds, and
            // is about halved after 2.3 seconds.
            spin = spin - spin * (dt * 0.3f);
            return 0;
        case 30:
        case 31:
            rock(dt);
            return 0;
        default:
            return 1;
    }
}

void enTrajectoryEffect::rock(float dt) {
    auto axis = [dt](float& current, float& spinRate, float lo, float hi) {
        // The turn-round is tested before the move, so an angle that passed its limit in the last
        // step is first set back to it and then leaves with the rate reversed.
        if (current > hi) {
            spinRate = -spinRate;
            current = hi;
        } else if (current < lo) {
            spinRate = -spinRate;
            current = lo;
        }
        // Fastest in the middle and slow at the ends: the factor is 0.055 * 40 = 2.2 upright and
        // 0.005 * 40 = 0.2 at 0.05. As 0.055 lies beyond the limit, the factor is not 0 there and
        // the ship can swing back.
        const float d = dt * std::fabs(0.055f - std::fabs(current)) * spinRate * 40.0f;
        current += d;
        return d;
    };
    const float dz = axis(currentPoint.z, spin.z, rockMinimum.z, rockMaximum.z);
    const float dx = axis(currentPoint.x, spin.x, rockMinimum.x, rockMaximum.x);
    // Only this step's change of angle is applied, to the matrix the owner has now, so turns made
    // by others in the meantime are kept.
    currentMatrix = gfx::MatrixMultiply(gfx::MatrixRotationZ(dz), owner->getLocalMatrix());
    currentMatrix = gfx::MatrixMultiply(gfx::MatrixRotationX(dx), currentMatrix);
    owner->setLocalMatrix(currentMatrix);
}
