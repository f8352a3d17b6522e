/*
 * Decodes short Ogg streams, built in memory, through enOggFile and checks the format, the byte
 * counts and the samples that come out. DecodeWhole reads a stream once at its own rate, and
 * several tests use that result as the reference for reads that are split, too long or thinned to
 * a lower rate. Every read depends on an earlier successful open, and successive reads continue
 * from the decoder's position until a rewind. The last tests feed in broken bytes, where open has
 * to refuse or read has to pad with zeros.
 */
#include "core/sound/ogg_file.h"

#include <gtest/gtest.h>

#include "core/base/result_codes.h"
#include "core/tests/sound/sound_test_support.h"
#include "core/tests/support/log_capture.h"

namespace {

using soundtest::MakeOgg;

// The whole stream at its own rate, in one read.
std::vector<uint8_t> DecodeWhole(const std::vector<uint8_t>& ogg) {
    enOggFile f;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void and
    // this one returns the bytes.
    EXPECT_EQ(f.open(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    std::vector<uint8_t> pcm(f.dataLength);
    uint32_t got = 0;
    f.read(pcm.data(), f.dataLength, &got, f.format->samplesPerSec);
    EXPECT_EQ(got, f.dataLength);
    return pcm;
}

TEST(OggFile, OneSecondOfStereoIs88200Bytes) {
    // 22050 frames of 2 channels at 2 bytes a sample make 22050 * 4 = 88200 bytes, which at this
    // rate is exactly one second.
    const std::vector<uint8_t> ogg = MakeOgg(22050, 2, 22050);
    enOggFile f;
    ASSERT_EQ(f.open(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    ASSERT_TRUE(f.format);
    EXPECT_EQ(f.format->formatTag, 1);
    EXPECT_EQ(f.format->channels, 2);
    EXPECT_EQ(f.format->samplesPerSec, 22050u);
    EXPECT_EQ(f.format->bitsPerSample, 16);
    EXPECT_EQ(f.format->blockAlign, 4);
    EXPECT_EQ(f.format->avgBytesPerSec, 88200u);
    EXPECT_EQ(f.dataLength, 88200u);
    EXPECT_FLOAT_EQ(f.duration(), 1.0f);
}

TEST(OggFile, ReadPastTheEndGivesTheStreamThenZeros) {
    const std::vector<uint8_t> ogg = MakeOgg(2205, 1, 22050);
    const std::vector<uint8_t> whole = DecodeWhole(ogg);
    enOggFile f;
    ASSERT_EQ(f.open(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    // The stream holds 2205 * 2 = 4410 bytes, so 3000 lie past its end. Filling with 0xAB proves
    // that read writes the zeros itself.
    std::vector<uint8_t> out(f.dataLength + 3000, 0xAB);
    uint32_t got = 0;
    ASSERT_EQ(f.read(out.data(), static_cast<uint32_t>(out.size()), &got, 22050), 0);
    // The count covers decoded bytes only, so a caller can tell sound from padding even though the
    // read succeeds.
    EXPECT_EQ(got, f.dataLength);
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + f.dataLength, out.end(), [](uint8_t b) { return b == 0; }));
    // Once ended, a further read is all silence.
    std::vector<uint8_t> more(100, 0xAB);
    f.read(more.data(), 100, &got, 22050);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(more, std::vector<uint8_t>(100, 0));
}

TEST(OggFile, SmallReadsCarryTheDecodedRestOver) {
    const std::vector<uint8_t> ogg = MakeOgg(22050, 2, 22050);
    const std::vector<uint8_t> whole = DecodeWhole(ogg);
    enOggFile f;
    ASSERT_EQ(f.open(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    std::vector<uint8_t> pieces;
    // The sizes add up to 45103 bytes, well inside the 88200 of the stream, so each read must be
    // filled completely. The odd ones end in the middle of a sample, so what is carried over has
    // to be kept by the byte.
    for (uint32_t size : {1u, 999u, 4096u, 40000u, 7u}) {
        std::vector<uint8_t> part(size);
        uint32_t got = 0;
        f.read(part.data(), size, &got, 22050);
        ASSERT_EQ(got, size);
        pieces.insert(pieces.end(), part.begin(), part.end());
    }
    EXPECT_TRUE(std::equal(pieces.begin(), pieces.end(), whole.begin()));
}

TEST(OggFile, RewindStartsAgainAtTheFirstSample) {
    const std::vector<uint8_t> ogg = MakeOgg(11025, 1, 22050);
    enOggFile f;
    ASSERT_EQ(f.open(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    std::vector<uint8_t> first(1000), again(1000);
    f.read(first.data(), 1000, nullptr, 22050);
    // The decoder has run ahead of the 1000 bytes; a rewind drops what it decoded.
    ASSERT_EQ(f.rewind(), 0);
    f.read(again.data(), 1000, nullptr, 22050);
    EXPECT_EQ(first, again);
}

TEST(OggFile, LowerRateKeepsEverySecondFrameOfTheWholeSound) {
    const std::vector<uint8_t> ogg = MakeOgg(44100, 1, 44100);
    const std::vector<uint8_t> whole = DecodeWhole(ogg);
    enOggFile f;
    ASSERT_EQ(f.open(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    // A voice at half the rate holds half the bytes; they must cover the whole second.
    std::vector<uint8_t> half(f.dataLength / 2, 0xAB);
    uint32_t got = 0;
    ASSERT_EQ(f.read(half.data(), static_cast<uint32_t>(half.size()), &got, 22050), 0);
    EXPECT_EQ(got, half.size());
    // Output sample i must equal source sample 2 * i: frames are dropped, not averaged, so the
    // comparison can be exact.
    for (size_t i = 0; i < half.size() / 2; ++i) {
        ASSERT_EQ(soundtest::SampleAt(half, i), soundtest::SampleAt(whole, 2 * i)) << i;
    }
    // Thinning goes on where the last read stopped.
    f.rewind();
    // 1002 bytes are 501 output samples, taken from the first 1002 source samples; the second read
    // must therefore go on at source sample 1002.
    std::vector<uint8_t> a(1002), b(half.size() - 1002);
    f.read(a.data(), static_cast<uint32_t>(a.size()), nullptr, 22050);
    f.read(b.data(), static_cast<uint32_t>(b.size()), nullptr, 22050);
    a.insert(a.end(), b.begin(), b.end());
    EXPECT_EQ(a, half);
}

TEST(OggFile, BytesThatAreNoVorbisStreamFailToOpen) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    std::vector<uint8_t> ogg = MakeOgg(2205, 1, 22050);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"capture pattern only", {'O', 'g', 'g', 'S'}},
        {"headers cut", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 200)},
        {"garbage", std::vector<uint8_t>(4000, 0x5A)},
    };
    for (const Case& c : cases) {
        enOggFile f;
        // A refused open must leave no format behind, and read then reports the missing
        // initialization instead of touching the output.
        EXPECT_EQ(f.open(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), E_FAIL) << c.what;
        EXPECT_FALSE(f.format) << c.what;
        uint8_t out[8];
        EXPECT_EQ(f.read(out, 8, nullptr, 22050), CO_E_NOTINITIALIZED) << c.what;
    }
    enOggFile unopened;
    EXPECT_EQ(unopened.duration(), 0.0f);
}

TEST(OggFile, DamagedPagesEndTheReadWithSilence) {
    std::vector<uint8_t> ogg = MakeOgg(22050, 1, 22050);
    // Spoil the audio past the headers: the checksum fails and the pages are skipped.
    for (size_t i = ogg.size() / 2; i < ogg.size() - 10; i += 97) ogg[i] ^= 0xFF;
    enOggFile f;
    if (f.open(ogg.data(), static_cast<uint32_t>(ogg.size())) != 0) return;  // refused is fine too
    // The 100 extra bytes leave a tail to check even if every page still decodes.
    std::vector<uint8_t> out(f.dataLength + 100);
    uint32_t got = 0;
    ASSERT_EQ(f.read(out.data(), static_cast<uint32_t>(out.size()), &got, 22050), 0);
    EXPECT_LE(got, f.dataLength);
    EXPECT_TRUE(std::all_of(out.begin() + got, out.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
