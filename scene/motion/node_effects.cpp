// Effects created on a node through the effects factory: the common form, the parameter blocks
// the script operations fill, the fire arrow, particle systems, 3D sounds and mask renders.
#include <cstdint>

#include "core/base/user_data/log.h"
#include "core/gfx/textures/texture.h"
#include "scene/effect.h"
#include "scene/effect_parameters.h"
#include "scene/effects_creation_parameters.h"
#include "scene/links/effects_factory_link.h"
#include "scene/models/model_links.h"
#include "scene/motion/node_motion.h"
#include "scene/transform.h"
#include "script/host/instances/lua_script_instance.h"

namespace gfx = plat::gfx;

namespace {

// The label value follows the label colour's three floats in the block.
constexpr int32_t kLabelValueSlot = enEffectParameters::kLabelColor + 3;
constexpr int32_t kOrientedSpriteClass = 15;
constexpr int32_t kMaskRenderMode = 4;
constexpr int32_t kMaskTextureStage = 4;
constexpr float kTurningAimRate = 8.0f;
constexpr float kPointListDuration = 1000.0f;
// Shifted left by 16 together with the executor's UID, this becomes bit 30 of the arrow's UID. It
// can be told from the executor's own bits while those UIDs stay below 0x4000.
constexpr uint32_t kArrowNotFiring = 0x4000;

// The effect the factory made on the node is held by the node's child list (or the world, for
// what stands free); the creator's reference goes. An effect nobody else holds joins the node's
// child list first, so that it is not lost.
enTransform* HeldByChildList(enTransform& node, enTransform* effect) {
    if (!effect) return nullptr;
    // A count of 1 is the creator's own reference. Adding the child takes it to 2 and the release
    // below brings it back to 1; releasing first would destroy the effect.
    if (effect->refCount <= 1) {
        // An owner the factory has already linked is kept.
        if (!effect->getTransformOwner()) effect->setOwnerLink(&node);
        node.addChild(effect);
    }
    effect->Release();
    return effect;
}

// The mask renders' texture, loaded once and kept for as long as the program runs (every mask
// render of every model shares it).
enTexture* MaskRenderTexture() {
    static enTexture* texture = nullptr;
    static bool tried = false;
    if (!tried) {
        // Set before the load, so a failed load is logged once and not tried again; later mask
        // renders then get null.
        tried = true;
        texture = LoadModelTexture("shadowcaster.dds");
        if (!texture) LogError("addMaskRender: [shadowcaster.dds] could not be loaded");
    }
    return texture;
}

}  // namespace

enTransform* createEffectOn(enTransform& node, int32_t kind, const enEffectParameters* block) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    // Whatever a caller wrote to the node's command beforehand is not undone here when null comes
    // back.
    if (!factory) return nullptr;
    return HeldByChildList(node, factory->createEffect(kind, &node, block));
}

enTransform* addEffectWithParams(enTransform& node, int32_t kind, const enEffectParameters& block) {
    return createEffectOn(node, kind, &block);
}

enTransform* addSimpleEffect(enTransform& node, int32_t kind) {
    const enEffectParameters block;
    return createEffectOn(node, kind, &block);
}

enTransform* addEffectWithRadius(enTransform& node, int32_t kind, float radius) {
    enEffectParameters block;
    block.setRadius(radius);
    return createEffectOn(node, kind, &block);
}

enTransform* addBulletEffect(enTransform& node, int32_t kind) {
    // Passes no block at all, where addSimpleEffect passes one with its defaults, so the factory
    // can tell the two apart.
    return createEffectOn(node, kind, nullptr);
}

enTransform* addTargetAbleEffect(enTransform& node, int32_t kind, enTransform* target) {
    // The target stays on the node after the call, whether or not an effect was made.
    node.currentCommand.target = target;
    return createEffectOn(node, kind, nullptr);
}

enTransform* smartAddEffect(enTransform& node, int32_t kind) {
    const enEffectParameters block;
    enEffectsCreationParameters record;
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    // The record's fields are read after the lookup has succeeded. For a missing template, another
    // class or an untargeted sprite the node's command target is left as it was.
    if (factory && factory->getTemplate(kind, record) && record.ClassID == kOrientedSpriteClass &&
        record.OrientedSprite.IsTargetted) {
        // Without a running script this clears the command target.
        node.currentCommand.target = gCurrentScriptInstance ? gCurrentScriptInstance->target : nullptr;
    }
    return createEffectOn(node, kind, &block);
}

enTransform* addMoveEffect(enTransform& node, int32_t kind, float speed, enTransform* target, float time) {
    enEffectParameters block;
    block.setSpeed(speed);
    block.setLength(time);
    // With no target given, the creation runs with whatever command target the node already has.
    if (!target) return createEffectOn(node, kind, &block);
    // The factory takes no target argument, so the target travels in the node's command. The old
    // one is put back even when nothing was made.
    enTransform* previous = node.currentCommand.target;
    node.currentCommand.target = target;
    enTransform* effect = createEffectOn(node, kind, &block);
    node.currentCommand.target = previous;
    return effect;
}

enTransform* addMoveEffect(enTransform& node, int32_t kind, float speed, const std::vector<gfx::Vec3>& points) {
    // The points replace the node's command path for good; unlike the target in the other form,
    // the old path is not put back.
    node.currentCommand.setPath(points);
    enEffectParameters block;
    block.setSpeed(speed);
    block.setLength(kPointListDuration);
    return createEffectOn(node, kind, &block);
}

enTransform* addRotationEffect(enTransform& node, int32_t kind, float speed, enTransform* target) {
    enEffectParameters block;
    block.setSpeed(speed);
    // The length slot carries the fixed turning rate here, where addMoveEffect puts a time.
    block.setLength(kTurningAimRate);
    // A null target is written too and clears the earlier one.
    node.currentCommand.target = target;
    return createEffectOn(node, kind, &block);
}

enTransform* gunRecoil(enTransform& node, int32_t bone, float a, float b) {
    enEffectParameters block;
    block.setBone(bone);
    // The two plain floats travel in the block's speed and length slots.
    block.setSpeed(a);
    block.setLength(b);
    return createEffectOn(node, kGunRecoilKind, &block);
}

enTransform* aimGun(enTransform& node, int32_t bone, float speed, enTransform* target, bool instant) {
    node.currentCommand.target = target;
    enEffectParameters block;
    block.setBone(bone);
    block.setSpeed(speed);
    // The instant kind leaves the length at the block's default; the turning kind below also needs
    // its rate there.
    if (instant) return createEffectOn(node, kInstantGunAimKind, &block);
    block.setLength(kTurningAimRate);
    return createEffectOn(node, kTurningGunAimKind, &block);
}

enTransform* addLifeIndicator(enTransform& node, float value, float r, float g, float b) {
    enEffectParameters block;
    block.setLabelColor({r, g, b});
    block.setFloat(kLabelValueSlot, value);
    return createEffectOn(node, kLifeIndicatorKind, &block);
}

enTransform* addFireArrow(enTransform& node) {
    if (!gCurrentScriptInstance) {
        LogError("addFireArrow: no command script runs; no arrow");
        return nullptr;
    }
    return addFireArrow(node, gCurrentScriptInstance->executor, gCurrentScriptInstance->target,
                        gCurrentScriptInstance->commandNumber);
}

enTransform* addFireArrow(enTransform& node, enTransform* executor, enTransform* target, int32_t command) {
    // Checked before the node is touched, so a refused call leaves its command target alone.
    if (!target) {
        LogError("addFireArrow: the command has no target; no arrow");
        return nullptr;
    }
    node.currentCommand.target = target;
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    // Calls the factory itself, not createEffectOn, so that the arrow has its UID before
    // HeldByChildList hands it over.
    enTransform* arrow = factory ? factory->createEffect(kFireArrowKind, &node, nullptr) : nullptr;
    if (!arrow) return nullptr;
    // Arrows of a fire command (2) are told apart from the others by the bit above the executor's.
    const uint32_t firing = command == 2 ? 0u : kArrowNotFiring;
    const uint32_t from = firing | static_cast<uint32_t>(executor ? executor->getUID() : 0);
    // With executor 5 and target 9, command 2 gives 0x00050009 and another command 0x40050009. The
    // mask keeps the target's upper bits out of the executor's half, and a missing executor counts
    // as 0.
    arrow->uid = static_cast<int32_t>((from << 16) | (static_cast<uint32_t>(target->getUID()) & 0xFFFFu));
    // The world holds the arrow once it stands free.
    return HeldByChildList(node, arrow);
}

enTransform* addParticleSystem(enTransform& node, int32_t kind, float x, float y, float z) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory) return nullptr;
    const enEffectParameters block;
    // The factory gets no node here, so the effect is attached by hand and then placed by its
    // local position. HeldByChildList adds it to the child list if nothing else has taken a
    // reference by then.
    enTransform* effect = factory->createEffect(kind, nullptr, &block);
    if (!effect) return nullptr;
    effect->attachToOwner(&node);
    effect->setLocalPosition(x, y, z);
    return HeldByChildList(node, effect);
}

enTransform* play3DSound(enTransform& node, const char* fileName, int32_t loop) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory) return nullptr;
    enEffectsCreationParameters record;
    if (!factory->getTemplate(kSoundTemplateKind, record)) return nullptr;
    // The template was read into a local record, so the changes here and below concern this one
    // sound. A null file name is replaced before it is stored.
    record.FileName = fileName ? fileName : "";
    record.stopOnDestroy = 0;
    record.loop = loop;
    record.loadFlags = 0;
    enTransform* sound = factory->createEffectFromParameters(record, &node, nullptr);
    if (!sound) return nullptr;
    // The factory was given the node and may have added the sound already; the test avoids a
    // second entry in the child list.
    if (!node.hasChild(sound)) node.addChild(sound);
    sound->Release();
    return sound;
}

enTransform* addMaskRender(enTransform& node, int32_t material) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory) return nullptr;
    const int32_t kind = node.getEffectType();
    // Created without a node or a block: the child entry and owner link are set by hand below.
    enTransform* clone = factory->createEffect(kind, nullptr, nullptr);
    if (!clone) return nullptr;
    enEffect* effect = clone->asEffect();
    // The clone may not be an effect at all; kind and material are then skipped, but the rest of
    // the setup still runs.
    if (effect) effect->effectKind = kind;
    node.addChild(clone);
    clone->Release();
    if (effect) effect->setMaterial(material);
    clone->renderMode = kMaskRenderMode;
    clone->setOwnerLink(&node);
    clone->setIgnoreCamera(node.ignoreCamera);
    clone->removeAllEffects();
    // The texture is null when its one load failed; the clone is returned all the same.
    clone->item.textures[kMaskTextureStage] = MaskRenderTexture();
    return clone;
}
