/*
 * Plays one voice of a counted sound buffer and keeps it near a moving owner. create() links the
 * owner before play() starts the voice, because play() asks for the owner to place it. update()
 * then ends the effect with the voice, or moves the voice through moveVoice(), which needs a
 * non-null buffer.
 */
#include "scene/effects/sound_effect.h"

#include <cmath>

#include "core/sound/sound_buffer.h"

namespace gfx = plat::gfx;

enSoundEffect::enSoundEffect() = default;

enSoundEffect::~enSoundEffect() {
    if (buffer) {
        // The voice is stopped while the buffer reference is still held, since the buffer is what
        // controls it.
        if ((stopOnDestroy != 0 || loop != 0) && isPlaying()) buffer->stop(voice);
        buffer->Release();
        buffer = nullptr;
    }
}

enSoundEffect* enSoundEffect::create(enSoundBuffer* buffer, int32_t mode, enTransform* owner,
                                     int32_t stopOnDestroy, int32_t loopValue, int32_t kind) {
    auto* effect = new enSoundEffect();
    if (buffer) buffer->setKind(mode);
    effect->setOwnerLink(owner);
    effect->play(buffer, stopOnDestroy, loopValue);
    effect->effectKind = kind;
    effect->uid = kSoundUID;
    return effect;
}

void enSoundEffect::play(enSoundBuffer* newBuffer, int32_t stopOnDestroyFlag, int32_t loopValue) {
    if (buffer && buffer != newBuffer) buffer->Release();
    buffer = newBuffer;
    stopOnDestroy = stopOnDestroyFlag;
    loop = loopValue != 0 ? 1 : 0;
    playing = 1;
    if (!buffer) return;
    buffer->play(&voice, 0, (loopValue & 1) != 0 ? kSoundPlayLooping : 0);
    if (enTransform* o = getTransformOwner()) {
        lastPosition = o->getWorldPosition();
        moveVoice(lastPosition);
    }
}

bool enSoundEffect::isPlaying() {
    // Only interface sounds ask the buffer; for the others the flag stays set until stopSound()
    // clears it, even if the voice has run out.
    if (buffer && buffer->kind() == enSoundBuffer::kInterface) return buffer->isPlaying(voice);
    return playing != 0;
}

void enSoundEffect::stopSound() {
    playing = 0;
    if (buffer) buffer->stop(voice);
}

void enSoundEffect::fadeVolume(float target, float seconds) {
    if (buffer) buffer->startFade(this, target, seconds);
}

void enSoundEffect::refillVoiceStream() {
    if (buffer) buffer->refillStream(voice);
}

uint32_t enSoundEffect::update(float dt) {
    if (enEffect::update(dt) == kFinished) return kFinished;
    if (!buffer || !buffer->isPlaying(voice)) return kFinished;
    enTransform* o = getTransformOwner();
    if (!o) return 0;
    const gfx::Vec3 p = o->getWorldPosition();
    const float dx = p.x - lastPosition.x, dy = p.y - lastPosition.y, dz = p.z - lastPosition.z;
    // Distance is measured from the last placement, not the last frame, so slow movement adds up:
    // at 8 units a frame the voice moves on the third, at 24.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > kFollowDistance) {
        lastPosition = p;
        moveVoice(p);
    }
    return 0;
}

void enSoundEffect::moveVoice(const gfx::Vec3& position) {
    // The buffer ignores voices without 3D controls (interface sounds, the music stream).
    buffer->setVoicePosition(voice, plat::AudioVector{position.x, position.y, position.z});
}
