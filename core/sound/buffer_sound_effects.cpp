/*
 * Turns a file name into a playing sound: the factory fetches the buffer from the resource
 * manager, sets its mode and hands it to an effect that starts it on construction. The effect owns
 * the fetched reference and gives it back when destroyed. A failed fetch leaves the buffer null,
 * and the effect then answers as silent and not playing.
 */
#include "core/sound/buffer_sound_effects.h"

#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/sound/sound_buffer.h"

namespace {

class BufferSoundEffect : public enSoundEffectLink {
public:
    BufferSoundEffect(enSoundBuffer* buffer, int32_t kind, bool loop, bool stopOnDestroy)
        : buffer_(buffer), kind_(kind), loop_(loop), stopOnDestroy_(stopOnDestroy) {
        if (!buffer_) return;
        playing_ = true;
        buffer_->play(&voice_, 0, loop ? kSoundPlayLooping : 0);
    }

    ~BufferSoundEffect() override {
        if (!buffer_) return;
        // Stopping comes before Release, because the buffer may be gone once this reference is
        // given back.
        if ((stopOnDestroy_ || loop_) && isPlaying()) buffer_->stop(voice_);
        buffer_->Release();
    }

    void fadeVolume(float target, float seconds) override {
        if (buffer_) buffer_->startFade(this, target, seconds);
    }

    bool isPlaying() override {
        if (!buffer_) return false;
        // An interface buffer is asked about this effect's own voice; with other kinds the effect
        // counts as playing from its start until it is destroyed.
        if (buffer_->kind() == enSoundBuffer::kInterface) return buffer_->isPlaying(voice_);
        return playing_;
    }

    void refillStream() override {
        if (buffer_) buffer_->refillStream(voice_);
    }

    float secondsQueued() override { return buffer_ ? buffer_->secondsQueued() : 0.0f; }
    bool hasVoices() override { return buffer_ && buffer_->hasVoices(); }
    float duration() override { return buffer_ ? buffer_->duration() : 0.0f; }
    int32_t kind() override { return kind_; }
    void setKind(int32_t kind) override { kind_ = kind; }

private:
    enSoundBuffer* buffer_;
    int32_t kind_;
    bool loop_;
    bool stopOnDestroy_;
    bool playing_ = false;
    int32_t voice_ = 0;
};

}  // namespace

enBufferSoundEffects::enBufferSoundEffects(std::function<enResourceManager*()> manager)
    : manager_(std::move(manager)) {}

std::unique_ptr<enSoundEffectLink> enBufferSoundEffects::createFromTemplate(int32_t templateKind,
                                                                            const std::string& fileName) {
    const bool music = templateKind == kMusicTemplate;
    const int32_t mode = music ? enSoundBuffer::kMusic : enSoundBuffer::kInterface;
    enSoundBuffer* buffer = nullptr;
    // Without a manager, whether the function is empty or returns null, the buffer stays null.
    if (enResourceManager* manager = manager_ ? manager_() : nullptr) {
        enResource* resource = nullptr;
        if (manager->getResource(fileName, &resource, mode, true) >= 0 && resource) {
            buffer = dynamic_cast<enSoundBuffer*>(resource);
            if (!buffer) {
                LogError("Sound [%s]: not a sound", fileName.c_str());
                // No effect will hold this reference, so it is given back here.
                resource->Release();
            } else {
                // The mode must be set before the effect is built, since its constructor plays at
                // once and isPlaying() depends on the buffer's kind.
                buffer->setKind(mode);
            }
        }
    }
    // A file that is missing still makes a (silent) effect, so the playlist does not retry it
    // every frame.
    return std::make_unique<BufferSoundEffect>(buffer, templateKind, music, !music);
}

std::unique_ptr<enSoundEffectLink> enBufferSoundEffects::createEffect(int32_t kind) {
    LogError("Sound effect kind %d: no effects bank to make it", kind);
    return nullptr;
}
