/*
 * Decodes an Ogg stream held in memory to 16-bit PCM, optionally thinned to a lower sample rate.
 * The decoder fetches its input through the four memory callbacks, pull() hands out its output by
 * way of decoded_, and read() fills the caller's buffer from pull(). The source bytes are not
 * copied, so they must outlive the decoding. A successful open() has to come before read().
 */
#include "core/sound/ogg_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/result_codes.h"
#include "core/base/user_data/log.h"

namespace {

// A run of holes this long means the data is garbage; decoding stops there.
constexpr int kMaxHolesInARow = 64;

// Only whole items are delivered, as with fread: with 10 bytes left, 3 items of 4 bytes give 2
// items and move the position by 8.
size_t MemoryRead(void* target, size_t size, size_t count, void* source) {
    auto* f = static_cast<enOggFile*>(source);
    if (size == 0 || count == 0 || f->memoryPosition >= f->memorySize) return 0;
    const size_t left = f->memorySize - f->memoryPosition;
    const size_t items = std::min(count, left / size);
    const size_t bytes = items * size;
    std::memcpy(target, f->memory + f->memoryPosition, bytes);
    f->memoryPosition += static_cast<uint32_t>(bytes);
    return items;
}

int MemorySeek(void* source, int64_t offset, int whence) {
    auto* f = static_cast<enOggFile*>(source);
    int64_t at;
    switch (whence) {
        case SEEK_SET:
            at = offset;
            break;
        case SEEK_CUR:
            at = static_cast<int64_t>(f->memoryPosition) + offset;
            break;
        case SEEK_END:
            at = static_cast<int64_t>(f->memorySize) + offset;
            break;
        default:
            return -1;
    }
    // Every position stays inside the bytes, so that a read never starts beyond them.
    f->memoryPosition = static_cast<uint32_t>(std::clamp<int64_t>(at, 0, f->memorySize));
    return 0;
}

// The bytes belong to whoever opened the file, so there is nothing to free.
int MemoryClose(void*) {
    return 0;
}

int64_t MemoryTell(void* source) {
    return static_cast<enOggFile*>(source)->memoryPosition;
}

}  // namespace

enOggFile::enOggFile() = default;

enOggFile::~enOggFile() {
    decoder_.clear();
}

int32_t enOggFile::open(const uint8_t* bytes, uint32_t size) {
    // The old decoder is cleared before the memory fields it reads through are replaced.
    close();
    format.reset();
    dataLength = 0;
    memory = bytes;
    memorySize = bytes ? size : 0;
    memoryPosition = 0;
    sampleData = bytes;
    openedSize = size;
    plat::OggCallbacks callbacks;
    callbacks.read = MemoryRead;
    callbacks.seek = MemorySeek;
    callbacks.close = MemoryClose;
    callbacks.tell = MemoryTell;
    if (!decoder_.open(this, callbacks)) return E_FAIL;
    const int64_t total = decoder_.pcmTotal();
    // Two bytes per sample and channel: 44100 stereo samples make 176400 bytes. The product is
    // kept in 64 bits so that the limit is checked before narrowing.
    const uint64_t length = total < 0 ? 0 : static_cast<uint64_t>(total) * decoder_.channels() * 2;
    if (total < 0 || length > kMaxOggDataLength) {
        LogError("Ogg open: stream length %lld samples refused", static_cast<long long>(total));
        decoder_.clear();
        return E_FAIL;
    }
    const uint16_t channels = static_cast<uint16_t>(decoder_.channels());
    format = std::make_unique<enWaveFormat>(MakePcmFormat(channels, decoder_.rate(), 16));
    dataLength = static_cast<uint32_t>(length);
    decoded_.assign(kDecodeBufferSize, 0);
    decodedOffset_ = decodedEnd_ = 0;
    ended_ = false;
    skip_ = 0;
    return 0;
}

// Only the decoder goes; format and dataLength stay, so duration() still answers afterwards.
int32_t enOggFile::close() {
    decoder_.clear();
    return 0;
}

// Bytes left from the last decode are served first, then the decoder refills decoded_. Returns
// less than want when the stream ends or decoding stops.
uint32_t enOggFile::pull(uint8_t* target, uint32_t want) {
    uint32_t got = 0;
    int holes = 0;
    while (got < want) {
        if (decodedOffset_ < decodedEnd_) {
            const uint32_t n = std::min(want - got, decodedEnd_ - decodedOffset_);
            std::memcpy(target + got, decoded_.data() + decodedOffset_, n);
            decodedOffset_ += n;
            got += n;
            continue;
        }
        if (ended_ || !decoder_.isOpen()) break;
        const int32_t r = decoder_.read(decoded_.data(), static_cast<int32_t>(decoded_.size()));
        if (r > 0) {
            decodedOffset_ = 0;
            decodedEnd_ = static_cast<uint32_t>(r);
            holes = 0;
        } else if (r == plat::kOggHole) {
            LogError("ogg decode HOLE!!!");
            // Holes are skipped, and any decoded data resets the count, so only an unbroken run
            // gives up.
            if (++holes >= kMaxHolesInARow) break;
        } else if (r == plat::kOggBadLink) {
            LogError("ogg bad stream section!!!");
            break;
        } else {
            // The end, or an error that ends the read; the rest of the request stays silent.
            if (r == plat::kOggEnd) ended_ = true;
            break;
        }
    }
    return got;
}

int32_t enOggFile::read(uint8_t* buffer, uint32_t size, uint32_t* delivered, uint32_t sampleRate) {
    if (delivered) *delivered = 0;
    if (!buffer) return E_INVALIDARG;
    // Cleared first, so whatever the decoder does not fill is silence.
    std::memset(buffer, 0, size);
    if (!format) return CO_E_NOTINITIALIZED;
    const uint32_t factor = DecimationFactor(format->samplesPerSec, sampleRate);
    if (factor <= 1) {
        const uint32_t got = pull(buffer, size);
        if (delivered) *delivered = got;
        return 0;
    }
    // Thinning out: decode in chunks no larger than the frames still needed, so that nothing is
    // decoded past what this read keeps.
    const uint32_t frame = format->blockAlign;
    const uint32_t outFrames = size / frame;
    uint32_t kept = 0;
    std::vector<uint8_t> chunk;
    while (kept < outFrames) {
        // Source frames up to the last one kept: with factor 2, 4 frames to keep and skip_ 0, that
        // is 3 * 2 + 1 = 7, keeping frames 0, 2, 4 and 6.
        const uint64_t needed = skip_ + static_cast<uint64_t>(outFrames - kept - 1) * factor + 1;
        const uint32_t frames = static_cast<uint32_t>(std::min<uint64_t>(needed, kDecodeBufferSize / frame));
        chunk.resize(static_cast<size_t>(frames) * frame);
        const uint32_t got = pull(chunk.data(), frames * frame) / frame;
        for (uint32_t i = 0; i < got && kept < outFrames; ++i) {
            if (skip_ > 0) {
                --skip_;
                continue;
            }
            std::memcpy(buffer + static_cast<size_t>(kept) * frame,
                        chunk.data() + static_cast<size_t>(i) * frame, frame);
            ++kept;
            // The skip left after the last kept frame carries over to the next read, so the
            // spacing holds across calls.
            skip_ = factor - 1;
        }
        // A short pull means no more data for now; the rest of the buffer stays silent.
        if (got < frames) break;
    }
    if (delivered) *delivered = kept * frame;
    return 0;
}

// Leftover bytes and the pending skip belong to the old position and are dropped. With no open
// decoder this still succeeds.
int32_t enOggFile::rewind() {
    decodedOffset_ = decodedEnd_ = 0;
    ended_ = false;
    skip_ = 0;
    if (!decoder_.isOpen()) return 0;
    return decoder_.seekToStart() ? 0 : E_FAIL;
}

// Bytes back to seconds: 176400 / (2 channels * 2) / 44100 = 1.
float enOggFile::duration() const {
    if (!format || format->channels == 0 || format->samplesPerSec == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(dataLength) / (format->channels * 2.0) /
                              format->samplesPerSec);
}
