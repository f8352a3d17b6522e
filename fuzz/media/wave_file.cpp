// The WAV source over hostile bytes: the chunk walk, then reads at the file's rate, at lower
// rates that thin the frames out and at a higher one, each into a buffer of the asked size.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enWaveChunks chunks;
    std::string why;
    if (FindWaveChunks(data, size, false, &chunks, &why)) {
        if (chunks.dataOffset > size || chunks.dataSize > size - chunks.dataOffset) std::abort();
    }
    enWaveFile wav;
    if (wav.open(data, static_cast<uint32_t>(size)) != 0) return 0;
    if (!wav.format || wav.dataLength > size) std::abort();
    const uint32_t rate = wav.format->samplesPerSec;
    const uint32_t rates[] = {rate, rate / 2, rate / 3 + 1, rate + 1, 8000};
    for (uint32_t r : rates) {
        const uint32_t asked = wav.dataLength + 7;
        std::vector<uint8_t> out(asked);
        uint32_t got = 0;
        if (wav.read(out.data(), asked, &got, r) != 0) std::abort();
        if (got > asked || got > wav.dataLength) std::abort();
    }
    (void)wav.duration();
    return 0;
}
