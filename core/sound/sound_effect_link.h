#pragma once
// The sound effects of the effects bank as the music controller drives them. The bank sits
// above the engine core, so it enters a factory of these links; until it does, sounds are played
// straight from their sound buffers (buffer_sound_effects.h).
#include <cstdint>
#include <memory>
#include <string>

// One sound effect, holding one reference to it: destroying the link gives the reference back
// (and, as the effect's own destruction does, stops a looping voice).
class enSoundEffectLink {
public:
    virtual ~enSoundEffectLink() = default;
    // A linear volume fade of the effect's buffer to target over seconds.
    virtual void fadeVolume(float target, float seconds) = 0;
    virtual bool isPlaying() = 0;
    // Refills the streamed buffer for the effect's voice; the music thread calls it under the
    // controller's lock.
    virtual void refillStream() = 0;
    // Seconds of sound written into the buffer since it was played.
    virtual float secondsQueued() = 0;
    // Whether the buffer has voices, and the length of its sound in seconds.
    virtual bool hasVoices() = 0;
    virtual float duration() = 0;
    // The effect kind it was made as (its template's index).
    virtual int32_t kind() = 0;
    virtual void setKind(int32_t kind) = 0;
};

class enSoundEffectFactory {
public:
    virtual ~enSoundEffectFactory() = default;
    // An effect from a copy of the template of that kind with its file name replaced; null when
    // none can be made.
    virtual std::unique_ptr<enSoundEffectLink> createFromTemplate(int32_t templateKind,
                                                                  const std::string& fileName) = 0;
    // An effect of the template kind as it is.
    virtual std::unique_ptr<enSoundEffectLink> createEffect(int32_t kind) = 0;
};
