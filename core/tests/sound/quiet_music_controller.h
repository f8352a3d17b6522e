#pragma once
// What a music controller needs to keep its playlist and play nothing: no effect can be made and
// the music thread stops on its first pass:
//   enSoundController controller(std::make_unique<soundtest::NoEffects>(), soundtest::EndingHooks());
#include <memory>
#include <string>

#include "core/sound/sound_controller.h"

namespace soundtest {

class NoEffects : public enSoundEffectFactory {
public:
    std::unique_ptr<enSoundEffectLink> createFromTemplate(int32_t, const std::string&) override {
        return nullptr;
    }
    std::unique_ptr<enSoundEffectLink> createEffect(int32_t) override { return nullptr; }
};

class EndingWaiter : public enMusicWaiter {
public:
    bool wait(uint32_t) override { return false; }
    void interrupt() override {}
};

inline enSoundController::Hooks EndingHooks() {
    enSoundController::Hooks hooks;
    hooks.waiter = std::make_unique<EndingWaiter>();
    return hooks;
}

}  // namespace soundtest
