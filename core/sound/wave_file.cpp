/*
 * Locates the format and samples in a RIFF WAVE image held in memory and serves the samples as a
 * sound source. FindWaveChunks walks the chunks and reports offsets; open calls it for PCM only,
 * checks the layout and keeps a pointer into the caller's bytes, which read copies from and
 * duration measures. Because open does not copy the samples, those bytes must stay alive and in
 * place for as long as read is used.
 */
#include "core/sound/wave_file.h"

#include <cstring>

#include "core/base/result_codes.h"
#include "core/base/user_data/log.h"
#include "platform/sys/byte_order.h"

// The result is filled in during the walk, so after a false return it may hold a format without a
// data chunk; use it only on true.
bool FindWaveChunks(const uint8_t* bytes, size_t size, bool pcmOnly, enWaveChunks* out, std::string* why) {
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (!bytes || size < 12) return fail("shorter than a RIFF header");
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    // The RIFF size field is not trusted; the walk stays inside the bytes that are there.
    bool haveFormat = false;
    size_t at = 12;
    // The offset never passes size, so the unsigned subtraction cannot wrap. Fewer than 8
    // remaining bytes cannot hold a chunk header and end the walk.
    while (size - at >= 8) {
        const uint8_t* chunk = bytes + at;
        const uint32_t chunkSize = plat::LoadLe32(chunk + 4);
        const size_t body = at + 8;
        // Comparing with the bytes left avoids adding an unchecked size to an offset, which could
        // wrap where size_t has 32 bits.
        if (chunkSize > size - body) return fail("a chunk runs past the end of the file");
        // Only the first "fmt " chunk counts, and a "data" chunk ahead of it is stepped over like
        // an unknown one.
        if (!haveFormat && std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) return fail("fmt chunk shorter than 16 bytes");
            const uint8_t* f = bytes + body;
            enWaveFormat& w = out->format;
            w.formatTag = plat::LoadLe16(f);
            w.channels = plat::LoadLe16(f + 2);
            w.samplesPerSec = plat::LoadLe32(f + 4);
            w.avgBytesPerSec = plat::LoadLe32(f + 8);
            w.blockAlign = plat::LoadLe16(f + 12);
            w.bitsPerSample = plat::LoadLe16(f + 14);
            w.extraSize = 0;
            if (w.formatTag != 1) {
                if (pcmOnly) return fail("not PCM");
                if (chunkSize < 18) return fail("fmt chunk without its extra size");
                w.extraSize = plat::LoadLe16(f + 16);
                if (w.extraSize > chunkSize - 18) return fail("fmt extra bytes run past the chunk");
            }
            out->fmtSize = chunkSize;
            haveFormat = true;
        } else if (haveFormat && std::memcmp(chunk, "data", 4) == 0) {
            out->dataOffset = static_cast<uint32_t>(body);
            out->dataSize = chunkSize;
            return true;
        }
        // Chunks are padded to an even size.
        const size_t next = body + chunkSize + (chunkSize & 1u);
        // An odd last chunk may lack its pad byte: with body 20 and size 5 in a 25-byte file, next
        // is 26 and the walk ends.
        if (next > size) break;
        at = next;
    }
    return fail(haveFormat ? "no data chunk after the fmt chunk" : "no fmt chunk");
}

int32_t enWaveFile::open(const uint8_t* bytes, uint32_t size) {
    // Clearing first means a failed open leaves no old sound behind, and read then answers
    // CO_E_NOTINITIALIZED.
    format.reset();
    sampleData = nullptr;
    dataLength = 0;
    readPosition = 0;
    openedSize = 0;
    enWaveChunks chunks;
    std::string why;
    if (!FindWaveChunks(bytes, size, true, &chunks, &why)) {
        LogError("WAV open: %s", why.c_str());
        return E_FAIL;
    }
    const enWaveFormat& f = chunks.format;
    // The frame arithmetic below needs a plain interleaved layout.
    if (f.channels < 1 || f.channels > 8 || f.bitsPerSample < 8 || f.bitsPerSample > 32 ||
        f.bitsPerSample % 8 != 0 || f.samplesPerSec == 0 ||
        f.blockAlign != f.channels * f.bitsPerSample / 8) {
        LogError("WAV open: unsupported PCM layout (%u channels, %u bits, %u Hz, block %u)", f.channels,
                 f.bitsPerSample, f.samplesPerSec, f.blockAlign);
        return E_FAIL;
    }
    format = std::make_unique<enWaveFormat>(MakePcmFormat(f.channels, f.samplesPerSec, f.bitsPerSample));
    sampleData = bytes + chunks.dataOffset;
    dataLength = chunks.dataSize;
    openedSize = size;
    return 0;
}

int32_t enWaveFile::read(uint8_t* buffer, uint32_t size, uint32_t* delivered, uint32_t sampleRate) {
    if (delivered) *delivered = 0;
    if (!format || !sampleData) return CO_E_NOTINITIALIZED;
    if (!buffer) return E_INVALIDARG;
    if (size > dataLength) size = dataLength;
    const uint32_t factor = DecimationFactor(format->samplesPerSec, sampleRate);
    if (factor <= 1) {
        std::memcpy(buffer, sampleData, size);
        if (delivered) *delivered = size;
        return 0;
    }
    const uint32_t frame = format->blockAlign;
    // From 44100 to 22050 Hz the factor is 2; a 16-bit stereo frame has 4 bytes, so the step is 8
    // and bytes 0-3, 8-11, 16-19 are kept. The 64-bit type keeps the source offset from wrapping
    // on large files.
    const uint64_t step = static_cast<uint64_t>(factor) * frame;
    uint32_t out = 0;
    // Only whole frames are delivered: with 4-byte frames, a 10-byte buffer receives 8 bytes.
    for (uint64_t from = 0; out + frame <= size && from + frame <= dataLength; from += step) {
        std::memcpy(buffer + out, sampleData + from, frame);
        out += frame;
    }
    if (delivered) *delivered = out;
    return 0;
}

int32_t enWaveFile::rewind() {
    readPosition = 0;
    return 0;
}

float enWaveFile::duration() const {
    if (!format || format->bitsPerSample == 0 || format->channels == 0 || format->samplesPerSec == 0)
        return 0.0f;
    // Bits divided by bits per second: 176400 bytes of 16-bit stereo at 44100 Hz give 1411200 /
    // 1411200, one second.
    return static_cast<float>(
        static_cast<double>(dataLength) * 8.0 /
        (static_cast<double>(format->bitsPerSample) * format->channels * format->samplesPerSec));
}
