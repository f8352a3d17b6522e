/*
 * Gives scripts access to the effect templates of the current effects factory, looked up anew on
 * each call. A script can take a copy, change it and hand it back through ScriptChangeEffect, or
 * edit the factory's own entry directly through ScriptGetEffectDescriptionP. Unknown kinds and a
 * missing factory are logged, not fatal.
 */
#include "scene/binding/effect_record_functions.h"

#include "core/base/user_data/log.h"
#include "scene/curves/field_selectors.h"
#include "scene/links/effects_factory_link.h"

enEffectsCreationParameters ScriptGetEffectDescription(int32_t kind) {
    enEffectsCreationParameters copy;
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory || !factory->getTemplate(kind, copy)) LogError("getEffectDescription: no template %d", kind);
    return copy;
}

enEffectsCreationParameters* ScriptGetEffectDescriptionP(int32_t kind) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    enEffectsCreationParameters* entry = factory ? factory->templateEntry(kind) : nullptr;
    if (!entry) LogError("getEffectDescriptionP: no template %d", kind);
    return entry;
}

void ScriptChangeEffect(int32_t kind, const enEffectsCreationParameters& params) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory || !factory->setTemplate(kind, params)) LogError("changeEffect: no template %d", kind);
}

void ScriptTemplateAddInterpolator(enEffectsCreationParameters* record, enInterpolator* interpolator,
                                   int32_t field) {
    if (!interpolator) {
        LogError("addInterpolator: no interpolator given");
        return;
    }
    if (!IsFieldSelector(field)) {
        LogError("addInterpolator: %d names no field", field);
        return;
    }
    // Both checks come before the record is touched, so a refused call leaves its curve list as it
    // was.
    record->addInterpolator(*interpolator, field);
}

void ScriptKeysAddKey(enStaticInterpolatorKeysList* list, float time, float value) {
    // The list takes the value first, so the arguments swap places: a script's time 2 and value
    // 0.5 become addKey(0.5, 2).
    list->addKey(value, time);
}
