#pragma once
// Ogg Vorbis decoding through libvorbisfile, reading the compressed bytes through callbacks the
// caller supplies (the engine keeps whole files in memory and reads them from there).
#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat {

// The caller's data source; the same contract as stdio: read returns the items copied, seek
// returns 0 on success (or -1 when the source cannot seek), tell the position.
struct OggCallbacks {
    size_t (*read)(void* target, size_t size, size_t count, void* source) = nullptr;
    int (*seek)(void* source, int64_t offset, int whence) = nullptr;
    int (*close)(void* source) = nullptr;
    int64_t (*tell)(void* source) = nullptr;
};

// Results of OggVorbisDecoder::read besides a byte count.
enum OggReadResult : int32_t {
    kOggEnd = 0,
    kOggHole = -1,     // a gap in the data; decoding can go on
    kOggBadLink = -2,  // a link of the stream is broken
    kOggError = -3,    // anything else, including a later link of another format
};

class OggVorbisDecoder {
public:
    OggVorbisDecoder();
    ~OggVorbisDecoder();
    OggVorbisDecoder(const OggVorbisDecoder&) = delete;
    OggVorbisDecoder& operator=(const OggVorbisDecoder&) = delete;

    // Opens the stream with no initial bytes; false when the bytes are no Vorbis stream.
    bool open(void* source, const OggCallbacks& callbacks);
    // Lets the stream go (the close callback is called).
    void clear();
    bool isOpen() const;

    // The first link's format.
    int channels() const;
    uint32_t rate() const;
    // Sample frames over all links, or -1 when the stream cannot tell.
    int64_t pcmTotal();

    // Decodes up to size bytes of 16-bit signed little-endian PCM: the bytes delivered, kOggEnd
    // at the end of the stream, or one of the errors.
    int32_t read(void* target, int32_t size);
    // Back to the first sample.
    bool seekToStart();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace plat
