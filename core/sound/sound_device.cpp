/*
 * Owns the output that sounds are mixed on and passes format, listener and algorithm settings to
 * it. The first create opens OpenAL Soft and hands it to the second, which does the set-up; both
 * drop an earlier output first. The output and the listener flag are checked before use, so a call
 * before creation or after release leaves the hardware alone. The algorithm is stored apart from
 * the output and so outlives it.
 */
#include "core/sound/sound_device.h"

#include "core/base/result_codes.h"
#include "core/base/user_data/log.h"
#include "platform/audio/openal_audio_device.h"

enSoundDevice* gSoundDevice = nullptr;

plat::Audio3DAlgorithm Sound3DAlgorithmFromSetting(const std::string& text) {
    if (text == "FULL_HRTF") return plat::Audio3DAlgorithm::kHrtfFull;
    if (text == "LIGHT_HRTF") return plat::Audio3DAlgorithm::kHrtfLight;
    return plat::Audio3DAlgorithm::kNoVirtualization;
}

enSoundDevice::enSoundDevice() {
    // The first device made takes the global pointer; a later one leaves it alone, and the
    // destructor clears it only when it points to the device being destroyed.
    if (!gSoundDevice) gSoundDevice = this;
}

enSoundDevice::~enSoundDevice() {
    release();
    if (gSoundDevice == this) gSoundDevice = nullptr;
}

int32_t enSoundDevice::create(void* window, int32_t cooperativeLevel, int32_t channels, int32_t sampleRate,
                              int32_t bits) {
    release();
    std::string why;
    std::unique_ptr<plat::AudioDevice> output =
        plat::OpenOpenAlDevice(sampleRate > 0 ? static_cast<uint32_t>(sampleRate) : 22050u, &why);
    if (!output) {
        LogError("Sound device: %s; sounds stay silent", why.c_str());
        return E_FAIL;
    }
    return create(std::move(output), channels, sampleRate, bits);
}

int32_t enSoundDevice::create(std::unique_ptr<plat::AudioDevice> output, int32_t channels, int32_t sampleRate,
                              int32_t bits) {
    release();
    if (!output) return E_FAIL;
    output_ = std::move(output);
    sampleRate_ = sampleRate > 0 ? static_cast<uint32_t>(sampleRate) : 0;
    // A refused format is logged but not fatal: the output stays open and create returns 0. A rate
    // of 0 takes this path, since only the opening above replaces it with 22050.
    const int32_t formatResult = setPrimaryFormat(channels, sampleRate, bits);
    if (formatResult != 0)
        LogError("Sound device: primary format %d x %d Hz x %d bits refused", channels, sampleRate, bits);
    // The listener; its rolloff waits for the next commit.
    listener_ = true;
    output_->setRolloffFactor(1.0f);
    // The algorithm may have been chosen before there was an output, so it is applied here.
    output_->setAlgorithm(algorithm_);
    return 0;
}

int32_t enSoundDevice::setPrimaryFormat(int32_t channels, int32_t sampleRate, int32_t bits) {
    if (!output_) return CO_E_NOTINITIALIZED;
    // The ranges are tested before the casts to 16 bits below, where 65538 channels would
    // otherwise turn into 2.
    if (channels <= 0 || channels > 8 || sampleRate <= 0 || (bits != 8 && bits != 16)) return E_FAIL;
    plat::PcmFormat f;
    f.channels = static_cast<uint16_t>(channels);
    f.samplesPerSec = static_cast<uint32_t>(sampleRate);
    f.bitsPerSample = static_cast<uint16_t>(bits);
    return output_->setPrimaryFormat(f) ? 0 : E_FAIL;
}

int32_t enSoundDevice::placeListener(const float position[3], const float front[3], const float top[3]) {
    // Without an output this still returns 0, so a silent game can place its listener every frame
    // without an error.
    if (!output_ || !listener_) return 0;
    output_->setListenerPosition({position[0], position[1], position[2]});
    output_->setListenerOrientation({front[0], front[1], front[2]}, {top[0], top[1], top[2]});
    return 0;
}

void enSoundDevice::release() {
    listener_ = false;
    output_.reset();
}

void enSoundDevice::setAlgorithm(plat::Audio3DAlgorithm algorithm) {
    algorithm_ = algorithm;
    if (output_) output_->setAlgorithm(algorithm);
}

void enSoundDevice::commitDeferredSettings() {
    if (output_ && listener_) output_->commitDeferredSettings();
}
