#pragma once
// Sound effects played straight from sound buffers, for as long as no effects bank supplies its
// own: a file named by the music template (798) plays as a looping music stream, one named by
// the voice template (797) once as an interface sound that is stopped when its effect goes.
// Effects by kind alone need the bank's templates, so createEffect makes none.
#include <functional>

#include "core/sound/sound_effect_link.h"

class enResourceManager;

class enBufferSoundEffects : public enSoundEffectFactory {
public:
    static constexpr int32_t kVoiceTemplate = 797;
    static constexpr int32_t kMusicTemplate = 798;

    // The manager the buffers are fetched from; looked up at each creation, since it may come
    // and go with the engine.
    explicit enBufferSoundEffects(std::function<enResourceManager*()> manager);

    std::unique_ptr<enSoundEffectLink> createFromTemplate(int32_t templateKind,
                                                          const std::string& fileName) override;
    std::unique_ptr<enSoundEffectLink> createEffect(int32_t kind) override;

private:
    std::function<enResourceManager*()> manager_;
};
