#pragma once
// A sound file as an engine resource (type code 16): its bytes, the source that decodes them, and
// its voices on the sound device, so that one sound can play several times at once. Positional
// 3D effects have three voices, interface sounds and the music stream one. The music stream's
// voice is a two-second ring that the music thread refills half by half while it plays. A gain
// with linear fades is applied to the samples as they are written into a voice.
//
// Every operation may be called from the main thread and, for the music stream, from the music
// thread: the voices, the source and the gain are guarded by the buffer's own lock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/base/ref_counted.h"
#include "core/sound/sound_source.h"
#include "platform/audio/audio_device.h"

class enSoundDevice;

// The play flag of a looping request.
constexpr uint32_t kSoundPlayLooping = 1;

// How waits inside a stream refill and a buffer restore pass (100 ms, 10 ms): the thread sleeps,
// unless a test installs another way. Passing an empty function restores the sleep.
void SetSoundSleep(std::function<void(uint32_t ms)> sleep);

class enSoundBuffer : public enResource {
public:
    enum Kind : int32_t {
        kPositional = 0,  // 3D effect, three voices
        kInterface = 1,   // flat, one voice
        kMusic = 2,       // streamed, one voice with a two-second ring
    };
    static constexpr int kPositionalVoices = 3;
    static constexpr float kMinDistance = 150.0f;
    static constexpr float kMaxDistance = 1500.0f;

    // Voices are made on the device (none when it is null or has no output).
    explicit enSoundBuffer(enSoundDevice* device);
    ~enSoundBuffer() override;

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }

    // Takes a copy of a ".wav" ("RIFF") or ".ogg" ("OggS") file's bytes and opens its source;
    // voices are made on the first play. Without a device the buffer has no voices and 0 is
    // returned; other bytes give E_FAIL and no voices.
    int32_t load(const uint8_t* bytes, size_t size, int32_t kind);
    // Keeps the bytes and loads them again as another kind (a sound effect's buffer mode).
    int32_t setKind(int32_t kind);
    // Starts a voice (see the file's comment on voice choice); *voice gets its index.
    int32_t play(int32_t* voice, int32_t priority, uint32_t flags);
    // One looping play fewer on the voice; at none the voice stops and is let go.
    int32_t stop(int32_t voice);
    bool isPlaying(int32_t voice);
    void stopAll();
    void rewindAll();
    // The music thread's refill of the stream on the voice: waits, polling every 100 ms, until
    // the play cursor has crossed into the other half of the ring, then fills the half it left.
    void refillStream(int32_t voice);
    // A linear gain fade from the current gain to target over seconds of sound, applied as
    // samples are written; owner is the effect that asked.
    void startFade(const void* owner, float target, float seconds);
    void setGain(float gain);
    // The engine's attenuation of the buffer's kind on every voice; the music voice stops at
    // silence (-10000) and plays looped otherwise.
    void applyVolume();
    // Writes every voice's volume back with its lowest bit flipped, so the output takes it anew.
    void refresh();
    // Position of a positional voice in the world.
    void setVoicePosition(int32_t voice, const plat::AudioVector& position);

    int32_t kind() const { return kind_; }
    int voiceCount() const;
    bool hasVoices() const { return voiceCount() > 0; }
    // Seconds of sound written into the music ring since its last play; read by the main thread
    // while the music thread writes.
    float secondsQueued() const { return secondsQueued_.load(std::memory_order_relaxed); }
    // The source's length in seconds (0 without one).
    float duration() const;
    float gain() const;
    bool fading() const;
    float fadeStep() const;
    float fadeTarget() const;
    const void* fadeOwner() const;
    uint32_t bufferLength() const;
    uint32_t sampleRate() const;
    int32_t loopCount(int32_t voice) const;
    float startTime(int32_t voice) const;
    // The voice's output buffer, or null.
    plat::AudioBuffer* voiceBuffer(int32_t voice) const;
    size_t dataSize() const { return dataSize_; }

private:
    struct Voice {
        std::unique_ptr<plat::AudioBuffer> buffer;
        int32_t loopCount = 0;
        float startTime = 0.0f;
    };

    bool validVoice(int32_t voice) const {
        return voice >= 0 && voice < static_cast<int32_t>(voices_.size());
    }
    void releaseVoices();
    int32_t createVoice(int32_t voice);
    int32_t fill(int32_t voice, uint32_t offset, uint32_t size);
    bool restoreIfLost(plat::AudioBuffer& buffer);
    void applyGain(uint8_t* bytes, uint32_t size, uint16_t bitsPerSample);
    int32_t attenuation() const;
    int32_t stopLocked(int32_t voice);

    enSoundDevice* device_;
    mutable std::recursive_mutex lock_;
    int32_t kind_ = kPositional;
    std::vector<Voice> voices_;
    size_t dataSize_ = 0;
    std::unique_ptr<enSoundSource> source_;
    uint32_t bufferLength_ = 0;
    uint32_t sampleRate_ = 0;
    plat::PcmFormat bufferFormat_;
    float gain_ = 1.0f;
    float fadeStart_ = 1.0f;
    float fadeTarget_ = 1.0f;
    float fadeStep_ = 0.0f;
    const void* fadeOwner_ = nullptr;
    std::atomic<float> secondsQueued_{0.0f};
    bool loopRequested_ = false;
    // The half of the ring the play cursor was in at the last refill.
    int streamHalf_ = 0;
};
