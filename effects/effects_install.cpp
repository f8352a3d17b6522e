#include "effects/effects_install.h"

#include <memory>

#include "core/engine/engine_slots.h"
#include "core/sound/sound_install.h"
#include "effects/effects_factory.h"
#include "scene/effects/sound_effect_links.h"

namespace {

enEffectsFactory* gEffectsFactory = nullptr;

// The factory as the engine owns it: made at start-up, registered with the scene while it lives.
class EngineEffects : public enEffectsSlot {
public:
    EngineEffects() : factory_(std::make_unique<enEffectsFactory>()) {
        gEffectsFactory = factory_.get();
        SetSceneEffectsFactory(factory_.get());
    }
    ~EngineEffects() override {
        if (GetSceneEffectsFactory() == factory_.get()) SetSceneEffectsFactory(nullptr);
        if (gEffectsFactory == factory_.get()) gEffectsFactory = nullptr;
    }
    void update() override { factory_->update(); }

private:
    std::unique_ptr<enEffectsFactory> factory_;
};

}  // namespace

void InstallEffects() {
    gEngineFactories.effectsFactory = [] { return std::make_unique<EngineEffects>(); };
    // The music controller plays its tracks and one-shot sounds as the bank's sound effects.
    SetSoundEffectFactoryMaker([] { return std::make_unique<enSceneSoundEffects>(); });
}

enEffectsFactory* GetEffectsFactory() {
    return gEffectsFactory;
}
