// The builders of the template class types other than geometry and trajectories: oriented and
// projected sprites, particle systems, lights, sounds and effects emitters. Each reads the template
// of the kind it is given and hands its members to the new object in a fixed order.
#include "core/engine/engine_settings.h"
#include "core/sound/sound_buffer.h"
#include "effects/builder_support.h"
#include "effects/effects_factory.h"
#include "scene/effects/effects_emitter.h"
#include "scene/effects/lights/light_source.h"
#include "scene/effects/particles/particle_system.h"
#include "scene/effects/sound_effect.h"
#include "scene/effects/sprites/sprite_oriented_effect.h"
#include "scene/effects/sprites/sprite_projected_effect.h"
#include "scene/links/scene_view.h"

namespace gfx = plat::gfx;

// ---- Oriented sprite (class type 1) -----------------------------------------------------------------

enTransform* enEffectsFactory::createOrientedSprite(int32_t kind, enTransform* owner,
                                                    const enEffectParameters* block) {
    const enEffectsCreationParameters& entry = bank_[kind];
    if (!canPlace(kind, owner, block)) return nullptr;
    auto* sprite = new enOrientedSpriteEffect();
    sprite->setOwnerLink(owner);
    sprite->effectKind = kind;

    const enOrientedSpriteEffectCreationParameters& look = entry.OrientedSprite;
    const gfx::Vec3* axis = look.SpriteType == 1 || look.SpriteType == 2 ? &look.OrientAxis : nullptr;
    const gfx::Vec3* bind = look.SpriteType == 2 ? &look.BindAxis : nullptr;
    placeEffect(*sprite, kind, block);
    sprite->init(entry.FileName.c_str(), look.xsize, look.ysize, entry.MaterialColors, axis, bind, look.Centering,
                 owner ? owner->currentCommand.target : nullptr, look.IsTargetted != 0,
                 look.TargetRelativePosition, look.IsAxisInLocalSpace);
    sprite->setMaterial(entry.Material);
    SetEffectRenderType(*sprite, entry.RenderType);
    attachTemplateInterpolators(*sprite, kind, block ? block->interpolatorStart() : 0.0f);
    if (owner) sprite->update(kFirstStep);
    createChildEffects(*sprite, kind);
    sprite->lifeTime = entry.LifeLimit;
    sprite->setWorldLayer(entry.ActivityType);
    sprite->animateTexture = entry.isAnimateTexture;
    sprite->setScriptSet(entry.ScriptSet);
    sprite->moveType = entry.MoveType;
    return sprite;
}

// ---- Particle system (class type 3) -----------------------------------------------------------------

enTransform* enEffectsFactory::createParticleSystem(int32_t kind, enTransform* owner) {
    if (gPSCap == 0.0f) return nullptr;
    const enEffectsCreationParameters& entry = bank_[kind];
    // Particle systems are built without a block: a template placed by one cannot be placed.
    if (!canPlace(kind, owner, nullptr)) return nullptr;
    auto* system = new enSimpleParticleSystemEffect();
    system->setOwnerLink(owner);
    system->effectKind = kind;
    system->init(entry.PS->PSDescription);
    placeEffect(*system, kind, nullptr);
    // The emitter starts from where the system now stands.
    system->anchor();
    attachTemplateInterpolators(*system, kind, 0.0f);
    system->setWorldLayer(entry.ActivityType);
    if (owner) system->update(kFirstStep);
    createChildEffects(*system, kind);
    system->lifeTime = entry.LifeLimit;
    system->setScriptSet(entry.ScriptSet);
    system->moveType = entry.MoveType;
    return system;
}

// ---- Light (class type 4) ---------------------------------------------------------------------------

enTransform* enEffectsFactory::createLight(int32_t kind, enTransform* owner) {
    const enEffectsCreationParameters& entry = bank_[kind];
    auto* light = new enLightSource();
    light->setupFromTemplate(entry.lightCurves, entry.LifeLimit);
    light->effectKind = kind;
    light->setOwnerLink(owner);
    // The glow sprite, made before the template's own curves are bound.
    if (enTransform* glow = createEffect(kLightGlowKind, light, nullptr)) glow->Release();
    attachTemplateInterpolators(*light, kind, 0.0f);
    if (enSceneView* view = GetSceneView()) view->addLight(light);
    // No placement, world layer or first update: the light sits at its owner's origin.
    return light;
}

// ---- Sound (class type 8) ---------------------------------------------------------------------------

enTransform* enEffectsFactory::createSound(int32_t kind, enTransform* owner) {
    const enEffectsCreationParameters& entry = bank_[kind];
    enSoundBuffer* buffer = effectsbank::FetchAs<enSoundBuffer>(entry.FileName, entry.loadFlags, "sound");
    if (!buffer) {
        // Nothing to play: no silent effect that would hold its owner's command for nothing.
        LogError("createEffect: sound kind %d not made", kind);
        return nullptr;
    }
    // The effect takes over the fetched reference; its kind and UID are set by the scene's make.
    return enSoundEffect::create(buffer, entry.loadFlags, owner, entry.stopOnDestroy, entry.loop, kind);
}

// ---- Effects emitter (class type 9) -----------------------------------------------------------------

enTransform* enEffectsFactory::createEffectsEmitter(int32_t kind, enTransform* owner) {
    const enEffectsCreationParameters& entry = bank_[kind];
    if (!canPlace(kind, owner, nullptr)) return nullptr;
    auto* emitter = new enEffectsEmitter();
    emitter->setOwnerLink(owner);
    emitter->effectKind = kind;
    emitter->emittedKind = entry.EffectsEmitter.EmitEffectType;
    emitter->rate = entry.EffectsEmitter.EffectsPerSecond;
    emitter->workingCondition = entry.workingCondition;
    emitter->clock = 0.0f;
    placeEffect(*emitter, kind, nullptr);
    attachTemplateInterpolators(*emitter, kind, 0.0f);
    if (owner) emitter->update(kFirstStep);
    createChildEffects(*emitter, kind);
    emitter->setWorldLayer(entry.ActivityType);
    emitter->lifeTime = entry.LifeLimit;
    return emitter;
}

// ---- Projected sprite (class type 10) ---------------------------------------------------------------

enTransform* enEffectsFactory::createProjectedSprite(int32_t kind, enTransform* owner) {
    const enEffectsCreationParameters& entry = bank_[kind];
    auto* sprite = new enProjectedSpriteEffect();
    sprite->init(entry.FileName.c_str(), entry.OrientedSprite.xsize, entry.OrientedSprite.ysize,
                 entry.MaterialColors);
    SetEffectRenderType(*sprite, entry.RenderType);
    sprite->effectKind = kind;
    sprite->setOwnerLink(owner);
    sprite->setScriptSet(entry.ScriptSet);
    sprite->setMaterial(entry.Material);
    attachTemplateInterpolators(*sprite, kind, 0.0f);
    return sprite;
}
