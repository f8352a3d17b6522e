#pragma once
// The Ogg Vorbis source: the file's bytes are decoded through vorbisfile, which reads them from
// memory through callbacks. Decoded bytes beyond a read wait in a 32 KB buffer for the next one.
#include <cstdint>
#include <vector>

#include "core/sound/sound_source.h"
#include "platform/audio/ogg_vorbis_decoder.h"

// A stream claiming more PCM than this is refused: a sound buffer holds its whole length.
constexpr uint64_t kMaxOggDataLength = 256u * 1024u * 1024u;

class enOggFile : public enSoundSource {
public:
    static constexpr uint32_t kDecodeBufferSize = 32768;

    enOggFile();
    ~enOggFile() override;

    int32_t open(const uint8_t* bytes, uint32_t size) override;
    int32_t close() override;
    // Fills the buffer with zeros, then with decoded samples until it is full or the stream
    // ends. At a rate below the stream's, every factor-th frame is kept, as the WAV source does,
    // so that a sound switched to the device's lower rate keeps its pitch and length.
    int32_t read(uint8_t* buffer, uint32_t size, uint32_t* delivered, uint32_t sampleRate) override;
    // Back to the first sample; bytes decoded ahead are dropped, so the next read starts there.
    int32_t rewind() override;
    float duration() const override;

    // The memory the callbacks read.
    const uint8_t* memory = nullptr;
    uint32_t memorySize = 0;
    uint32_t memoryPosition = 0;

private:
    // Up to want bytes of decoded PCM at the stream's own rate; fewer at its end.
    uint32_t pull(uint8_t* target, uint32_t want);

    plat::OggVorbisDecoder decoder_;
    std::vector<uint8_t> decoded_;
    uint32_t decodedOffset_ = 0;
    uint32_t decodedEnd_ = 0;
    bool ended_ = false;
    // Frames still to drop before the next kept one when thinning out.
    uint32_t skip_ = 0;
};
