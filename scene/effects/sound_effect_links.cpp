/*
 * Lets music code drive sound effects through links that each own one reference.
 * enSceneSoundEffects asks the effects factory for an effect, and LinkToMadeSound wraps it in a
 * handle or returns null. The handle then forwards calls to the effect or to its buffer.
 */
#include "scene/effects/sound_effect_links.h"

#include "core/base/user_data/log.h"
#include "core/sound/sound_buffer.h"
#include "scene/effects/sound_effect.h"
#include "scene/effects_creation_parameters.h"
#include "scene/links/effects_factory_link.h"
#include "scene/transform.h"

namespace {

// A made effect that is a sound becomes a link; anything else is let go.
std::unique_ptr<enSoundEffectLink> LinkToMadeSound(enTransform* made, int32_t kind) {
    if (!made) return nullptr;
    // The factory returns a general transform, so its real type is checked here. On success its
    // reference passes to the handle; otherwise it is released so that it does not leak.
    auto* sound = dynamic_cast<enSoundEffect*>(made);
    if (!sound) {
        LogError("Sound effect kind %d: the bank made no sound", kind);
        made->Release();
        return nullptr;
    }
    return std::make_unique<enSoundEffectHandle>(sound);
}

}  // namespace

enSoundEffectHandle::enSoundEffectHandle(enSoundEffect* effect) : effect_(effect) {}

enSoundEffectHandle::~enSoundEffectHandle() {
    if (effect_) effect_->Release();
}

// The forwarding methods use effect_ unchecked, so a handle that is called needs a non-null
// effect, which LinkToMadeSound ensures.
void enSoundEffectHandle::fadeVolume(float target, float seconds) {
    effect_->fadeVolume(target, seconds);
}

bool enSoundEffectHandle::isPlaying() {
    return effect_->isPlaying();
}

void enSoundEffectHandle::refillStream() {
    effect_->refillVoiceStream();
}

float enSoundEffectHandle::secondsQueued() {
    // A silent effect has no buffer and reports zero seconds.
    return effect_->buffer ? effect_->buffer->secondsQueued() : 0.0f;
}

bool enSoundEffectHandle::hasVoices() {
    return effect_->buffer && effect_->buffer->hasVoices();
}

float enSoundEffectHandle::duration() {
    return effect_->buffer ? effect_->buffer->duration() : 0.0f;
}

int32_t enSoundEffectHandle::kind() {
    return effect_->effectKind;
}

void enSoundEffectHandle::setKind(int32_t kind) {
    effect_->effectKind = kind;
}

std::unique_ptr<enSoundEffectLink> enSceneSoundEffects::createFromTemplate(int32_t templateKind,
                                                                           const std::string& fileName) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory) return nullptr;
    enEffectsCreationParameters record;
    if (!factory->getTemplate(templateKind, record)) return nullptr;
    // Only this local record gets the other file name; the remaining settings come from the
    // template.
    record.FileName = fileName;
    std::unique_ptr<enSoundEffectLink> link =
        LinkToMadeSound(factory->createEffectFromParameters(record, nullptr, nullptr), templateKind);
    // The scratch kind the record was built as is not the kind the controller asked for.
    if (link) link->setKind(templateKind);
    return link;
}

std::unique_ptr<enSoundEffectLink> enSceneSoundEffects::createEffect(int32_t kind) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory) return nullptr;
    // The kind passed along here serves only the error message.
    return LinkToMadeSound(factory->createEffect(kind, nullptr, nullptr), kind);
}
