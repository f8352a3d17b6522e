#pragma once
// What command scripts and the in-game screen make a node do: effects created on it (through the
// effects factory, which appends each to the node's child list), flights (a mover or orienter
// appended to the child list; its own update moves or turns the node) and standing it on the
// terrain. Each returns the child it made, held by the node's child list (the caller gets no
// reference of its own), or null: when the factory makes nothing for the kind, or when an
// operation that needs a target is given none (one log line).
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_math.h"

class en3DHelicopterMover;
class enTransform;
struct enEffectParameters;

// ---- Effects on the node -----------------------------------------------------------------------------
constexpr int32_t kInstantGunAimKind = 40;
constexpr int32_t kGunRecoilKind = 41;
constexpr int32_t kTurningGunAimKind = 56;
constexpr int32_t kLifeIndicatorKind = 78;
constexpr int32_t kFireArrowKind = 106;
constexpr int32_t kSoundTemplateKind = 797;

enTransform* createEffectOn(enTransform& node, int32_t kind, const enEffectParameters* block);
enTransform* addEffectWithParams(enTransform& node, int32_t kind, const enEffectParameters& block);
enTransform* addSimpleEffect(enTransform& node, int32_t kind);
enTransform* addEffectWithRadius(enTransform& node, int32_t kind, float radius);
enTransform* addBulletEffect(enTransform& node, int32_t kind);
// The node's command target becomes the target first.
enTransform* addTargetAbleEffect(enTransform& node, int32_t kind, enTransform* target);
// A targeted oriented sprite aims at the running script's target.
enTransform* smartAddEffect(enTransform& node, int32_t kind);
// The target is the node's command target for the creation only.
enTransform* addMoveEffect(enTransform& node, int32_t kind, float speed, enTransform* target, float time);
// The node's command path becomes the points.
enTransform* addMoveEffect(enTransform& node, int32_t kind, float speed, const std::vector<plat::gfx::Vec3>& points);
enTransform* addRotationEffect(enTransform& node, int32_t kind, float speed, enTransform* target);
enTransform* gunRecoil(enTransform& node, int32_t bone, float a, float b);
enTransform* aimGun(enTransform& node, int32_t bone, float speed, enTransform* target, bool instant);
enTransform* addLifeIndicator(enTransform& node, float value, float r, float g, float b);
// The arrow from the running script's executor to its target, standing in the world.
enTransform* addFireArrow(enTransform& node);
// The same with the script's context given: the arrow's UID is ((0x4000 unless the command is 2)
// | the executor's UID) << 16 | the target's UID.
enTransform* addFireArrow(enTransform& node, enTransform* executor, enTransform* target, int32_t command);
enTransform* addParticleSystem(enTransform& node, int32_t kind, float x, float y, float z);
// A sound from the sound template with the file, looping when loop is 1.
enTransform* play3DSound(enTransform& node, const char* fileName, int32_t loop);
// A clone of the node's own kind drawn as its mask with "shadowcaster.dds" in stage 4.
enTransform* addMaskRender(enTransform& node, int32_t material);

// ---- Flights -------------------------------------------------------------------------------------------
constexpr float kLinearFlyDistance = 1500.0f;
constexpr float kLinearFlyPathDrop = 20.0f;
constexpr float kParabolicFlyDistance = 1000.0f;
constexpr float kHelicopterSpeed = 200.0f;
constexpr float kRocketSpeed = 200.0f;

// Along the node's forward axis until it reaches the target (facing its way).
enTransform* forwardFly(enTransform& node, enTransform* target, float speed);
// Along the direction for 1500 units or until the ground stops it.
enTransform* linearFlyD(enTransform& node, const plat::gfx::Vec3& direction, float speed);
// To the point; lowers the node's command path by 20 first.
enTransform* linearFly(enTransform& node, const plat::gfx::Vec3& point, float speed, bool facing);
// A ballistic shot along the node's forward axis that lands on the target's centre (or the last
// point of the command path without a target).
enTransform* parabolicFly(enTransform& node, enTransform* target);
enTransform* parabolicFly(enTransform& node, const plat::gfx::Vec3& direction, float speed, bool facing);
// Turns the node until the part (the node itself when null) points at the target or point.
enTransform* parabolicTargetting(enTransform& node, enTransform* target, enTransform* part, float turnRate);
enTransform* parabolicTargetting(enTransform& node, const plat::gfx::Vec3& point, enTransform* part, float turnRate);
// The node keeps one helicopter mover: a second call only gives it the new point.
enTransform* helicopterFly(enTransform& node, const plat::gfx::Vec3& point);
en3DHelicopterMover* helicopterMover(enTransform& node);
plat::gfx::Vec3 getHelicopterTarget(enTransform& node);
enTransform* rocketFly(enTransform& node, const plat::gfx::Vec3& point);
enTransform* rocketFly(enTransform& node, enTransform* target);
enTransform* starshipFly(enTransform& node, const plat::gfx::Vec3& point, float speed);

// The launch of parabolicFly towards a point: the velocity's direction and speed, and the
// distance limit. Where the node's forward axis cannot reach the point on a ballistic curve
// (a vertical axis, or an axis whose slope meets the point only at infinite speed) the launch
// goes at 45 degrees towards it, or straight at it when it stands above or below the node.
struct enBallisticLaunch {
    plat::gfx::Vec3 direction;
    float speed = 0.0f;
    float limit = 0.0f;
};
enBallisticLaunch ComputeBallisticLaunch(const plat::gfx::Vec3& from, const plat::gfx::Vec3& to,
                                         const plat::gfx::Vec3& forward);

// ---- Placement ------------------------------------------------------------------------------------------
// Stands the node on the terrain by its move type, facing the look-at point (or +z).
void alignToTerrain(enTransform& node, const plat::gfx::Vec3* lookAt);
// Makes alignToTerrain the aligner the scene node's detach uses.
void InstallNodeMotion();
