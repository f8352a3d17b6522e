#pragma once
// The engine's one sound device: the output every sound buffer creates its voices on, and the 3D
// listener the 3D view places from its camera each frame. Without an output (no device opened)
// every sound buffer stays silent.
#include <cstdint>
#include <memory>
#include <string>

#include "core/sound/sound_volumes.h"
#include "platform/audio/audio_device.h"

// The cooperative level the engine asks for (priority); kept for the call's shape.
constexpr int32_t kSoundPriorityLevel = 2;

// Sound "3DQuality": "STEREO" no virtualisation, "FULL_HRTF" and "LIGHT_HRTF" the two HRTF
// algorithms; anything else no virtualisation.
plat::Audio3DAlgorithm Sound3DAlgorithmFromSetting(const std::string& text);

class enSoundDevice {
public:
    enSoundDevice();
    ~enSoundDevice();
    enSoundDevice(const enSoundDevice&) = delete;
    enSoundDevice& operator=(const enSoundDevice&) = delete;

    // Opens the default output (OpenAL Soft) and sets it up; 0 or E_FAIL (logged). The window
    // and the cooperative level play no part here.
    int32_t create(void* window, int32_t cooperativeLevel, int32_t channels, int32_t sampleRate,
                   int32_t bits);
    // The same over an output already opened (a null one is a failure).
    int32_t create(std::unique_ptr<plat::AudioDevice> output, int32_t channels, int32_t sampleRate,
                   int32_t bits);
    // The primary format; CO_E_NOTINITIALIZED without an output, E_FAIL when it is refused.
    int32_t setPrimaryFormat(int32_t channels, int32_t sampleRate, int32_t bits);
    // Position, then orientation (front and top) of the listener; 0.
    int32_t placeListener(const float position[3], const float front[3], const float top[3]);
    void release();

    void setAlgorithm(plat::Audio3DAlgorithm algorithm);
    plat::Audio3DAlgorithm algorithm() const { return algorithm_; }

    plat::AudioDevice* output() const { return output_.get(); }
    bool hasListener() const { return listener_; }
    // The mixing rate asked for at creation (Sound "Quality").
    uint32_t sampleRate() const { return sampleRate_; }

    // The listener's deferred changes take effect.
    void commitDeferredSettings();

    // Sound "UseHardware": 1 lets buffers live in hardware.
    int32_t hardware = 0;
    // The attenuations sound buffers play at; the engine sets them and then applies them to
    // every buffer through the resource manager.
    enSoundVolumes volumes;

private:
    std::unique_ptr<plat::AudioDevice> output_;
    bool listener_ = false;
    uint32_t sampleRate_ = 0;
    plat::Audio3DAlgorithm algorithm_ = plat::Audio3DAlgorithm::kNoVirtualization;
};

// The device the resource manager's sound buffers are made on; set while one exists.
extern enSoundDevice* gSoundDevice;
