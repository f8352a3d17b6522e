/*
 * Turns calls that scripts make on a scene node into calls of the free effect and mover functions
 * or of the node's own methods. Most functions pass their arguments straight on and hand back the
 * answer, so the behaviour itself sits behind those calls. The rest do a little work here: they
 * replace or refuse null arguments they would otherwise have to read, take the running command
 * script's context, convert a value, or work out a position from world matrices. Self is
 * dereferenced without a check, so callers must pass a live node.
 */
#include "scene/binding/node_methods.h"

#include "core/base/user_data/log.h"
#include "scene/effects/sprites/sprite_texture_animator.h"
#include "scene/motion/node_motion.h"
#include "scene/motion/vehicle_movers.h"
#include "scene/transform.h"
#include "script/host/instances/lua_script_instance.h"

namespace gfx = plat::gfx;

namespace {

// The last mask render id handed out, shared by all nodes, so ids count across the whole scene and
// not per node. It starts at 0, which makes the first id 1.
int32_t gMaskRenderIds = 0;

// With row vectors the translation sits in the fourth row of the world matrix, so the position is
// read from m[3][0] to m[3][2], and parents' movement is already included.
gfx::Vec3 NodeWorldPosition(enTransform& node) {
    const gfx::Matrix m = node.getWorldMatrix();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

}  // namespace

enTransform* lua_addSimpleEffect(enTransform* self, int32_t kind) {
    return addSimpleEffect(*self, kind);
}
enTransform* lua_addBulletEffect(enTransform* self, int32_t kind) {
    return addBulletEffect(*self, kind);
}
enTransform* lua_addEffectWithRadius(enTransform* self, int32_t kind, float radius) {
    return addEffectWithRadius(*self, kind, radius);
}
enTransform* lua_addEffectWithParams(enTransform* self, int32_t kind, const enEffectParameters& params) {
    return addEffectWithParams(*self, kind, params);
}
enTransform* lua_addTargetAbleEffect(enTransform* self, int32_t kind, enTransform* target) {
    return addTargetAbleEffect(*self, kind, target);
}
enTransform* lua_smartAddEffect(enTransform* self, int32_t kind) {
    return smartAddEffect(*self, kind);
}
enTransform* lua_addMoveEffect(enTransform* self, int32_t kind, float speed, enTransform* target, float time) {
    return addMoveEffect(*self, kind, speed, target, time);
}
enTransform* lua_addMoveEffect(enTransform* self, int32_t kind, float speed, enPointsList* path) {
    // The path is read here for its points, so a missing one has to be refused before the call;
    // the script then gets no effect.
    if (!path) return nullptr;
    return addMoveEffect(*self, kind, speed, path->points);
}
enTransform* lua_addRotationEffect(enTransform* self, int32_t kind, float speed, enTransform* target) {
    return addRotationEffect(*self, kind, speed, target);
}
enTransform* lua_gunRecoil(enTransform* self, int32_t bone, float amount1, float amount2) {
    return gunRecoil(*self, bone, amount1, amount2);
}
enTransform* lua_aimGun(enTransform* self, int32_t bone, float speed, enTransform* target, bool instant) {
    return aimGun(*self, bone, speed, target, instant);
}
enTransform* lua_addFireArrow(enTransform* self) {
    // Outside a command script there is no executor or target to draw the arrow between.
    if (!gCurrentScriptInstance) {
        LogError("addFireArrow: not inside a command script");
        return nullptr;
    }
    // Executor, target and command number come from the running script's context; self is only the
    // node the effect function is called on.
    return addFireArrow(*self, gCurrentScriptInstance->executor, gCurrentScriptInstance->target,
                        gCurrentScriptInstance->commandNumber);
}
enTransform* lua_addLifeIndicator(enTransform* self, float value, float r, float g, float b) {
    return addLifeIndicator(*self, value, r, g, b);
}
enTransform* lua_addParticleSystem(enTransform* self, int32_t kind, float x, float y, float z) {
    return addParticleSystem(*self, kind, x, y, z);
}
enTransform* lua_play3DSound(enTransform* self, const char* file, int32_t loop) {
    // A missing file name goes on as an empty string, so play3DSound is not handed a null pointer.
    return play3DSound(*self, file ? file : "", loop);
}
int32_t lua_addMaskRender(enTransform* self, int32_t technique) {
    // The counter moves only after a successful add, so a failed call uses up no id.
    if (!addMaskRender(*self, technique)) return 0;
    // After INT32_MAX the count restarts at 1: this avoids signed overflow and keeps 0 free to
    // mean that nothing was made. Ids can therefore repeat after a full round.
    gMaskRenderIds = gMaskRenderIds == INT32_MAX ? 1 : gMaskRenderIds + 1;
    return gMaskRenderIds;
}
void ScriptAddTextureRotation(enTransform* node, float speed, float u, float v) {
    addTextureRotation(node, speed, u, v);
}

void lua_setLifeParams(enTransform* self, float maxHP, float life) {
    self->setLifeParams(maxHP, life);
}
float lua_getLife(enTransform* self) {
    return self->getLife();
}
float lua_getMaxHP(enTransform* self) {
    return self->getMaxHP();
}
void lua_applyDamage(enTransform* self, float amount) {
    self->applyDamage(amount);
}
void lua_explode(enTransform* self, float spread) {
    // The cast drops the fraction towards zero, so a spread of 2.9 reaches the node as 2.
    self->explode(static_cast<int32_t>(spread));
}
void lua_stopSound(enTransform* self) {
    self->stopSound();
}
void lua_removeAllEffects(enTransform* self) {
    self->removeAllEffects();
}
void lua_removeSpaceHoldingEffects(enTransform* self) {
    self->removeSpaceHoldingEffects();
}

D3DXVECTOR3 lua_getWorldPosition(enTransform* self) {
    return NodeWorldPosition(*self);
}
// Takes the other node's world position through the inverse of self's world matrix. If self is
// only moved to (10, 0, 0) and the other node stands at (13, 0, 4), the answer is (3, 0, 4).
D3DXVECTOR3 lua_getObjectPositionInLocalSpace(enTransform* self, enTransform* other) {
    if (!other) return {};
    gfx::Matrix inverse;
    // A matrix without an inverse, such as one with a zero scale on an axis, gives the origin. A
    // missing node gives the same, so a script cannot tell either case from two nodes at one spot.
    if (!gfx::MatrixInverse(self->getWorldMatrix(), &inverse)) return {};
    return gfx::Vec3TransformCoord(NodeWorldPosition(*other), inverse);
}
enTransform* lua_findEffect(enTransform* self, int32_t kind, int32_t n) {
    return self->findEffect(kind, n);
}
enTransform* lua_getBone(enTransform* self, int32_t boneId, int32_t n) {
    return self->getBone(boneId, n);
}
int32_t lua_getBonesCount(enTransform* self) {
    return self->getBonesCount();
}
void lua_resetBones(enTransform* self) {
    self->resetBones();
}

// The flight functions from here on pass the script's values to the movers unchanged, except
// lua_linearFlyD, which alters its vector first.
enTransform* lua_forwardFly(enTransform* self, enTransform* target, float speed) {
    return forwardFly(*self, target, speed);
}
enTransform* lua_linearFly(enTransform* self, const D3DXVECTOR3& point, float speed, bool follow) {
    return linearFly(*self, point, speed, follow);
}
enTransform* lua_linearFlyD(enTransform* self, D3DXVECTOR3* direction, float speed) {
    // This must come before the normalising step, which reads and writes through the pointer.
    if (!direction) return nullptr;
    *direction = gfx::Vec3Normalize(*direction);
    // The direction has unit length by now: (0, 3, 4) goes in as (0, 0.6, 0.8), so the length of
    // the script's vector does not add to the speed.
    return linearFlyD(*self, *direction, speed);
}
enTransform* lua_parabolicFly(enTransform* self, enTransform* target) {
    return parabolicFly(*self, target);
}
// Overloads are told apart by the second argument: a node as target takes no further values, while
// a fixed point also needs a speed and the follow flag.
enTransform* lua_parabolicFly(enTransform* self, const D3DXVECTOR3& point, float speed, bool follow) {
    return parabolicFly(*self, point, speed, follow);
}
enTransform* lua_parabolicTargetting(enTransform* self, enTransform* target, enTransform* owner, float t) {
    return parabolicTargetting(*self, target, owner, t);
}
enTransform* lua_parabolicTargetting(enTransform* self, const D3DXVECTOR3& point, enTransform* owner, float t) {
    return parabolicTargetting(*self, point, owner, t);
}
enTransform* lua_helicopterFly(enTransform* self, const D3DXVECTOR3& point) {
    return helicopterFly(*self, point);
}
enTransform* lua_helicopterMover(enTransform* self) {
    return helicopterMover(*self);
}
D3DXVECTOR3 lua_getHelicopterTarget(enTransform* self) {
    return getHelicopterTarget(*self);
}
enTransform* lua_rocketFly(enTransform* self, const D3DXVECTOR3& point) {
    return rocketFly(*self, point);
}
enTransform* lua_rocketFly(enTransform* self, enTransform* target) {
    return rocketFly(*self, target);
}
enTransform* lua_starshipFly(enTransform* self, const D3DXVECTOR3& point, float value) {
    return starshipFly(*self, point, value);
}
