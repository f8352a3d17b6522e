#pragma once
// The native side of the scene node's script methods that attach effects, handle life and
// sound, place and query the node and make it fly. Each is lua_ followed by its script name and
// takes the node as self; the glue has checked that self is a live node.
#include <cstdint>

#include "scene/binding/script_holders.h"
#include "scene/binding/script_record_types.h"
#include "scene/effect_parameters.h"

class enTransform;

enTransform* lua_addSimpleEffect(enTransform* self, int32_t kind);
enTransform* lua_addBulletEffect(enTransform* self, int32_t kind);
enTransform* lua_addEffectWithRadius(enTransform* self, int32_t kind, float radius);
enTransform* lua_addEffectWithParams(enTransform* self, int32_t kind, const enEffectParameters& params);
enTransform* lua_addTargetAbleEffect(enTransform* self, int32_t kind, enTransform* target);
enTransform* lua_smartAddEffect(enTransform* self, int32_t kind);
enTransform* lua_addMoveEffect(enTransform* self, int32_t kind, float speed, enTransform* target, float time);
enTransform* lua_addMoveEffect(enTransform* self, int32_t kind, float speed, enPointsList* path);
enTransform* lua_addRotationEffect(enTransform* self, int32_t kind, float speed, enTransform* target);
enTransform* lua_gunRecoil(enTransform* self, int32_t bone, float amount1, float amount2);
enTransform* lua_aimGun(enTransform* self, int32_t bone, float speed, enTransform* target, bool instant);
enTransform* lua_addFireArrow(enTransform* self);
enTransform* lua_addLifeIndicator(enTransform* self, float value, float r, float g, float b);
enTransform* lua_addParticleSystem(enTransform* self, int32_t kind, float x, float y, float z);
enTransform* lua_play3DSound(enTransform* self, const char* file, int32_t loop);
// An opaque id of the new mask render (never its address); 0 when none was made.
int32_t lua_addMaskRender(enTransform* self, int32_t technique);
void ScriptAddTextureRotation(enTransform* node, float speed, float u, float v);

void lua_setLifeParams(enTransform* self, float maxHP, float life);
float lua_getLife(enTransform* self);
float lua_getMaxHP(enTransform* self);
void lua_applyDamage(enTransform* self, float amount);
void lua_explode(enTransform* self, float spread);
void lua_stopSound(enTransform* self);
void lua_removeAllEffects(enTransform* self);
void lua_removeSpaceHoldingEffects(enTransform* self);

D3DXVECTOR3 lua_getWorldPosition(enTransform* self);
D3DXVECTOR3 lua_getObjectPositionInLocalSpace(enTransform* self, enTransform* other);
enTransform* lua_findEffect(enTransform* self, int32_t kind, int32_t n);
enTransform* lua_getBone(enTransform* self, int32_t boneId, int32_t n);
int32_t lua_getBonesCount(enTransform* self);
void lua_resetBones(enTransform* self);

enTransform* lua_forwardFly(enTransform* self, enTransform* target, float speed);
enTransform* lua_linearFly(enTransform* self, const D3DXVECTOR3& point, float speed, bool follow);
// Normalises the script's vector in place first.
enTransform* lua_linearFlyD(enTransform* self, D3DXVECTOR3* direction, float speed);
enTransform* lua_parabolicFly(enTransform* self, enTransform* target);
enTransform* lua_parabolicFly(enTransform* self, const D3DXVECTOR3& point, float speed, bool follow);
enTransform* lua_parabolicTargetting(enTransform* self, enTransform* target, enTransform* owner, float t);
enTransform* lua_parabolicTargetting(enTransform* self, const D3DXVECTOR3& point, enTransform* owner, float t);
enTransform* lua_helicopterFly(enTransform* self, const D3DXVECTOR3& point);
enTransform* lua_helicopterMover(enTransform* self);
D3DXVECTOR3 lua_getHelicopterTarget(enTransform* self);
enTransform* lua_rocketFly(enTransform* self, const D3DXVECTOR3& point);
enTransform* lua_rocketFly(enTransform* self, enTransform* target);
enTransform* lua_starshipFly(enTransform* self, const D3DXVECTOR3& point, float value);
