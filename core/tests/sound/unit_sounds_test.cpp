#include "core/sound/unit_sounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/tests/support/log_capture.h"

namespace {

// Decodes "OGG:<payload>" files to the payload and writes it as the "WAV".
class FakeDecoder : public XUnitSoundDecoder {
public:
    bool open(const std::vector<uint8_t>& ogg) override {
        ++opens;
        const std::string text(ogg.begin(), ogg.end());
        if (text.rfind("OGG:", 0) != 0) return false;
        payload_ = text.substr(4);
        return true;
    }
    bool decodeAll(std::vector<uint8_t>& pcm) override {
        if (payload_ == "broken") return false;
        pcm.assign(payload_.begin(), payload_.end());
        return true;
    }
    WriteResult writeWave(const std::string& path, const std::vector<uint8_t>& pcm) override {
        if (failWrite) return kWriteFailed;
        std::ofstream out(path, std::ios::binary);
        if (!out) return kCannotCreate;
        out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size()));
        return kWritten;
    }
    int opens = 0;
    bool failWrite = false;

private:
    std::string payload_;
};

class UnitSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "sounds");
        for (int i = 0; kUnitSoundNames[i][0]; ++i) Write(std::string(kUnitSoundNames[i]) + ".wav", "RIFF");
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / ("sounds/" + name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / ("sounds/" + name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Folder() { return dir / "sounds"; }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    FakeDecoder decoder;
};

TEST_F(UnitSoundsTest, TheTableHasItsNamesInOrder) {
    EXPECT_STREQ(kUnitSoundNames[0], "air_bomb_directhit");
    EXPECT_STREQ(kUnitSoundNames[49], "chopper");
    EXPECT_STREQ(kUnitSoundNames[kUnitSoundCount - 1], "trans3");
    EXPECT_STREQ(kUnitSoundNames[kUnitSoundCount], "");
}

TEST_F(UnitSoundsTest, PresentWavesNeedNoDecoding) {
    EXPECT_TRUE(CheckUnitSounds(decoder, Folder()));
    EXPECT_EQ(decoder.opens, 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UnitSoundsTest, MissingOrEmptyWavesAreDecodedOnceFromTheirOgg) {
    std::filesystem::remove(dir / "sounds/chopper.wav");
    Write("chopper.ogg", "OGG:rotor");
    Write("explosion.wav", "");
    Write("explosion.ogg", "OGG:boom");
    EXPECT_TRUE(CheckUnitSounds(decoder, Folder()));
    EXPECT_EQ(Read("chopper.wav"), "rotor");
    EXPECT_EQ(Read("explosion.wav"), "boom");
    EXPECT_EQ(log.Count("Failed to open or empty"), 2);
    EXPECT_EQ(log.Count("Trying to decode"), 2);
    EXPECT_TRUE(CheckUnitSounds(decoder, Folder()));
    EXPECT_EQ(decoder.opens, 2) << "written waves are kept";
}

TEST_F(UnitSoundsTest, TheFirstFailureEndsTheCheck) {
    struct Case {
        const char* ogg;  // null: no OGG file
        bool failWrite;
        const char* line;
    } cases[] = {
        {nullptr, false, "for decode or one is empty"}, {"", false, "for decode or one is empty"},
        {"not an ogg", false, "for decode."},           {"OGG:broken", false, "Failed to read"},
        {"OGG:fine", true, "Failed to write"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "sounds/air_move.wav");
        std::filesystem::remove(dir / "sounds/air_move.ogg");
        std::filesystem::remove(dir / "sounds/trans3.wav");  // later: never looked at
        if (c.ogg) Write("air_move.ogg", c.ogg);
        decoder.failWrite = c.failWrite;
        const int before = log.Count(c.line);
        EXPECT_FALSE(CheckUnitSounds(decoder, Folder())) << c.line;
        EXPECT_EQ(log.Count(c.line), before + 1) << c.line;
        EXPECT_EQ(log.Count("trans3"), 0);
        Write("trans3.wav", "RIFF");
    }
}

}  // namespace
