/*
 * Converts hundredths of a decibel to linear gain: -2000 gives 0.1, anything above 0 gives 1.
 */
#include "platform/audio/audio_device.h"

#include <cmath>

namespace plat {

float AttenuationToGain(int32_t hundredthsOfDb) {
    if (hundredthsOfDb <= kAudioVolumeMin) return 0.0f;
    if (hundredthsOfDb >= kAudioVolumeMax) return 1.0f;
    return std::pow(10.0f, static_cast<float>(hundredthsOfDb) / 2000.0f);
}

}  // namespace plat
