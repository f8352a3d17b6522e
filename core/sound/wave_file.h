#pragma once
// The WAV source: PCM read straight from the file's bytes, thinned out to a lower sample rate by
// keeping every n-th frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/sound/sound_source.h"

// Where the "fmt " and "data" chunks of a RIFF WAVE file lie. Every chunk size is checked
// against the bytes that are there.
struct enWaveChunks {
    enWaveFormat format;
    uint32_t fmtSize = 0;     // bytes of the "fmt " chunk
    uint32_t dataOffset = 0;  // first sample, from the start of the file
    uint32_t dataSize = 0;
};

// Finds the "fmt " chunk and the "data" chunk after it. With pcmOnly, formats other than PCM are
// refused. On failure *why names the fault and false is returned.
bool FindWaveChunks(const uint8_t* bytes, size_t size, bool pcmOnly, enWaveChunks* out, std::string* why);

class enWaveFile : public enSoundSource {
public:
    // Accepts PCM of 8 to 32 bits per sample and 1 to 8 channels; anything else fails with one
    // log line.
    int32_t open(const uint8_t* bytes, uint32_t size) override;
    int32_t close() override { return 0; }
    // Every read starts at the first sample. At the file's rate (or any rate above it) the bytes
    // are copied; at a lower rate every factor-th frame is kept, factor = file rate / rate.
    int32_t read(uint8_t* buffer, uint32_t size, uint32_t* delivered, uint32_t sampleRate) override;
    int32_t rewind() override;
    float duration() const override;
};
