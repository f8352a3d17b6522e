#pragma once
// The scene's sound effects as the music controller drives them (core's enSoundEffectLink): a link
// holds one reference to an enSoundEffect and gives it back when it goes, and the factory makes the
// effects through the effects bank (by kind, or from a kind's template with another file name).
// The bank enters the factory with the sound install when it starts.
#include <cstdint>
#include <memory>
#include <string>

#include "core/sound/sound_effect_link.h"

class enSoundEffect;

class enSoundEffectHandle : public enSoundEffectLink {
public:
    // Takes over the caller's reference.
    explicit enSoundEffectHandle(enSoundEffect* effect);
    // Gives the reference back; the effect's own destruction stops a looping voice.
    ~enSoundEffectHandle() override;
    enSoundEffectHandle(const enSoundEffectHandle&) = delete;
    enSoundEffectHandle& operator=(const enSoundEffectHandle&) = delete;

    void fadeVolume(float target, float seconds) override;
    bool isPlaying() override;
    void refillStream() override;
    float secondsQueued() override;
    bool hasVoices() override;
    float duration() override;
    int32_t kind() override;
    void setKind(int32_t kind) override;

    enSoundEffect* effect() const { return effect_; }

private:
    enSoundEffect* effect_;
};

class enSceneSoundEffects : public enSoundEffectFactory {
public:
    std::unique_ptr<enSoundEffectLink> createFromTemplate(int32_t templateKind,
                                                          const std::string& fileName) override;
    std::unique_ptr<enSoundEffectLink> createEffect(int32_t kind) override;
};
