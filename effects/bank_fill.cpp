// The bank filling: the default template, copied into every entry, the initialisers in their
// order, and the closing pass that derives a few members from others.
#include "effects/effects_factory.h"
#include "effects/template_helpers.h"

void enEffectsFactory::fillBank() {
    buildDefaultTemplate();
    for (int32_t kind = 0; kind < kKindCount; ++kind) bank_[kind] = default_;

    fillParticleSystemTemplates();
    fillOrientedSpriteTemplates();
    fillLightTemplates();
    fillTrajectoryTemplates();
    fillGeometryTemplates();
    fillSoundTemplates();
    fillEmitterTemplates();
    fillUsageTypes();

    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        enEffectsCreationParameters& entry = bank_[kind];
        // Particle systems live in the world's first layer.
        if (entry.EffectClassType == 3) entry.ActivityType = 0;
        // Flying objects and models take one place in their carrier and can carry one.
        if (entry.effectUsageType == 1) {
            entry.heldSpace = 1.0f;
            entry.capacity = 1.0f;
        }
        if (entry.ClassID == 2) {
            entry.heldSpace = 1.0f;
            entry.capacity = 1.0f;
        }
        if (entry.EffectClassType == 4) entry.ClassID = 3;
    }
}

void enEffectsFactory::buildDefaultTemplate() {
    enEffectsCreationParameters& d = default_;
    d.workingCondition = 0;
    d.onCreate.clear();
    d.heldSpace = 0.0f;
    d.capacity = 1.0f;
    d.isPlacesVisible = 0;
    d.isAnimateTexture = 0;
    d.RenderType = 0;
    d.Material = 1;
    d.LocalPosition = {0, 0, 0};
    d.RelativePosition = 0;
    d.MaterialColors.specular = {0, 0, 0, 0};
    d.MaterialColors.power = 0.0f;
    effectsbank::SetGreyMaterial(d, 0.0f, 1.0f, 1.0f, 1.0f);
    d.FileName.clear();
    d.ScriptSet = 0;
    d.MoveType = 0;
    d.LifeLimit = 1e10f;
    d.ClassID = 5;
    d.EffectClassType = 0;
    d.ActivityType = 3;
    d.effectUsageType = 0;
    d.EffectsEmitter = {};
    d.PS.reset();
    const int32_t trajectory[enEffectsCreationParameters::kTrajectoryWords] = {0, 0, 19, 0, 0, 0};
    for (int32_t i = 0; i < enEffectsCreationParameters::kTrajectoryWords; ++i)
        d.trajectory[i] = trajectory[i];
    d.Geometry = {};
    d.OrientedSprite = {};
    for (int32_t i = 0; i < enEffectsCreationParameters::kLightCurves; ++i) {
        const float value = i == 0 ? 100.0f : 1.0f;
        d.lightCurves[i] = effectsbank::BankCurve({{0.0f, value}, {1.0f, value}}, 1);
    }
    d.stopOnDestroy = 0;
    d.loop = 0;
    d.loadFlags = 0;
    d.childEffects.clear();
    d.interpolators.clear();
}
