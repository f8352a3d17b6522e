/*
 * Fills in PCM format records and works out how many frames to skip when playing at a lower rate.
 */
#include "core/sound/sound_source.h"

enWaveFormat MakePcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample) {
    enWaveFormat f;
    f.formatTag = 1;
    f.channels = channels;
    f.samplesPerSec = samplesPerSec;
    f.bitsPerSample = bitsPerSample;
    // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes a frame, so 22050 Hz needs 88200 bytes a
    // second.
    f.blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
    f.avgBytesPerSec = samplesPerSec * f.blockAlign;
    f.extraSize = 0;
    return f;
}

uint32_t DecimationFactor(uint32_t fileRate, uint32_t sampleRate) {
    // Testing for 0 first also guards the division. 48000 to 22050 gives 2, the fraction being
    // dropped.
    if (sampleRate == 0 || sampleRate >= fileRate) return 1;
    return fileRate / sampleRate;
}
