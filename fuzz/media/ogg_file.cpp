// The Ogg source over hostile bytes: vorbisfile opening the stream through the memory callbacks,
// then reads in pieces of several sizes at the stream's rate and at half of it, a rewind, and a
// read past the end. Reads are bounded, whatever length the stream claims.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/sound/ogg_file.h"

namespace {

constexpr uint32_t kMaxBytesRead = 1u << 18;

void ReadSome(enOggFile& ogg, uint32_t rate) {
    const uint32_t sizes[] = {1, 333, 4096, 40000};
    uint32_t total = 0;
    for (int round = 0; total < kMaxBytesRead && round < 64; ++round) {
        const uint32_t asked = sizes[round % 4];
        std::vector<uint8_t> out(asked, 0xAB);
        uint32_t got = 0;
        if (ogg.read(out.data(), asked, &got, rate) != 0) std::abort();
        if (got > asked) std::abort();
        for (uint32_t i = got; i < asked; ++i) {
            if (out[i] != 0) std::abort();  // what was not decoded is silence
        }
        total += asked;
        if (got < asked) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enOggFile ogg;
    if (ogg.open(data, static_cast<uint32_t>(size)) != 0) return 0;
    if (!ogg.format || ogg.dataLength > kMaxOggDataLength) std::abort();
    const uint32_t rate = ogg.format->samplesPerSec;
    ReadSome(ogg, rate);
    ogg.rewind();
    ReadSome(ogg, rate / 2);
    (void)ogg.duration();
    ogg.close();
    return 0;
}
