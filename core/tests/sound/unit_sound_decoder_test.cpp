/*
 * Runs the start-up check that turns the unit sounds from Ogg into WAV files, and the decoder
 * beneath it. The fixture writes one short encoded tone under the names in the table, so a single
 * reference decode serves to compare the WAVs with. The decoder is used in the order open,
 * decodeAll, writeWave.
 */
#include "core/sound/unit_sound_decoder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/tests/sound/sound_test_support.h"
#include "core/tests/support/log_capture.h"
#include "core/sound/wave_file.h"
#include "platform/sys/files.h"

namespace {

class UnitSoundDecoderTest : public ::testing::Test {
protected:
    std::string Folder() const { return dir / "unit_sounds"; }
    std::string PathOf(const std::string& name, const char* ext) const { return Folder() + "/" + name + ext; }
    void WriteAllOggs() {
        std::filesystem::create_directories(Folder());
        // The table ends with an empty name, which stops the loop.
        for (int i = 0; kUnitSoundNames[i][0]; ++i) {
            ASSERT_TRUE(
                plat::WriteFileAtomically(PathOf(kUnitSoundNames[i], ".ogg"), ogg.data(), ogg.size()));
        }
    }
    // The decoded samples of the fixture.
    std::vector<uint8_t> Decoded() {
        // Decodes through enOggFile directly, so the expected samples do not come from the decoder
        // under test.
        enOggFile f;
        EXPECT_EQ(f.open(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
        std::vector<uint8_t> pcm(f.dataLength);
        f.read(pcm.data(), f.dataLength, nullptr, 22050);
        return pcm;
    }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    std::vector<uint8_t> ogg = soundtest::MakeOgg(4410, 1, 22050);
};

TEST_F(UnitSoundDecoderTest, EveryUnitSoundIsDecodedOnceIntoAWav) {
    WriteAllOggs();
    enUnitSoundDecoder decoder;
    ASSERT_TRUE(CheckUnitSounds(decoder, Folder()));
    EXPECT_EQ(log.Count("Decoded 124 unit sounds from OGG into WAV files in " + Folder()), 1);
    // Names with blanks included: every WAV holds the decoded samples behind the 56-byte header.
    const std::vector<uint8_t> pcm = Decoded();
    for (const char* name : {"air_bomb_directhit", "antiair alien field 0", "something moves", "trans3"}) {
        const std::vector<uint8_t> bytes = *plat::ReadWholeFile(PathOf(name, ".wav"));
        ASSERT_EQ(bytes.size(), 56 + pcm.size()) << name;
        enWaveFile wav;
        ASSERT_EQ(wav.open(bytes.data(), static_cast<uint32_t>(bytes.size())), 0) << name;
        EXPECT_EQ(wav.format->samplesPerSec, 22050u);
        EXPECT_EQ(wav.format->channels, 1);
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), bytes.begin() + 56)) << name;
    }
    // The next start finds them all.
    ASSERT_TRUE(CheckUnitSounds(decoder, Folder()));
    // Count matches part of a line, so a total of 1 shows that the second check decoded nothing
    // and logged no new summary.
    EXPECT_EQ(log.Count("Decoded"), 1);
    EXPECT_EQ(log.Count("ERROR"), 0);
}

TEST_F(UnitSoundDecoderTest, AnOggThatIsNoVorbisStreamFailsTheCheck) {
    WriteAllOggs();
    const std::string bad = "OggS and nothing that decodes";
    // The text begins like an Ogg page but holds no stream. It replaces one good file, and the
    // check stops at that name, leaving no WAV for it.
    ASSERT_TRUE(plat::WriteFileAtomically(PathOf("bull fire1", ".ogg"), bad.data(), bad.size()));
    enUnitSoundDecoder decoder;
    EXPECT_FALSE(CheckUnitSounds(decoder, Folder()));
    EXPECT_EQ(log.Count("Failed to prepare"), 1);
    EXPECT_FALSE(plat::FileExists(PathOf("bull fire1", ".wav")));
    EXPECT_FALSE(plat::FileExists(PathOf("bull fire2", ".wav")))
        << "names after the failure are not looked at";
}

TEST_F(UnitSoundDecoderTest, AWavThatCannotBeCreatedIsReported) {
    enUnitSoundDecoder decoder;
    ASSERT_TRUE(decoder.open(ogg));
    std::vector<uint8_t> pcm;
    ASSERT_TRUE(decoder.decodeAll(pcm));
    EXPECT_EQ(pcm, Decoded());
    // The parent folder does not exist and is not made; the same samples are written once the path
    // is usable.
    EXPECT_EQ(decoder.writeWave(dir / "missing/folder/x.wav", pcm), XUnitSoundDecoder::kCannotCreate);
    EXPECT_EQ(decoder.writeWave(dir / "x.wav", pcm), XUnitSoundDecoder::kWritten);
    // A failed open does not fall back on the stream opened before. Decoding fails from here on,
    // and so does writing, even though the folder for y.wav exists.
    EXPECT_FALSE(decoder.open({}));
    EXPECT_FALSE(decoder.decodeAll(pcm));
    EXPECT_EQ(decoder.writeWave(dir / "y.wav", pcm), XUnitSoundDecoder::kCannotCreate);
}

}  // namespace
