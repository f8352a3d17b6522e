#pragma once
// enSoundEffect: a sound as a scene object. It plays one voice of a sound buffer, moves that voice
// with the world position of its owner (only once the owner has moved more than 20 units from where
// the voice was last put, so that small jitters cost no device call), and finishes when the voice
// stops or its life ends. The effects bank makes one per sound kind; the music controller keeps
// the current track and the one-shot sounds as such effects through enSoundEffectLink.
//
// Main thread only, except refillVoiceStream, which the music thread calls under the controller's
// lock (the buffer guards its voices with its own lock).
#include <cstdint>

#include "platform/gfx/gfx_math.h"
#include "scene/effect.h"

class enSoundBuffer;

class enSoundEffect : public enEffect {
public:
    // The UID every sound effect of the bank carries (the finished code as a signed number).
    static constexpr int32_t kSoundUID = -65281;
    // How far the owner must move before the voice follows.
    static constexpr float kFollowDistance = 20.0f;

    enSoundEffect();
    // Stops a voice that still plays when the effect was told to (stop-on-destroy) or loops;
    // releases the buffer.
    ~enSoundEffect() override;

    // The bank's sound builder after construction: the buffer (whose reference the effect takes
    // over) is given its mode, the owner link is set (with the owner's ignore-camera flag), the
    // sound plays, then kind and UID are set. A null buffer makes a silent effect that finishes on
    // its first update.
    static enSoundEffect* create(enSoundBuffer* buffer, int32_t mode, enTransform* owner,
                                 int32_t stopOnDestroy, int32_t loopValue, int32_t kind);

    // Takes over the caller's reference to the buffer (a buffer held before is released) and starts
    // a voice: looping when bit 0 of loopValue is set; any other non-zero value only sets the loop
    // flag. With an owner the voice is put at the owner's world position.
    void play(enSoundBuffer* newBuffer, int32_t stopOnDestroyFlag, int32_t loopValue);
    // Mode 1 (interface sounds): whether the buffer's voice plays; other modes: the playing flag.
    bool isPlaying();
    void stopSound() override;
    void fadeVolume(float target, float seconds);
    void refillVoiceStream();

    uint32_t update(float dt) override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override { return 0; }

    enSoundBuffer* buffer = nullptr;  // counted
    int32_t stopOnDestroy = 0;
    uint8_t loop = 0;
    int32_t voice = 0;
    plat::gfx::Vec3 lastPosition;
    uint8_t playing = 0;

private:
    void moveVoice(const plat::gfx::Vec3& position);
};
