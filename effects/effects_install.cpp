#include "effects/effects_install.h"

#include <memory>

#include "core/engine/engine_slots.h"
#include "effects/effects_factory.h"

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
}

enEffectsFactory* GetEffectsFactory() {
    return gEffectsFactory;
}
