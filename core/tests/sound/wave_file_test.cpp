/*
 * Tests the two wave classes on files built in memory or in a scratch folder. enWaveFile parses a
 * whole file held by the caller, points into those bytes and can thin the samples out to a lower
 * rate; each of its reads starts at the first sample. enWaveFileIO works on a path, either writing
 * or reading, and moves on with each call. The tests meet where the bytes written by enWaveFileIO
 * are opened by enWaveFile, which takes the PCM file and refuses the other format.
 */
#include "core/sound/wave_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/result_codes.h"
#include "core/tests/sound/sound_test_support.h"
#include "core/tests/support/log_capture.h"
#include "core/sound/wave_file_io.h"
#include "platform/sys/files.h"

namespace {

using soundtest::CountingPcm;
using soundtest::MakeWav;
using soundtest::SampleAt;
using soundtest::WavSpec;

TEST(WaveFile, OpensPcmAndKnowsItsLength) {
    WavSpec spec;
    // 4410 frames of two 16-bit channels are 4410 x 4 = 17640 bytes, which at 44100 frames a
    // second last 0.1 s.
    spec.pcm = CountingPcm(4410, 2);
    const std::vector<uint8_t> bytes = MakeWav(spec);
    enWaveFile wav;
    ASSERT_EQ(wav.open(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    ASSERT_TRUE(wav.format);
    EXPECT_EQ(wav.format->formatTag, 1);
    EXPECT_EQ(wav.format->channels, 2);
    EXPECT_EQ(wav.format->samplesPerSec, 44100u);
    EXPECT_EQ(wav.format->avgBytesPerSec, 176400u);
    EXPECT_EQ(wav.format->blockAlign, 4);
    EXPECT_EQ(wav.format->bitsPerSample, 16);
    EXPECT_EQ(wav.dataLength, 17640u);
    // The samples are not copied: the pointer leads into the caller's buffer, which must outlive
    // the use of wav. 44 is 12 bytes of RIFF header, 24 of "fmt " chunk and 8 of "data" chunk
    // header.
    EXPECT_EQ(wav.sampleData, bytes.data() + 44);
    EXPECT_FLOAT_EQ(wav.duration(), 0.1f);
}

TEST(WaveFile, LowerRateKeepsEverySecondFrameAndHalfTheBytes) {
    WavSpec spec;
    spec.pcm = CountingPcm(1000, 2);
    const std::vector<uint8_t> bytes = MakeWav(spec);
    enWaveFile wav;
    ASSERT_EQ(wav.open(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    // Filled with a marker byte, so that a write past the delivered half would show.
    std::vector<uint8_t> out(wav.dataLength, 0xEE);
    uint32_t got = 0;
    // 44100 / 22050 = 2, so one frame in two is kept: 1000 frames (4000 bytes) become 500 (2000
    // bytes).
    ASSERT_EQ(wav.read(out.data(), wav.dataLength, &got, 22050), 0);
    EXPECT_EQ(got, wav.dataLength / 2) << "asked for the whole length: half of it arrives";
    for (uint32_t f = 0; f < 500; ++f) {
        // Output frame f is source frame 2f, left and right together. Frame 3 must hold 6 and 7.
        EXPECT_EQ(SampleAt(out, f * 2), static_cast<int16_t>(2 * f)) << f;
        EXPECT_EQ(SampleAt(out, f * 2 + 1), static_cast<int16_t>(2 * f + 1)) << f;
    }
    EXPECT_EQ(out[got], 0xEE) << "nothing written past what was delivered";

    // A buffer of half the length, as a voice at the lower rate has, gets the whole sound.
    std::vector<uint8_t> half(wav.dataLength / 2);
    // The size counts bytes delivered, not source bytes used up: 2000 bytes of room take in all
    // 4000 bytes of the source.
    ASSERT_EQ(wav.read(half.data(), static_cast<uint32_t>(half.size()), &got, 22050), 0);
    EXPECT_EQ(got, half.size());
    // Sample 998 is the left one of output frame 499, taken from source frame 2 x 499 = 998.
    EXPECT_EQ(SampleAt(half, 998), 998);
}

TEST(WaveFile, RatesAtOrAboveTheFilesCopyTheBytes) {
    WavSpec spec;
    spec.rate = 22050;
    spec.channels = 1;
    spec.pcm = CountingPcm(300, 1);
    const std::vector<uint8_t> bytes = MakeWav(spec);
    enWaveFile wav;
    ASSERT_EQ(wav.open(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    // Rate 0 also means a plain copy, and 30000 shows that a higher rate need not be a multiple of
    // the file's.
    for (uint32_t rate : {22050u, 44100u, 48000u, 0u, 30000u}) {
        std::vector<uint8_t> out(600);
        uint32_t got = 0;
        ASSERT_EQ(wav.read(out.data(), 600, &got, rate), 0) << rate;
        EXPECT_EQ(got, 600u) << rate;
        EXPECT_EQ(out, spec.pcm) << rate;
    }
    // 15000 Hz is below the file's rate but not half of it: every frame is kept.
    std::vector<uint8_t> out(600);
    uint32_t got = 0;
    wav.read(out.data(), 600, &got, 15000);
    EXPECT_EQ(out, spec.pcm);
}

TEST(WaveFile, EveryReadStartsAtTheFirstSample) {
    WavSpec spec;
    spec.pcm = CountingPcm(1000, 2);
    const std::vector<uint8_t> bytes = MakeWav(spec);
    enWaveFile wav;
    ASSERT_EQ(wav.open(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    std::vector<uint8_t> first(1000), second(1000);
    // The count of delivered bytes is optional; null is accepted.
    wav.read(first.data(), 1000, nullptr, 44100);
    wav.read(second.data(), 1000, nullptr, 44100);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, std::vector<uint8_t>(spec.pcm.begin(), spec.pcm.begin() + 1000));
    // Asking for more than there is gives what there is.
    std::vector<uint8_t> all(10000, 0);
    uint32_t got = 0;
    wav.read(all.data(), 10000, &got, 44100);
    EXPECT_EQ(got, 4000u);
}

TEST(WaveFile, ReadBeforeOpenIsRefused) {
    enWaveFile wav;
    uint8_t out[4];
    // A rate below any usual one changes nothing here: without a format the call is refused before
    // it touches the buffer.
    EXPECT_EQ(wav.read(out, 4, nullptr, 22050), CO_E_NOTINITIALIZED);
    // Without a format there is no byte rate to divide by, and the length is given as 0.
    EXPECT_EQ(wav.duration(), 0.0f);
}

TEST(WaveFile, ChunksBeforeAndBetweenAreSkippedWithTheirPadding) {
    WavSpec spec;
    spec.channels = 1;
    spec.pcm = CountingPcm(10, 1);
    std::vector<uint8_t> bytes = MakeWav(spec);
    // An odd-sized "LIST" chunk with its pad byte between "fmt " and "data".
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the end of the "fmt " chunk (12 + 8 + 16). The size in the RIFF header is left
    // as it was, so open must not insist that it match the buffer.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    enWaveFile wav;
    ASSERT_EQ(wav.open(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    EXPECT_EQ(wav.dataLength, 20u);
    // 44 + 12 bytes of "LIST" = 56. The chunk states a size of 3, so a reader that forgot the pad
    // byte would look for the next chunk at 47 instead of 48.
    EXPECT_EQ(wav.sampleData, bytes.data() + 56);
}

// Each file is refused with one log line and leaves the source without a format.
TEST(WaveFile, BadFilesAreRefused) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    WavSpec good;
    // 8 stereo frames are 32 bytes of samples, so the good file is 76 bytes long. The cases below
    // each spoil one thing in it, by offset or through the spec.
    good.pcm = CountingPcm(8, 2);
    const std::vector<uint8_t> base = MakeWav(good);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // One byte short of the 12 that "RIFF", the size and "WAVE" take up.
    cases.push_back({"short", std::vector<uint8_t>(base.begin(), base.begin() + 11)});
    {
        auto b = base;
        b[0] = 'X';
        cases.push_back({"not RIFF", b});
    }
    {
        auto b = base;
        b[8] = 'X';
        cases.push_back({"not WAVE", b});
    }
    {
        auto b = base;
        b[12] = 'X';
        cases.push_back({"no fmt chunk", b});
    }
    {
        auto b = base;
        // Offset 16 is the low byte of the "fmt " chunk's size, normally 16.
        b[16] = 14;
        cases.push_back({"fmt shorter than 16", b});
    }
    {
        WavSpec s = good;
        s.tag = 3;
        cases.push_back({"float samples", MakeWav(s)});
    }
    {
        WavSpec s = good;
        s.tag = 0xFFFE;
        cases.push_back({"extensible format", MakeWav(s)});
    }
    {
        auto b = base;
        b[36] = 'X';
        cases.push_back({"no data chunk", b});
    }
    {
        auto b = base;
        b[40] = 33;  // one byte more than there is
        cases.push_back({"data size past the end", b});
    }
    {
        auto b = base;
        // The low byte stays 32, which makes the size 0xFFFFFF20. Read as a signed number that is
        // -224, which a signed comparison with the bytes left would let through.
        b[41] = b[42] = b[43] = 0xFF;
        cases.push_back({"huge data size", b});
    }
    {
        auto b = base;
        // The size becomes 65535, far more than the 76 bytes of the file.
        b[16] = 0xFF;
        b[17] = 0xFF;
        cases.push_back({"fmt size past the end", b});
    }
    {
        WavSpec s = good;
        s.channels = 0;
        cases.push_back({"no channels", MakeWav(s)});
    }
    {
        WavSpec s = good;
        s.bits = 12;
        cases.push_back({"12-bit samples", MakeWav(s)});
    }
    {
        WavSpec s = good;
        // Two channels of 2 bytes need a block align of 4.
        s.blockAlign = 3;
        cases.push_back({"block align not channels x bytes", MakeWav(s)});
    }
    {
        WavSpec s = good;
        s.rate = 0;
        cases.push_back({"rate 0", MakeWav(s)});
    }
    {
        // "data" before "fmt ": the data chunk must come after the format.
        std::vector<uint8_t> b(base.begin(), base.begin() + 12);
        // Both chunks stay whole and only change places, so it is the order alone that is refused.
        b.insert(b.end(), base.begin() + 36, base.end());
        b.insert(b.end(), base.begin() + 12, base.begin() + 36);
        cases.push_back({"data before fmt", b});
    }
    int expectedLines = 0;
    for (const Case& c : cases) {
        // A new object for each case, so that a format left from an earlier one cannot hide a
        // failure. In the empty case data() may be null, with a size of 0.
        enWaveFile wav;
        EXPECT_EQ(wav.open(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), E_FAIL) << c.what;
        EXPECT_FALSE(wav.format) << c.what;
        ++expectedLines;
        // The log is shared by the cases, so the running total proves exactly one line for each.
        EXPECT_EQ(log.Count("WAV open:"), expectedLines) << c.what;
    }
}

class WaveFileIOTest : public ::testing::Test {
protected:
    qrvtest::TempDir dir;
};

TEST_F(WaveFileIOTest, WritesTheFiftySixByteHeaderAndFactZero) {
    const enWaveFormat format = MakePcmFormat(2, 22050, 16);
    const std::vector<uint8_t> pcm = CountingPcm(250, 2);
    ASSERT_EQ(pcm.size(), 1000u);
    const std::string path = dir / "out.wav";
    {
        enWaveFileIO file;
        ASSERT_EQ(file.open(path, &format, enWaveFileIO::kWrite), 0);
        // This must hold while the file is still open; close is what puts it under its name.
        EXPECT_FALSE(plat::FileExists(path)) << "the name appears only when the file is complete";
        uint32_t written = 0;
        ASSERT_EQ(file.write(600, pcm.data(), &written), 0);
        EXPECT_EQ(written, 600u);
        // Writes append: 600 and 400 bytes make up the 1000 of the data chunk.
        ASSERT_EQ(file.write(400, pcm.data() + 600, &written), 0);
        ASSERT_EQ(file.close(), 0);
    }
    const std::vector<uint8_t> bytes = *plat::ReadWholeFile(path);
    // 12 bytes of RIFF header, 24 of "fmt ", 12 of "fact" and 8 of "data" header make 56, then
    // come 1000 bytes of samples.
    ASSERT_EQ(bytes.size(), 1056u);
    std::vector<uint8_t> expected;
    soundtest::PutId(expected, "RIFF");
    // The RIFF size leaves out its own 8 bytes of id and size: 1056 - 8.
    soundtest::Put32(expected, 1048);
    soundtest::PutId(expected, "WAVE");
    soundtest::PutId(expected, "fmt ");
    soundtest::Put32(expected, 16);
    soundtest::Put16(expected, 1);
    soundtest::Put16(expected, 2);
    soundtest::Put32(expected, 22050);
    soundtest::Put32(expected, 88200);
    soundtest::Put16(expected, 4);
    soundtest::Put16(expected, 16);
    soundtest::PutId(expected, "fact");
    soundtest::Put32(expected, 4);
    // The sample count in "fact" stays 0, although 250 frames were written.
    soundtest::Put32(expected, 0);
    soundtest::PutId(expected, "data");
    soundtest::Put32(expected, 1000);
    expected.insert(expected.end(), pcm.begin(), pcm.end());
    EXPECT_EQ(bytes, expected);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);

    // What the writer makes, both readers take back.
    enWaveFile wav;
    // enWaveFile has to step over the "fact" chunk to reach the samples.
    ASSERT_EQ(wav.open(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    EXPECT_EQ(wav.dataLength, 1000u);
    enWaveFileIO reader;
    // A reader takes its format from the file, so none is passed.
    ASSERT_EQ(reader.open(path, nullptr, enWaveFileIO::kRead), 0);
    EXPECT_EQ(reader.dataSize(), 1000u);
    std::vector<uint8_t> back(1200);
    uint32_t got = 0;
    ASSERT_EQ(reader.read(back.data(), 700, &got), 0);
    EXPECT_EQ(got, 700u);
    // Reading goes on at byte 700. Only 300 of the 500 bytes asked for are left; a short read is
    // still a success, and the count tells.
    ASSERT_EQ(reader.read(back.data() + 700, 500, &got), 0);
    EXPECT_EQ(got, 300u);
    back.resize(1000);
    EXPECT_EQ(back, pcm);
}

TEST_F(WaveFileIOTest, OtherFormatsGetTheirExtraSize) {
    enWaveFormat format = MakePcmFormat(1, 8000, 8);
    format.formatTag = 2;
    format.extraSize = 4;
    const std::string path = dir / "adpcm.wav";
    enWaveFileIO file;
    ASSERT_EQ(file.open(path, &format, enWaveFileIO::kWrite), 0);
    // No samples were written, yet close still leaves a complete file with an empty data chunk.
    ASSERT_EQ(file.close(), 0);
    const std::vector<uint8_t> bytes = *plat::ReadWholeFile(path);
    // RIFF header 12, chunk header 8, format 22, "fact" 12 and "data" header 8. Unlike PCM, which
    // stops at 16 bytes, this format also stores the 2-byte extra size and the extra bytes
    // themselves.
    ASSERT_EQ(bytes.size(), 12u + 8 + 22 + 12 + 8);
    EXPECT_EQ(bytes[16], 22);  // fmt size 18 + 4 extra
    EXPECT_EQ(std::string(bytes.begin() + 42, bytes.begin() + 46), "fact");
    enWaveFileIO reader;
    ASSERT_EQ(reader.open(path, nullptr, enWaveFileIO::kRead), 0);
    EXPECT_EQ(reader.format().formatTag, 2);
    EXPECT_EQ(reader.format().extraSize, 4);
    enWaveFile pcmOnly;
    // The same bytes that enWaveFileIO just took are refused here, because enWaveFile plays format
    // tag 1 only.
    EXPECT_EQ(pcmOnly.open(bytes.data(), static_cast<uint32_t>(bytes.size())), E_FAIL);
}

TEST_F(WaveFileIOTest, CallsOutOfTheirModeAreRefused) {
    const enWaveFormat format = MakePcmFormat(1, 22050, 16);
    uint8_t byte = 0;
    uint32_t n = 0;
    enWaveFileIO idle;
    EXPECT_EQ(idle.write(1, &byte, &n), CO_E_NOTINITIALIZED);
    EXPECT_EQ(idle.read(&byte, 1, &n), CO_E_NOTINITIALIZED);
    EXPECT_EQ(idle.open("", nullptr, enWaveFileIO::kRead), E_INVALIDARG);
    // The same object is opened again after each refusal, and a failed open leaves nothing that
    // stops the next.
    EXPECT_EQ(idle.open(dir / "missing.wav", nullptr, enWaveFileIO::kRead), E_FAIL);
    // The missing folder is reported by open and not only by close, so a caller learns of it
    // before writing any samples.
    EXPECT_EQ(idle.open(dir / "no/such/folder/x.wav", &format, enWaveFileIO::kWrite), E_FAIL);

    enWaveFileIO writer;
    ASSERT_EQ(writer.open(dir / "w.wav", &format, enWaveFileIO::kWrite), 0);
    EXPECT_EQ(writer.write(1, nullptr, &n), E_INVALIDARG);
    EXPECT_EQ(writer.write(1, &byte, nullptr), E_INVALIDARG);
    // The refused writes do not spoil the file: it closes normally, without samples, and the
    // reader below opens it.
    ASSERT_EQ(writer.close(), 0);

    enWaveFileIO reader;
    ASSERT_EQ(reader.open(dir / "w.wav", nullptr, enWaveFileIO::kRead), 0);
    // An open file in the wrong mode gives a different code from an object that was never opened.
    EXPECT_EQ(reader.write(1, &byte, &n), E_NOTIMPL);
}

}  // namespace
