#include "effects/effects_install.h"

#include <future>
#include <memory>

#include "core/engine/engine_slots.h"
#include "core/sound/sound_install.h"
#include "effects/effects_factory.h"
#include "scene/effects/sound_effect_links.h"

namespace {

enEffectsFactory* gEffectsFactory = nullptr;

// The factory being built on a thread of its own since the engine began to start: filling its
// bank of templates takes a sixth of a second, which the window and the GL driver's start hide.
// The factory touches nothing outside itself until the engine's step takes it.
std::future<std::unique_ptr<enEffectsFactory>> gPreparedFactory;

void PrepareFactory() {
    if (gPreparedFactory.valid()) return;
    gPreparedFactory = std::async(std::launch::async, [] { return std::make_unique<enEffectsFactory>(); });
}

std::unique_ptr<enEffectsFactory> TakeFactory() {
    if (!gPreparedFactory.valid()) return std::make_unique<enEffectsFactory>();
    return gPreparedFactory.get();
}

// The factory as the engine owns it: made at start-up, registered with the scene while it lives.
class EngineEffects : public enEffectsSlot {
public:
    EngineEffects() : factory_(TakeFactory()) {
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
    gEngineFactories.prepare = PrepareFactory;
    gEngineFactories.effectsFactory = [] { return std::make_unique<EngineEffects>(); };
    // The music controller plays its tracks and one-shot sounds as the bank's sound effects.
    SetSoundEffectFactoryMaker([] { return std::make_unique<enSceneSoundEffects>(); });
}

enEffectsFactory* GetEffectsFactory() {
    return gEffectsFactory;
}
