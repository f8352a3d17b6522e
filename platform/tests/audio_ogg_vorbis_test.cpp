/*
 * Round trips through the Ogg Vorbis encoder and decoder, all in memory. A generated sine goes
 * through the encoder into a byte vector, and the decoder reads that vector through callbacks that
 * treat it as a seekable file. The byte vector, the read position and the count of closes live in
 * one struct that each decoding test keeps on its stack, so it has to outlive the decoder's use of
 * it. Besides the plain round trip, the tests cover repeatable output, refused input, a cut stream
 * and a chained stream whose format changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/audio/ogg_vorbis_decoder.h"
#include "platform/audio/ogg_vorbis_encoder.h"

namespace {

// Every channel of a frame gets the same value, so 22050 stereo frames give 44100 samples. The
// peak of 12000 stays well inside the 16-bit range, which leaves room for the overshoot of lossy
// coding.
std::vector<int16_t> Tone(size_t frames, int channels, uint32_t rate, double hz) {
    std::vector<int16_t> s(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const auto v =
            static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) s[i * channels + c] = v;
    }
    return s;
}

struct Memory {
    std::vector<uint8_t> bytes;
    size_t at = 0;
    int closes = 0;
};

// The callbacks follow the fread/fseek/fclose/ftell pattern, with a Memory as the source pointer.
plat::OggCallbacks MemoryCallbacks() {
    plat::OggCallbacks cb;
    cb.read = [](void* target, size_t size, size_t count, void* source) -> size_t {
        auto* m = static_cast<Memory*>(source);
        // Reading at the end gives 0 bytes, which is how the end of the data is reported.
        const size_t n = std::min(size * count, m->bytes.size() - m->at);
        std::memcpy(target, m->bytes.data() + m->at, n);
        m->at += n;
        return size ? n / size : 0;
    };
    cb.seek = [](void* source, int64_t offset, int whence) -> int {
        auto* m = static_cast<Memory*>(source);
        int64_t to = whence == SEEK_SET   ? offset
                     : whence == SEEK_CUR ? static_cast<int64_t>(m->at) + offset
                                          : static_cast<int64_t>(m->bytes.size()) + offset;
        // A position equal to the size is allowed, since seeking to the end and asking for the
        // position is how a stream's length is found. A refused seek leaves the position as it
        // was.
        if (to < 0 || to > static_cast<int64_t>(m->bytes.size())) return -1;
        m->at = static_cast<size_t>(to);
        return 0;
    };
    // Closing only counts: the Memory belongs to the test, which can then check how often it was
    // closed.
    cb.close = [](void* source) -> int {
        ++static_cast<Memory*>(source)->closes;
        return 0;
    };
    cb.tell = [](void* source) -> int64_t { return static_cast<int64_t>(static_cast<Memory*>(source)->at); };
    return cb;
}

// Stops on the end and on an error alike, so a test that must tell the two apart has to call read
// itself.
std::vector<uint8_t> DecodeAll(plat::OggVorbisDecoder& d) {
    std::vector<uint8_t> out;
    uint8_t chunk[4096];
    for (;;) {
        const int32_t r = d.read(chunk, sizeof chunk);
        if (r <= 0) break;
        out.insert(out.end(), chunk, chunk + r);
    }
    return out;
}

TEST(AudioOggVorbis, EncodedSecondDecodesToItsExactLength) {
    const auto samples = Tone(22050, 2, 22050, 440.0);
    Memory m;
    m.bytes = plat::EncodeOggVorbis(samples.data(), 22050, 2, 22050, 0.1f);
    ASSERT_GT(m.bytes.size(), 100u);
    EXPECT_EQ(std::memcmp(m.bytes.data(), "OggS", 4), 0);

    plat::OggVorbisDecoder d;
    ASSERT_TRUE(d.open(&m, MemoryCallbacks()));
    EXPECT_EQ(d.channels(), 2);
    EXPECT_EQ(d.rate(), 22050u);
    EXPECT_EQ(d.pcmTotal(), 22050);
    const std::vector<uint8_t> pcm = DecodeAll(d);
    // 22050 frames x 2 channels x 2 bytes = 88200.
    EXPECT_EQ(pcm.size(), 88200u);
    // Lossy, but the tone is there: samples near the peak amplitude.
    int16_t peak = 0;
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, &pcm[i], 2);
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(v)));
    }
    EXPECT_GT(peak, 9000);

    // The first pass left the decoder at the end, so without the seek the second would give
    // nothing.
    ASSERT_TRUE(d.seekToStart());
    EXPECT_EQ(DecodeAll(d), pcm) << "decoding again from the start gives the same samples";
    d.clear();
    EXPECT_EQ(m.closes, 1);
    EXPECT_FALSE(d.isOpen());
}

// Equal bytes also require a repeatable stream serial number, as Ogg writes it into every page
// header.
TEST(AudioOggVorbis, SameSamplesGiveTheSameBytes) {
    const auto samples = Tone(2000, 1, 11025, 300.0);
    EXPECT_EQ(plat::EncodeOggVorbis(samples.data(), 2000, 1, 11025, 0.0f),
              plat::EncodeOggVorbis(samples.data(), 2000, 1, 11025, 0.0f));
    // Three channels and a rate of zero are refused with an empty result.
    EXPECT_TRUE(plat::EncodeOggVorbis(samples.data(), 2000, 3, 11025, 0.0f).empty());
    EXPECT_TRUE(plat::EncodeOggVorbis(samples.data(), 2000, 1, 0, 0.0f).empty());
}

TEST(AudioOggVorbis, BytesThatAreNoVorbisStreamAreRefused) {
    Memory m;
    // The capture pattern alone is right; the header fields after it are filler. After the failed
    // open, read reports the end rather than an error.
    m.bytes.assign(5000, 0x4f);
    std::memcpy(m.bytes.data(), "OggS", 4);
    plat::OggVorbisDecoder d;
    EXPECT_FALSE(d.open(&m, MemoryCallbacks()));
    uint8_t chunk[16];
    EXPECT_EQ(d.read(chunk, sizeof chunk), plat::kOggEnd);
}

TEST(AudioOggVorbis, CutStreamDecodesWhatIsThere) {
    const auto samples = Tone(22050 * 10, 1, 22050, 440.0);
    Memory m;
    m.bytes = plat::EncodeOggVorbis(samples.data(), 22050 * 10, 1, 22050, 0.6f);
    // The cut falls wherever two thirds of the bytes end, not on a page boundary chosen by the
    // test.
    m.bytes.resize(m.bytes.size() * 2 / 3);
    plat::OggVorbisDecoder d;
    ASSERT_TRUE(d.open(&m, MemoryCallbacks()));
    const std::vector<uint8_t> pcm = DecodeAll(d);
    EXPECT_GT(pcm.size(), 0u);
    EXPECT_LT(pcm.size(), 10u * 44100u);
    // pcmTotal counts frames, and a mono 16-bit frame is 2 bytes.
    EXPECT_EQ(static_cast<int64_t>(pcm.size()), d.pcmTotal() * 2) << "what the stream says it holds";
}

TEST(AudioOggVorbis, LaterLinkOfAnotherFormatEndsDecoding) {
    const auto mono = Tone(4000, 1, 22050, 440.0);
    const auto stereo = Tone(4000, 2, 11025, 440.0);
    Memory m;
    m.bytes = plat::EncodeOggVorbis(mono.data(), 4000, 1, 22050, 0.1f);
    std::vector<uint8_t> second = plat::EncodeOggVorbis(stereo.data(), 4000, 2, 11025, 0.1f);
    // A chained stream needs another serial number for its second link.
    for (size_t at = 0; at + 27 <= second.size();) {
        ASSERT_EQ(std::memcmp(&second[at], "OggS", 4), 0);
        // The same change on every page keeps the pages of the second link together under one
        // serial number.
        second[at + 14] ^= 0x5a;
        // Page checksums cover the serial number; vorbisfile checks them, so fix them up.
        const uint8_t segments = second[at + 26];
        size_t body = 0;
        for (uint8_t i = 0; i < segments; ++i) body += second[at + 27 + i];
        // An Ogg page is a 27-byte header, a table of segment sizes and the segments: sizes 255
        // and 10 give 27 + 2 + 265 = 294 bytes.
        const size_t length = 27 + segments + body;
        // The checksum is computed with its own field taken as zero, then stored low byte first.
        second[at + 22] = second[at + 23] = second[at + 24] = second[at + 25] = 0;
        uint32_t crc = 0;
        for (size_t i = 0; i < length; ++i) {
            crc ^= static_cast<uint32_t>(second[at + i]) << 24;
            for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
        }
        for (int i = 0; i < 4; ++i) second[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        at += length;
    }
    m.bytes.insert(m.bytes.end(), second.begin(), second.end());

    plat::OggVorbisDecoder d;
    ASSERT_TRUE(d.open(&m, MemoryCallbacks()));
    EXPECT_EQ(d.channels(), 1);
    // Read by hand because DecodeAll drops the last result, which is what this test checks.
    size_t total = 0;
    uint8_t chunk[4096];
    int32_t r;
    while ((r = d.read(chunk, sizeof chunk)) > 0) total += static_cast<size_t>(r);
    // Whichever link vorbisfile decodes first, samples of the other format never come out as
    // if they were of the first link's.
    EXPECT_EQ(r, plat::kOggError);
    // The first link holds 4000 mono frames of 2 bytes, so more than 8000 bytes would include the
    // second link's.
    EXPECT_LE(total, 8000u);
}

}  // namespace
