/*
 * Turns a node a little each update until the vertical plane through its aimed part meets the
 * target. init stores the part and either a target node or a fixed point. update takes one full
 * step, measures on which side of the plane the aim lies before and after, and when the side
 * changes halves its way back to the crossing. Trial turns are computed on matrices alone; the
 * node's local matrix is written once, at the end.
 */
#include "scene/motion/orienters.h"

#include <cmath>

namespace gfx = plat::gfx;

namespace {

gfx::Vec3 OrienterRow(const gfx::Matrix& m, int r) {
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}

gfx::Vec3 OrienterTranslation(const gfx::Matrix& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// The vertical plane through the part's position along its forward axis.
float OrienterPlaneSide(const gfx::Matrix& partWorld, const gfx::Vec3& aim) {
    const gfx::Vec3 s = OrienterTranslation(partWorld);
    const gfx::Vec3 f = OrienterRow(partWorld, 2);
    // The third point lies straight below the first, which makes the plane vertical. A forward
    // axis that is itself vertical puts all three on one line and defines no plane.
    const gfx::Plane plane = gfx::PlaneNormalize(gfx::PlaneFromPoints(s, s + f, s - gfx::Vec3{0, 1, 0}));
    return gfx::PlaneDotCoord(plane, aim);
}

}  // namespace

void en3DParabolicOrienter::init(enTransform* ownerNode, enTransform* partNode, enTransform* targetNode,
                                 float rate, bool noPart) {
    setOwnerLink(ownerNode);
    if (ownerNode) setIgnoreCamera(ownerNode->ignoreCamera);
    part.hold(partNode ? partNode : ownerNode, ownerNode);
    target.hold(targetNode, ownerNode);
    turnRate = rate;
    noPartFlag = noPart ? 1 : 0;
}

void en3DParabolicOrienter::init(enTransform* ownerNode, enTransform* partNode, const gfx::Vec3& aimPoint,
                                 float rate, bool noPart) {
    // Holds no target node, which makes update aim at the stored point instead.
    init(ownerNode, partNode, static_cast<enTransform*>(nullptr), rate, noPart);
    point = aimPoint;
}

float en3DParabolicOrienter::sideOf(const gfx::Vec3& aim, const gfx::Matrix& partRelative,
                                    const gfx::Matrix& ownerWorld, float angle, gfx::Matrix* partWorld) {
    *partWorld = gfx::MatrixMultiply(partRelative, gfx::MatrixMultiply(gfx::MatrixRotationY(angle), ownerWorld));
    return OrienterPlaneSide(*partWorld, aim);
}

uint32_t en3DParabolicOrienter::update(float dt) {
    age += dt;
    if (age > kGiveUpAfter) return kFinished;
    enTransform* turned = getTransformOwner();
    enTransform* aimed = part.get();
    if (!turned || !aimed) return kFinished;

    const gfx::Matrix partWorld = aimed->getWorldMatrix();
    const gfx::Vec3 aim = target ? target->getCenterPosition() : point;
    const gfx::Matrix ownerWorld = turned->getWorldMatrix();
    gfx::Matrix ownerInverse;
    gfx::MatrixInverse(ownerWorld, &ownerInverse);
    // The part's pose relative to the owner, taken as fixed during the update, so that a trial
    // turn of the owner also gives the part's new world matrix.
    const gfx::Matrix partRelative = gfx::MatrixMultiply(partWorld, ownerInverse);

    const float d = OrienterPlaneSide(partWorld, aim);
    float step = d > 0.0f ? turnRate * dt : -turnRate * dt;
    // With the node as its own part the turn goes the other way, and the test below looks for the
    // target at negative z: the node ends with its -z side towards it.
    if (noPartFlag) step = -step;
    const gfx::Matrix local = turned->localMatrix;
    gfx::Matrix candidate = gfx::MatrixMultiply(gfx::MatrixRotationY(step), local);
    gfx::Matrix turnedPart;
    const float n = sideOf(aim, partRelative, ownerWorld, step, &turnedPart);

    bool aimedNow = false;
    // A target behind the part changes sides as well; the test on z below then fails and the full
    // step is kept.
    if (n * d <= 0.0f) {
        // The turn swept the plane across the target: is it in front of the part?
        gfx::Matrix partInverse;
        gfx::MatrixInverse(partWorld, &partInverse);
        gfx::Vec3 level = aim;
        // Brought to the part's height, so that a target far above or below a pitched part does
        // not disturb the test on z.
        level.y = turnedPart.m[3][1];
        gfx::Vec3 inPart = gfx::Vec3TransformCoord(level, partInverse);
        if (noPartFlag) inPart.z = -inPart.z;
        if (inPart.z > 0.0f) {
            float angle = step;
            float h = std::fabs(step) / 2.0f;
            float w = n;
            // Each round moves by half the previous amount, towards the side the aim is on. A step
            // of 0.1 starts with 0.05 and ends after nine rounds at most, when the amount falls
            // below kSmallestStep.
            while (std::fabs(w) > kAimedDistance && h >= kSmallestStep) {
                const bool forward = noPartFlag ? w <= 0.0f : w > 0.0f;
                angle += forward ? h : -h;
                candidate = gfx::MatrixMultiply(gfx::MatrixRotationY(angle), local);
                w = sideOf(aim, partRelative, ownerWorld, angle, &turnedPart);
                h /= 2.0f;
            }
            aimedNow = true;
        }
    }
    // Written before finishing too, so the last turn found is not lost.
    turned->localMatrix = candidate;
    return aimedNow ? kFinished : 0;
}
