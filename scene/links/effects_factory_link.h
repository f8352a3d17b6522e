#pragma once
// The effects factory as the scene sees it. The factory sits above the scene (it builds scene
// classes from its template bank); it registers its implementation at start-up. Without one the
// scene creates no effects: creations give null and template questions answer with defaults.
#include <cstdint>

class enTransform;
struct enEffectParameters;
struct enEffectsCreationParameters;

class enSceneEffectsFactory {
public:
    virtual ~enSceneEffectsFactory() = default;
    // A new effect of the kind with the creator's reference, or null. With a parent the effect is
    // also appended to the child list of the parent's command node (which holds its own reference).
    virtual enTransform* createEffect(int32_t kind, enTransform* parent, const enEffectParameters* block) = 0;
    // The same from a caller's template record (copied into the scratch template); the effect is
    // not appended to the parent's child list.
    virtual enTransform* createEffectFromParameters(const enEffectsCreationParameters& record,
                                                    enTransform* parent, const enEffectParameters* block) = 0;
    // A copy of the template of a kind; false (out untouched) for a kind outside the bank.
    virtual bool getTemplate(int32_t kind, enEffectsCreationParameters& out) = 0;
    // The template's usage type ("effectUsageType").
    virtual int32_t getTemplateInt(int32_t kind) = 0;
    // The template's builder selector ("EffectClassType").
    virtual int32_t getTemplateClassType(int32_t kind) = 0;
    // The template's "isPlacesVisible" flag.
    virtual bool isPlacesVisible(int32_t kind) = 0;
    // The bank's own template of a kind (scripts edit it in place), or null.
    virtual enEffectsCreationParameters* templateEntry(int32_t kind) { return nullptr; }
    // Keeps a new unplaced effect until the next frame: then it goes unless someone else holds it.
    // Without an override the effect is kept for good.
    virtual void addPending(enTransform* effect);
    // Overwrites the template of a kind with a copy of the record; false for a kind outside the bank.
    virtual bool setTemplate(int32_t kind, const enEffectsCreationParameters& record) { return false; }
};

void SetSceneEffectsFactory(enSceneEffectsFactory* factory);
enSceneEffectsFactory* GetSceneEffectsFactory();
