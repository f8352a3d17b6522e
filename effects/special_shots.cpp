// The special kinds whose motion is computed from the owner's scene command: gun aiming (40, 56),
// gun recoil (41, 57), shots from the command's target (64), the turn to face the target (65), the
// shot at the screen centre (385), shells falling on the target point (457) and shots between two
// nodes (463). The shots are trajectories of kind 64 (or their own kind) built with a start matrix.
//
// Directions come from positions that may coincide and from a command that scripts fill: every
// normalisation falls back to a fixed direction, and a shell that could not come down from its
// height starts straight above its target, so no matrix is ever built from a number that is not one.
#include <algorithm>
#include <cmath>

#include "effects/builder_support.h"
#include "effects/effects_factory.h"
#include "scene/camera/camera.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/trajectory_effect.h"
#include "scene/models/bone_transform.h"
#include "scene/models/mesh_instance.h"

namespace gfx = plat::gfx;
using effectsbank::AxesMatrix;
using effectsbank::NormalizeOr;

namespace {

constexpr int32_t kShotKind = 64;
constexpr int32_t kTurnKind = 65;
constexpr int32_t kRecoilKind = 41;
constexpr int32_t kSpreadTurnKind = 56;
constexpr float kTurnToTargetRate = 1.0471976f;  // pi / 3 a second
constexpr float kShotsPi = 3.14159265f;
const gfx::Vec3 kShotsUp{0, 1, 0};
const gfx::Vec3 kShotsDown{0, -1, 0};
const gfx::Vec3 kShotsSide{1, 0, 0};

// The gun bone a gun kind acts on: the owner itself when it is a gun bone, else the owner model's
// bone of tag 8 with the block's index, else tag 10 (recoil, kind 41) or tag 9 (the others).
enTransform* ShotsSelectGun(int32_t kind, enTransform& owner, const enEffectParameters& block) {
    if (auto* bone = dynamic_cast<enBoneTransform*>(&owner)) {
        const uint32_t tag = bone->getTag();
        if (tag == 7 || tag == 8 || tag == 9 || tag == 10) return bone;
    }
    auto* model = dynamic_cast<enMeshInstance*>(&owner);
    if (!model) return nullptr;
    if (enTransform* gun = model->findBoneByTag(8, block.bone())) return gun;
    return model->findBoneByTag(kind == kRecoilKind ? 10 : 9, block.bone());
}

gfx::Vec3 ShotsRow(const gfx::Matrix& m, int row) {
    return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

// The speed of a shot that starts at S: faster the farther it has to fly.
float ShotsSpeed(const gfx::Vec3& start, const gfx::Vec3& from, float speedFactor) {
    const float speed = gfx::Vec3Length(start - from) * speedFactor / 400.0f + 100.0f;
    return std::isfinite(speed) ? speed : 100.0f;
}

// w made horizontal, then turned down about s by the angle.
gfx::Vec3 ShotsTiltDown(gfx::Vec3 w, const gfx::Vec3& s, float angle) {
    w.y = 0.0f;
    w = NormalizeOr(w, gfx::Vec3Cross(s, kShotsUp));
    return gfx::Vec3TransformNormal(w, gfx::MatrixRotationAxis(s, angle));
}

}  // namespace

enTransform* enEffectsFactory::createShotWithoutTarget(int32_t kind, enTransform* owner,
                                                       const enEffectParameters& block, const gfx::Matrix* start) {
    enTransform* saved = owner->currentCommand.target;
    owner->currentCommand.target = nullptr;
    enTransform* shot = createTrajectory(kind, owner, &block, start);
    owner->currentCommand.target = saved;
    return shot;
}

// ---- Gun aiming (40, 56) ----------------------------------------------------------------------------

enTransform* enEffectsFactory::createGunTurn(int32_t kind, enTransform* owner, const enEffectParameters* block) {
    if (!owner || !block) {
        LogError("createEffect: gun kind %d needs an owner and a parameter block", kind);
        return nullptr;
    }
    gfx::Matrix from = owner->getLocalMatrix();
    gfx::Matrix to = from;
    enTransform* turned = owner;
    if (enTransform* gun = ShotsSelectGun(kind, *owner, *block)) {
        enTransform* target = owner->currentCommand.target;
        if (!target) {
            LogError("createEffect: gun kind %d aims at its owner's command target, and there is none", kind);
            return nullptr;
        }
        // The frame the gun turns in: its parent's world matrix.
        const gfx::Matrix gunLocal = gun->getLocalMatrix();
        gfx::Matrix invLocal, parent, invParent;
        if (!gfx::MatrixInverse(gunLocal, &invLocal)) invLocal = gfx::MatrixIdentity();
        parent = gfx::MatrixMultiply(invLocal, gun->getWorldMatrix());
        if (!gfx::MatrixInverse(parent, &invParent)) invParent = gfx::MatrixIdentity();
        const gfx::Vec3 centre = ShotsRow(target->getCenterMatrix(), 3);
        const gfx::Vec3 v = gfx::Vec3TransformCoord(centre, invParent);
        gfx::Vec3 d = NormalizeOr({0.0f, v.y, std::fabs(v.z)}, {0, 0, 1});
        if (kind == kSpreadTurnKind) {
            // A spread of shots: aim a little above or below, whichever points higher in the world.
            const float s = kShotsPi / (block->length() * 0.5f);
            if (std::isfinite(s)) {
                const gfx::Vec3 up = gfx::Vec3TransformNormal(d, gfx::MatrixRotationX(s));
                const gfx::Vec3 down = gfx::Vec3TransformNormal(d, gfx::MatrixRotationX(-s));
                const float upY = gfx::Vec3TransformNormal(up, parent).y;
                const float downY = gfx::Vec3TransformNormal(down, parent).y;
                d = upY > downY ? up : down;
            }
        }
        const gfx::Vec3 side = NormalizeOr({0.0f, d.z, -d.y}, kShotsUp);
        from = gunLocal;
        to = AxesMatrix(kShotsSide, side, d, {0, 0, 0});
        turned = gun;
    }
    auto* turn = new enTrajectoryEffect();
    turn->setRotation(from, to, block->speed());
    turn->effectKind = kind;
    turn->setOwnerLink(turned);
    return turn;
}

// ---- Gun recoil (41, 57) ----------------------------------------------------------------------------

enTransform* enEffectsFactory::createGunRecoil(int32_t kind, enTransform* owner, const enEffectParameters* block) {
    if (!owner || !block) {
        LogError("createEffect: gun kind %d needs an owner and a parameter block", kind);
        return nullptr;
    }
    enTransform* gun = ShotsSelectGun(kind, *owner, *block);
    if (!gun) {
        LogNotice("createEffect: kind %d: the owner has no gun bone %d to recoil", kind, block->bone());
        return nullptr;
    }
    // The gun plays its owner's command, without a number and keeping its own held target.
    enTransform* held = gun->currentCommand.heldTarget;
    gun->setCommandRecord(owner->currentCommand);
    gun->currentCommand.command = 0;
    gun->currentCommand.heldTarget = held;
    return createTrajectory(kind, gun, block, nullptr);
}

// ---- Shot from the command target (64) --------------------------------------------------------------

enTransform* enEffectsFactory::createShotFromTarget(enTransform* owner) {
    if (!owner) {
        LogError("createEffect: shot kind %d needs an owner", kShotKind);
        return nullptr;
    }
    const enSceneCommand& command = owner->currentCommand;
    enEffectParameters block;
    block.setSpeed(effectsbank::CommandSpeedFactor(command));
    gfx::Matrix start =
        gfx::MatrixRotationYawPitchRoll(effectsbank::CommandYaw(command), effectsbank::CommandPitch(command), 0.0f);
    start.m[3][0] = command.position.x;
    start.m[3][1] = command.position.y;
    start.m[3][2] = command.position.z;
    if (!std::all_of(&start.m[0][0], &start.m[0][0] + 16, [](float x) { return std::isfinite(x); })) {
        LogError("createEffect: shot kind %d: the command's angles or target are not numbers", kShotKind);
        return nullptr;
    }
    return createShotWithoutTarget(kShotKind, owner, block, &start);
}

// ---- Turn to face the target (65) -------------------------------------------------------------------

enTransform* enEffectsFactory::createTurnToTarget(enTransform* owner) {
    if (!owner || !owner->currentCommand.target) {
        LogError("createEffect: turn kind %d needs an owner with a command target", kTurnKind);
        return nullptr;
    }
    const gfx::Matrix world = owner->getWorldMatrix();
    const gfx::Vec3 ahead = NormalizeOr(ShotsRow(world, 2), {0, 0, 1});
    const gfx::Vec3 f =
        NormalizeOr(owner->currentCommand.target->getWorldPosition() - owner->getWorldPosition(), ahead);
    const gfx::Vec3 u = NormalizeOr({f.z, 0.0f, -f.x}, kShotsSide);
    auto* turn = new enTrajectoryEffect();
    turn->setRotation(world, AxesMatrix(u, gfx::Vec3Cross(f, u), f, {0, 0, 0}), kTurnToTargetRate);
    turn->effectKind = kTurnKind;
    turn->setOwnerLink(owner);
    return turn;
}

// ---- Shot at the screen centre (385) ----------------------------------------------------------------

enTransform* enEffectsFactory::createShotAtScreenCentre(enTransform* owner, const enEffectParameters* block) {
    auto* camera = dynamic_cast<enCamera*>(owner);
    if (!camera || !block) {
        LogError("createEffect: kind 385 is fired from the camera with a parameter block");
        return nullptr;
    }
    enEffectParameters copy = *block;
    gfx::Vec3 centre;
    camera->getCenterPointAtHeight(&centre, owner->currentCommand.position);
    owner->currentCommand.position = centre;
    copy.setSpeed(ShotsSpeed(centre, owner->getWorldPosition(), block->speed()));
    return createShotWithoutTarget(385, owner, copy, nullptr);
}

// ---- Shell falling on the target point (457) --------------------------------------------------------

enTransform* enEffectsFactory::createFallingShell(enTransform* owner) {
    if (!owner) {
        LogError("createEffect: shell kind 457 needs an owner");
        return nullptr;
    }
    const enSceneCommand& command = owner->currentCommand;
    const gfx::Vec3 T = command.position;
    const gfx::Vec3 P = owner->getWorldPosition();
    const gfx::Vec3 A = ShotsRow(owner->getWorldMatrix(), 2);
    const gfx::Vec3 D = T - P;

    // A direction between the owner's aim and the line to the target, turned at random about the
    // vertical.
    const float r = effectsbank::Random01();
    gfx::Vec3 w = D * r + A * (1.0f - r);
    const float turn = (effectsbank::Random01() - 0.5f) * kShotsPi;
    w = NormalizeOr(gfx::Vec3TransformNormal(w, gfx::MatrixRotationY(turn)), kShotsDown);
    gfx::Vec3 s = NormalizeOr(gfx::Vec3Cross(kShotsUp, w), kShotsSide);

    // The height it comes from: within the command's band above the target, or the owner's own.
    float h = P.y;
    if (effectsbank::CommandFlagWord(command) == 1) {
        if (command.path.empty()) {
            LogNotice("createEffect: shell kind 457: the command has no height band; fired from the owner's height");
        } else {
            const float lo = command.path[0].x;
            const float hi = command.path[0].y;
            h = T.y + lo + effectsbank::Random01() * (hi - lo);
        }
    }
    // Its descent: never shallower than pi/2 - a, never steeper than pi/2 - 0.3.
    const float a = 210.0f / (std::max(P.y, h) + 400.0f) + 0.4f;
    if (std::isfinite(a) && w.y > -std::cos(a)) w = ShotsTiltDown(w, s, kShotsPi / 2.0f - a);
    if (w.y < -std::cos(0.3f)) w = ShotsTiltDown(w, s, 1.2707963f);
    w = NormalizeOr(w, kShotsDown);

    gfx::Vec3 S = T - w * ((h - T.y) / -w.y);
    if (!(-w.y > 1e-3f) || !effectsbank::IsFinite(S)) {
        // No descent that reaches the target from that height: straight down onto it.
        w = kShotsDown;
        S = {T.x, h, T.z};
    }
    s = NormalizeOr(gfx::Vec3Cross(kShotsUp, w), kShotsSide);
    if (!effectsbank::IsFinite(S)) {
        LogError("createEffect: shell kind 457: the command's target is not a number");
        return nullptr;
    }
    const gfx::Matrix start = AxesMatrix(s, gfx::Vec3Cross(w, s), w, S);
    enEffectParameters block;
    block.setSpeed(ShotsSpeed(S, P, effectsbank::CommandSpeedFactor(command)));
    return createShotWithoutTarget(kShotKind, owner, block, &start);
}

// ---- Shot between two nodes (463) -------------------------------------------------------------------

enTransform* enEffectsFactory::createShotBetweenNodes(enTransform* owner) {
    if (!owner || !owner->currentCommand.target || !owner->currentCommand.secondNode) {
        LogError("createEffect: shot kind 463 needs an owner whose command has a target and a second node");
        return nullptr;
    }
    const enSceneCommand& command = owner->currentCommand;
    enTransform* n1 = command.target;
    enTransform* n2 = command.secondNode;
    if (effectsbank::CommandFlagWord(command) != 0) std::swap(n1, n2);
    const gfx::Vec3 P = owner->getWorldPosition();
    const gfx::Vec3 A = n1->getWorldPosition();
    gfx::Vec3 B = n2->getWorldPosition();
    gfx::Vec3 centre = B;
    if (n2->localBox) n2->localBox->getWorldPoint(&centre, enBoundingBox::kCentre, B);
    B.y = centre.y + 30.0f;

    // From a point 100 behind the second node, towards the first; straight down when they meet.
    const gfx::Vec3 dir = NormalizeOr(A - B, kShotsDown);
    const gfx::Vec3 S = B - dir * 100.0f;
    const gfx::Vec3 w = NormalizeOr(A - S, kShotsDown);
    const gfx::Vec3 s = NormalizeOr(gfx::Vec3Cross(kShotsUp, w), kShotsSide);
    if (!effectsbank::IsFinite(S)) {
        LogError("createEffect: shot kind 463: its nodes' positions are not numbers");
        return nullptr;
    }
    const gfx::Matrix start = AxesMatrix(s, gfx::Vec3Cross(w, s), w, S);
    enEffectParameters block;
    block.setSpeed(ShotsSpeed(S, P, effectsbank::CommandSpeedFactor(command)));
    return createShotWithoutTarget(kShotKind, owner, block, &start);
}
