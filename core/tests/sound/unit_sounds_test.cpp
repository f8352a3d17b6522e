/*
 * Runs CheckUnitSounds and FindUnitSoundWave on a scratch folder, with a fake decoder in place of
 * real OGG decoding. The fixture first gives each name in kUnitSoundNames a non-empty wave, so a
 * test only has to remove or empty the ones it is about. What the check did is then read from
 * three places: the files on disk, the decoder's count of opens and the captured log lines. The
 * decoder's switches make it fail at a chosen step, so that each message can be provoked.
 */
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
        // Counted before the content is looked at, so a refused file counts as an open too.
        ++opens;
        const std::string text(ogg.begin(), ogg.end());
        // rfind with position 0 matches at the start only, which makes this a "starts with" test.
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
        // A folder that takes no new file, as an installed game's (permissions do not stop root).
        if (!readOnly.empty() && path.rfind(readOnly, 0) == 0) return kCannotCreate;
        // Opening creates or truncates the file but makes no folders, so a path in a folder that
        // does not exist ends as kCannotCreate.
        std::ofstream out(path, std::ios::binary);
        if (!out) return kCannotCreate;
        out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size()));
        return kWritten;
    }
    int opens = 0;
    bool failWrite = false;
    std::string readOnly;

private:
    std::string payload_;
};

class UnitSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "sounds");
        // The table ends with an empty name, which stops the loop. Four bytes of text are enough
        // for a wave here: the check asks that it be there and not empty, not that it can be
        // played.
        for (int i = 0; kUnitSoundNames[i][0]; ++i) Write(std::string(kUnitSoundNames[i]) + ".wav", "RIFF");
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the check runs.
        std::ofstream(dir / ("sounds/" + name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / ("sounds/" + name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Folder() { return dir / "sounds"; }

    // Declared before log, which puts its capture file in this folder: the folder is made first
    // and removed last.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    FakeDecoder decoder;
};

TEST_F(UnitSoundsTest, TheTableHasItsNamesInOrder) {
    EXPECT_STREQ(kUnitSoundNames[0], "air_bomb_directhit");
    EXPECT_STREQ(kUnitSoundNames[49], "chopper");
    EXPECT_STREQ(kUnitSoundNames[kUnitSoundCount - 1], "trans3");
    // kUnitSoundCount leaves out the empty end entry, so this index is still inside the array.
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
    // A wave of zero bytes is treated like a missing one and is written over.
    Write("explosion.wav", "");
    Write("explosion.ogg", "OGG:boom");
    EXPECT_TRUE(CheckUnitSounds(decoder, Folder()));
    EXPECT_EQ(Read("chopper.wav"), "rotor");
    EXPECT_EQ(Read("explosion.wav"), "boom");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Decoded 2 unit sounds from OGG into WAV files in " +
                                                     Folder()}))
        << "one notice, not a line per sound";
    EXPECT_TRUE(CheckUnitSounds(decoder, Folder()));
    EXPECT_EQ(decoder.opens, 2) << "written waves are kept";
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(UnitSoundsTest, AGameFolderThatTakesNoFilesLeavesTheWavesToTheUsersFolder) {
    const std::string mine = dir / "user/unit_sounds";
    // Only the parent is made. The fake decoder creates no folders, so unit_sounds itself has to
    // come from the check.
    std::filesystem::create_directories(dir / "user");
    std::filesystem::remove(dir / "sounds/chopper.wav");
    Write("chopper.ogg", "OGG:rotor");
    // The fake compares this as a path prefix. The user's folder lies under "user" and not under
    // "sounds", so it still takes files.
    decoder.readOnly = Folder();
    std::string failure;
    EXPECT_TRUE(CheckUnitSounds(decoder, Folder(), mine, &failure));
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "sounds/chopper.wav"));
    EXPECT_EQ(FindUnitSoundWave("chopper", Folder(), mine), mine + "/chopper.wav");
    // This wave was never missing, so it is found in the game folder even when a user's folder is
    // given.
    EXPECT_EQ(FindUnitSoundWave("explosion", Folder(), mine), Folder() + "/explosion.wav");
    EXPECT_EQ(FindUnitSoundWave("chopper", Folder()), "") << "not in the game folder";
    EXPECT_EQ(log.Count("Decoded 1 unit sound from OGG into WAV files in " + mine), 1);
    EXPECT_EQ(log.Count("ERROR"), 0);
    // The next start finds it there.
    EXPECT_TRUE(CheckUnitSounds(decoder, Folder(), mine));
    EXPECT_EQ(decoder.opens, 1);
    // Without a folder of the user's the failure is named.
    std::filesystem::remove(mine + "/chopper.wav");
    EXPECT_FALSE(CheckUnitSounds(decoder, Folder(), "", &failure));
    EXPECT_EQ(failure, "Failed to create " + Folder() + "/chopper.wav.");
}

TEST_F(UnitSoundsTest, TheGameFolderSoundsAreNamedWithSlashes) {
    EXPECT_STREQ(kUnitSoundFolder, "./data/unit_sounds");
    std::filesystem::remove(dir / "sounds/air_move.wav");
    std::string failure;
    EXPECT_FALSE(CheckUnitSounds(decoder, Folder(), "", &failure));
    EXPECT_EQ(failure, "Failed to open " + Folder() + "/air_move.ogg for decode or one is empty");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"ERROR: " + failure}));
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
        // Both files go first, so that nothing left by the case before decides this one.
        std::filesystem::remove(dir / "sounds/air_move.wav");
        std::filesystem::remove(dir / "sounds/air_move.ogg");
        std::filesystem::remove(dir / "sounds/trans3.wav");  // later: never looked at
        if (c.ogg) Write("air_move.ogg", c.ogg);
        decoder.failWrite = c.failWrite;
        // The log keeps growing over the cases and the first two share their text, so the count is
        // compared with the one before: 0 to 1, then 1 to 2.
        const int before = log.Count(c.line);
        std::string failure;
        EXPECT_FALSE(CheckUnitSounds(decoder, Folder(), "", &failure)) << c.line;
        EXPECT_EQ(log.Count(c.line), before + 1) << c.line;
        EXPECT_NE(failure.find(c.line), std::string::npos) << failure;
        EXPECT_NE(failure.find("air_move"), std::string::npos) << failure;
        // trans3 is the last name in the table and has neither WAV nor OGG here, so a check that
        // went on after air_move would have logged it.
        EXPECT_EQ(log.Count("trans3"), 0);
        Write("trans3.wav", "RIFF");
    }
}

}  // namespace
