#pragma once
// The decoder behind a sound buffer: it reads the PCM samples of a ".wav" or ".ogg" file held in
// memory. The file's bytes belong to the sound buffer that holds the source and outlive it.
#include <cstdint>
#include <memory>

// A PCM format record as WAV files store it.
struct enWaveFormat {
    uint16_t formatTag = 1;  // 1: PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

// The PCM format with the given channels, rate and bits, its derived fields filled in.
enWaveFormat MakePcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);

class enSoundSource {
public:
    enSoundSource() = default;
    virtual ~enSoundSource() = default;
    enSoundSource(const enSoundSource&) = delete;
    enSoundSource& operator=(const enSoundSource&) = delete;

    // Opens the source over size bytes of a file; 0 or E_FAIL.
    virtual int32_t open(const uint8_t* bytes, uint32_t size) = 0;
    virtual int32_t close() = 0;
    // Reads up to size bytes of PCM at the given sample rate into buffer; *delivered (when not
    // null) says how many bytes were written. 0 or an error code.
    virtual int32_t read(uint8_t* buffer, uint32_t size, uint32_t* delivered, uint32_t sampleRate) = 0;
    // Back to the first sample.
    virtual int32_t rewind() = 0;
    // Seconds of sound.
    virtual float duration() const { return 0.0f; }

    // PCM bytes the source delivers in total at its own rate.
    uint32_t dataLength = 0;
    // The samples inside the file's bytes, the read position, and the size given at open.
    const uint8_t* sampleData = nullptr;
    uint32_t readPosition = 0;
    uint32_t openedSize = 0;
    // The format, or none before a successful open.
    std::unique_ptr<enWaveFormat> format;
};

// The step by which a source thins out its frames to play at a lower rate: every factor-th frame
// is kept. 1 (every frame) when the rate asked for is not lower than the file's, so that a rate
// above the file's never gives a step of 0.
uint32_t DecimationFactor(uint32_t fileRate, uint32_t sampleRate);
