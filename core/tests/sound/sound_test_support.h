#pragma once
// Sound fixtures for the sound tests: WAV bytes built field by field, Ogg Vorbis bytes encoded
// from a tone, and the PCM helpers to compare what comes out.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/ogg_vorbis_encoder.h"

namespace soundtest {

inline void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutId(std::vector<uint8_t>& out, const char* id) {
    // Byte by byte: GCC 12 misreads a ranged insert into an empty vector as an overflow at -O2.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

// 16-bit frames whose every sample holds its frame number (mod 32768), channel c adding c.
inline std::vector<uint8_t> CountingPcm(uint32_t frames, uint16_t channels) {
    std::vector<uint8_t> pcm;
    for (uint32_t f = 0; f < frames; ++f) {
        for (uint16_t c = 0; c < channels; ++c) Put16(pcm, static_cast<uint16_t>((f + c) % 32768));
    }
    return pcm;
}

inline int16_t SampleAt(const std::vector<uint8_t>& pcm, size_t index) {
    int16_t v;
    std::memcpy(&v, pcm.data() + index * 2, 2);
    return v;
}

struct WavSpec {
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    int32_t blockAlign = -1;  // -1: channels x bits / 8
    std::vector<uint8_t> pcm;
};

// "RIFF" "WAVE", a 16-byte "fmt " chunk and a "data" chunk.
inline std::vector<uint8_t> MakeWav(const WavSpec& s) {
    std::vector<uint8_t> out;
    PutId(out, "RIFF");
    Put32(out, static_cast<uint32_t>(36 + s.pcm.size()));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    const uint16_t block = s.blockAlign >= 0 ? static_cast<uint16_t>(s.blockAlign)
                                             : static_cast<uint16_t>(s.channels * s.bits / 8);
    Put16(out, s.tag);
    Put16(out, s.channels);
    Put32(out, s.rate);
    Put32(out, s.rate * block);
    Put16(out, block);
    Put16(out, s.bits);
    PutId(out, "data");
    Put32(out, static_cast<uint32_t>(s.pcm.size()));
    out.insert(out.end(), s.pcm.begin(), s.pcm.end());
    return out;
}

inline std::vector<int16_t> ToneSamples(uint32_t frames, uint16_t channels, uint32_t rate, double hz) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(10000.0 * std::sin(2.0 * M_PI * hz * i / rate));
        for (uint16_t c = 0; c < channels; ++c) s[static_cast<size_t>(i) * channels + c] = v;
    }
    return s;
}

inline std::vector<uint8_t> MakeOgg(uint32_t frames, uint16_t channels, uint32_t rate, double hz = 440.0) {
    const std::vector<int16_t> s = ToneSamples(frames, channels, rate, hz);
    return plat::EncodeOggVorbis(s.data(), frames, channels, rate, 0.1f);
}

}  // namespace soundtest
