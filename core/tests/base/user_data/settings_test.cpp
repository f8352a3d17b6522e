/*
 * Pins down how the settings store parses values, caches them, writes them through to an ini file
 * and gathers writes into batches. Most tests use one fixture that points the process-wide store
 * at a file in a temporary folder, then compare what the getters return with the raw text on disk.
 * Because the cache and the current path are shared state, rewriting the file by hand shows
 * whether a getter answered from memory or from disk. ClearSettingsCache is the step that forces
 * the next read back to the file, so its place in a test decides what the following lines prove.
 */
#include "core/base/user_data/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/base/user_data/user_folders.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder and an empty cache, and puts the store's path back afterwards,
// because the path and the cache outlive a single test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep parallel runs, and different tests in one
        // run, out of each other's folders.
        root = fs::temp_directory_path() / ("qrv_settings_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // The old path has to be taken before the switch, or TearDown would restore the temporary
        // one. Changing the path leaves cached values in place, so the cache is cleared as well.
        savedPath = GetSettingsPath();
        SetSettingsPath(P("settings.ini"));
        ClearSettingsCache();
    }
    void TearDown() override {
        SetSettingsPath(savedPath);
        // Values cached from the temporary file would otherwise answer the next reader under the
        // restored path.
        ClearSettingsCache();
        fs::remove_all(root);
    }
    std::string P(const std::string& rel) { return (root / rel).string(); }
    // Replaces the whole file and bypasses the store. The temporary stream closes at the end of
    // the statement, so the text is on disk before the next line runs.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // Returns the exact bytes, read in binary mode so that line ends are compared as written. A
    // file that can't be opened gives an empty string.
    std::string ReadBack(const std::string& rel) {
        std::ifstream in(root / rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path root;
    std::string savedPath;
};

// Conversion skips leading blanks, takes an optional sign and stops at the first character that is
// not a decimal digit, so "0x10" gives 0 and "1.9" gives 1. A sign must touch its digits: "- 5"
// gives 0. Values out of range clamp to the nearest limit instead of wrapping, so 2147483648
// becomes 2147483647.
TEST(SettingTextToInt, ReadsLeadingDigitsLikeTheRuntimeConversion) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-7", -7},
        {"  +3", 3},
        {"0x10", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999", INT32_MIN},
        {"- 5", 0},
        {"1.9", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(SettingTextToInt(c.text), c.value) << c.text;
    EXPECT_EQ(SettingTextToInt(nullptr), 0);
}

TEST_F(SettingsTest, MissReturnsTheDefaultAndCachesIt) {
    Write("settings.ini", "[Graphix]\nHeight=600\n");
    EXPECT_EQ(GetSettingInt("Graphix", "Width", 1024), 1024);
    // The first miss stored 1024, so the different default of 800 is ignored. Callers that
    // disagree about a default get the one that was asked for first.
    EXPECT_EQ(GetSettingInt("Graphix", "Width", 800), 1024);
    EXPECT_EQ(GetSettingString("Graphix", "Mode", "full"), "full");
    EXPECT_EQ(GetSettingString("Graphix", "Mode", "window"), "full");
    EXPECT_EQ(GetSettingInt("Graphix", "Height", 0), 600);
    EXPECT_EQ(ReadBack("settings.ini"), "[Graphix]\nHeight=600\n");  // reading never writes
}

// A default stands in for a missing key, not for a bad value: "abc" reads as 0 although 5 was
// offered. Blanks around a value and a pair of double quotes are dropped before conversion, so "
// -40 " gives -40 and "\"7\"" gives 7.
TEST_F(SettingsTest, FileValuesConvertAsIntegers) {
    Write("settings.ini", "[a]\nx=12abc\ny=abc\nz= -40 \nq=\"7\"\n");
    EXPECT_EQ(GetSettingInt("a", "x", 5), 12);
    EXPECT_EQ(GetSettingInt("a", "y", 5), 0);
    EXPECT_EQ(GetSettingInt("a", "z", 5), -40);
    EXPECT_EQ(GetSettingInt("a", "q", 5), 7);
    // Booleans follow the integer rule, where nonzero is true: x holds 12, and y holds 0 even
    // though its default is true.
    EXPECT_TRUE(GetSettingBool("a", "x", false));
    EXPECT_FALSE(GetSettingBool("a", "y", true));
    EXPECT_TRUE(GetSettingFlag(nullptr, "a", "missing", true));
}

TEST_F(SettingsTest, WritesGoToTheFileAtOnceAndReadsComeFromTheCache) {
    Write("settings.ini", "[Sound]\nUseSound=1\nVolume=80\n");
    SetSettingInt("Sound", "UseSound", 0);
    EXPECT_EQ(ReadBack("settings.ini"), "[Sound]\nUseSound=0\nVolume=80\n");
    Write("settings.ini", "[Sound]\nUseSound=9\n");  // changed behind the store's back
    // The setter also filled the cache with 0, which hides the 9 now in the file.
    EXPECT_EQ(GetSettingInt("Sound", "UseSound", 1), 0);
    SetSettingString("Net", "Server", "example.org");
    // A write changes its own key in the file's present text, not in an older copy held in memory,
    // so the outside edit to 9 survives and Volume does not come back. A section that does not
    // exist yet is appended after a blank line.
    EXPECT_EQ(ReadBack("settings.ini"), "[Sound]\nUseSound=9\n\n[Net]\nServer=example.org\n");
    EXPECT_EQ(GetSettingString("net", "server", ""), "example.org");
}

// The store reads a file once for many first reads of its keys; what it reads must be what the
// file says, as a user writes it (a second "[network]" added at its end), and what a write or a
// change behind its back makes it say.
TEST_F(SettingsTest, FirstReadsOfKeysFollowTheFileAsWrittenAndRewritten) {
    // Sections whose names differ only in case act as one. For a repeated key the first wins, so
    // battlenet is "a.example" and not "b", while chat is found in the second block.
    Write("settings.ini", "[network]\nbattlenet=a.example\n[Misc]\nShowAI=1\n[NETWORK]\nbattlenet=b\nchat=c\n");
    EXPECT_EQ(GetSettingString("network", "battlenet", "none"), "a.example");
    EXPECT_EQ(GetSettingString("Network", "chat", "none"), "c");
    EXPECT_EQ(GetSettingInt("misc", "showai", 0), 1);
    EXPECT_EQ(GetSettingInt("misc", "missing", 4), 4);
    // A write outside a batch goes to the file; the next key asked for the first time reads the
    // file as the write left it.
    SetSettingInt("Misc", "Other", 9);
    // The extra section is appended before any further read, so the first request for "late" loads
    // a text that already has it.
    Write("settings.ini", ReadBack("settings.ini") + "[misc]\nlate=3\n");
    EXPECT_EQ(GetSettingInt("misc", "late", 0), 3);
    // Changed behind the store's back: only a cleared cache reads it again.
    Write("settings.ini", "[network]\nchat=d\n");
    // The earlier read cached "c", so the "d" on disk stays unseen until the clear.
    EXPECT_EQ(GetSettingString("network", "chat", "none"), "c");
    ClearSettingsCache();
    EXPECT_EQ(GetSettingString("network", "chat", "none"), "d");
    EXPECT_EQ(GetSettingString("network", "battlenet", "none"), "none");
}

TEST_F(SettingsTest, SectionAndKeyIgnoreCaseInFileAndCache) {
    Write("settings.ini", "[Misc]\nShowAI=1\n");
    EXPECT_EQ(GetSettingInt("misc", "showai", 0), 1);
    Write("settings.ini", "[Misc]\nShowAI=0\n");
    EXPECT_EQ(GetSettingInt("Misc", "ShowAI", 0), 1);  // same cache entry
    ClearSettingsCache();
    EXPECT_EQ(GetSettingInt("MISC", "SHOWAI", 1), 0);
}

// One key can hold two cached values, one per type. A setter updates the file and the cache of its
// own type, leaving the other type's entry stale until a clear: after the integer 5 is written,
// the text getter still says "40".
TEST_F(SettingsTest, TextAndIntegerCachesAreSeparate) {
    Write("settings.ini", "[a]\nk=3\n");
    EXPECT_EQ(GetSettingInt("a", "k", 0), 3);
    SetSettingString("a", "k", "40");
    EXPECT_EQ(GetSettingInt("a", "k", 0), 3);
    EXPECT_EQ(GetSettingString("a", "k", ""), "40");
    SetSettingInt("a", "k", 5);
    EXPECT_EQ(GetSettingString("a", "k", ""), "40");
    ClearSettingsCache();
    EXPECT_EQ(GetSettingString("a", "k", ""), "5");
}

TEST_F(SettingsTest, SwitchingFilesKeepsTheCacheUntilCleared) {
    Write("settings.ini", "[a]\nk=1\n");
    Write("profile.ini", "[a]\nk=2\nonly=7\n");
    EXPECT_EQ(GetSettingInt("a", "k", 0), 1);
    SetSettingsPath(P("profile.ini"));
    EXPECT_EQ(GetSettingsPath(), P("profile.ini"));
    // Entries are found by section and key without regard to the file, so k is still 1 from
    // settings.ini. The key "only" was not cached yet and is therefore read from profile.ini.
    EXPECT_EQ(GetSettingInt("a", "k", 0), 1);
    EXPECT_EQ(GetSettingInt("a", "only", 0), 7);
    ClearSettingsCache();
    EXPECT_EQ(GetSettingInt("a", "k", 0), 2);
}

// Four bytes hold three characters and the terminator, so "abcdefgh" arrives as "abc".
TEST_F(SettingsTest, TextsAreCutToTheCallersBufferOnly) {
    Write("settings.ini", "[a]\nname=abcdefgh\n");
    char small[4];
    GetSettingString("a", "name", "", small, sizeof small);
    EXPECT_STREQ(small, "abc");
    // A short buffer on the first read does not shorten what later readers get.
    char big[64];
    GetSettingString("a", "name", "", big, sizeof big);
    EXPECT_STREQ(big, "abcdefgh");
}

// Values longer than a cache entry holds are whole in the file and for every reader, on the
// first read and on every later one.
TEST_F(SettingsTest, LongTextsSurviveWritingAndReading) {
    // The lengths sit at the cache entry's limit, one past it and well beyond it, so both the
    // cached route and the route for longer values are taken.
    for (const size_t length : {kSettingTextMax, kSettingTextMax + 1, size_t{300}, size_t{2000}}) {
        SCOPED_TRACE(length);
        const std::string fromFile(length, 'x');
        const std::string written(length, 'y');
        Write("settings.ini", "[a]\nlong=" + fromFile + "\n");
        // Without this, the "long" value from the previous round would be returned instead of the
        // new one.
        ClearSettingsCache();
        EXPECT_EQ(GetSettingString("a", "long", ""), fromFile);
        EXPECT_EQ(GetSettingString("a", "long", ""), fromFile);

        SetSettingString("a", "written", written.c_str());
        EXPECT_EQ(ReadBack("settings.ini"), "[a]\nlong=" + fromFile + "\nwritten=" + written + "\n");
        EXPECT_EQ(GetSettingString("a", "written", ""), written);
        std::vector<char> buffer(length + 1, '?');
        GetSettingString("a", "written", "", buffer.data(), buffer.size());
        EXPECT_EQ(std::string(buffer.data()), written);
        // Up to here the written value could have come from memory; after the clear it has to come
        // from the file.
        ClearSettingsCache();
        EXPECT_EQ(GetSettingString("a", "written", ""), written);
        GetSettingString("a", "written", "", buffer.data(), 11);
        EXPECT_EQ(std::string(buffer.data()), std::string(10, 'y'));
    }
    // A long value replaced by a short one is read as the short one, and back.
    SetSettingString("a", "swap", std::string(300, 'l').c_str());
    // Replacing 300 characters with 5 moves the value from one route to the other, and neither may
    // leave an old copy that a later read finds.
    SetSettingString("a", "swap", "short");
    EXPECT_EQ(GetSettingString("a", "swap", ""), "short");
    SetSettingString("a", "swap", std::string(300, 'l').c_str());
    EXPECT_EQ(GetSettingString("a", "swap", ""), std::string(300, 'l'));
}

// Names of 200 and 60 characters are not cached, so every read goes to the file. That is why the
// outside change from 1 to 2 shows at once, with no clear in between.
TEST_F(SettingsTest, OverlongNamesBypassTheCache) {
    std::string section(200, 's'), key(60, 'k');
    Write("settings.ini", "[" + section + "]\n" + key + "=1\n");
    EXPECT_EQ(GetSettingInt(section.c_str(), key.c_str(), 0), 1);
    Write("settings.ini", "[" + section + "]\n" + key + "=2\n");
    EXPECT_EQ(GetSettingInt(section.c_str(), key.c_str(), 0), 2);
    SetSettingInt(section.c_str(), key.c_str(), 3);
    EXPECT_EQ(GetSettingInt(section.c_str(), key.c_str(), 0), 3);
}

// Floats are stored as text with six decimals and share the text cache, so the default 0.75 is
// later read as "0.750000" by the string getter. Parsing accepts an exponent and stops at trailing
// letters; text with no number gives 0, not the default.
TEST_F(SettingsTest, FloatsUseFixedSixDecimals) {
    EXPECT_FLOAT_EQ(GetSettingFloat("cam", "fov", 0.75f), 0.75f);
    EXPECT_EQ(GetSettingString("cam", "fov", "x"), "0.750000");  // the default cached as text
    SetSettingFloat("cam", "speed", -1.5f);
    EXPECT_EQ(ReadBack("settings.ini"), "[cam]\nspeed=-1.500000\n");
    ClearSettingsCache();
    EXPECT_FLOAT_EQ(GetSettingFloat("cam", "speed", 0.f), -1.5f);
    Write("settings.ini", "[cam]\na=2.5e1\nb=junk\nc=3.25xyz\n");
    ClearSettingsCache();
    EXPECT_FLOAT_EQ(GetSettingFloat("cam", "a", 0.f), 25.f);
    EXPECT_FLOAT_EQ(GetSettingFloat("cam", "b", 9.f), 0.f);
    EXPECT_FLOAT_EQ(GetSettingFloat("cam", "c", 9.f), 3.25f);
}

TEST_F(SettingsTest, LoadModeAlwaysUsesTheBaseFile) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", P("xdg").c_str(), 1);
    // The folders come first, since the base settings path lies under the gUserDataDir that this
    // call sets.
    SetupUserFolders();
    InitSettingsPath();
    const std::string base = gUserDataDir + "/settings.ini";
    EXPECT_EQ(GetSettingsPath(), base);

    Write("profile.ini", "[misc]\nLoadMode=5\n");
    SetSettingsPath(P("profile.ini"));
    // The load mode goes to the base file although a profile file is current: the profile keeps
    // its 5, the base gets 3, and the current path is the same before and after.
    SetLoadMode(3);
    EXPECT_EQ(GetSettingsPath(), P("profile.ini"));
    EXPECT_EQ(ReadBack("profile.ini"), "[misc]\nLoadMode=5\n");
    EXPECT_EQ(ReadBack("xdg/Quorvath/settings.ini"), "[misc]\nLoadMode=3\n");
    ClearSettingsCache();
    EXPECT_EQ(GetLoadMode(), 3);
    EXPECT_EQ(GetSettingsPath(), P("profile.ini"));

    ResetSettingsPath();
    EXPECT_EQ(GetSettingsPath(), base);
    if (oldXdg) {
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

// Four threads rewrite one file, each in its own section. If two writes overlapped, one would put
// back a text without the other's key, and the final count of 80 values would fall short.
TEST_F(SettingsTest, ThreadsReadingAndWritingLoseNothing) {
    Write("settings.ini", "[shared]\nvalue=42\n");
    constexpr int kThreads = 4, kKeys = 20;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            std::string section = "thread" + std::to_string(t);
            for (int k = 0; k < kKeys; ++k) {
                std::string key = "key" + std::to_string(k);
                // The value encodes its writer, so a mix-up is visible: thread 2 and key 5 store
                // 2005.
                SetSettingInt(section.c_str(), key.c_str(), t * 1000 + k);
                EXPECT_EQ(GetSettingInt("Shared", "Value", 0), 42);
                EXPECT_EQ(GetSettingInt(section.c_str(), key.c_str(), -1), t * 1000 + k);
                // Clearing at k = 0, 7 and 14 sends other threads back to the file while writes
                // are under way.
                if (k % 7 == 0) ClearSettingsCache();
            }
        });
    }
    for (std::thread& th : threads) th.join();
    // The last check must see what reached the disk, not what the threads left in the cache.
    ClearSettingsCache();
    for (int t = 0; t < kThreads; ++t) {
        std::string section = "thread" + std::to_string(t);
        for (int k = 0; k < kKeys; ++k) {
            std::string key = "key" + std::to_string(k);
            EXPECT_EQ(GetSettingInt(section.c_str(), key.c_str(), -1), t * 1000 + k) << section << key;
        }
    }
}

}  // namespace

// Batches nest. Ending the inner one writes nothing; the file changes when the outer one closes,
// with the writes of both in it. Comments and untouched lines are kept, and a new key joins the
// end of its existing section.
TEST_F(SettingsTest, ABatchWritesTheFileOnceWhenTheOutermostEnds) {
    Write("settings.ini", "; kept\n[Sound]\nQuality=22050\n");
    {
        XSettingsBatch outer;
        SetSettingInt("Sound", "Quality", 11025);
        {
            XSettingsBatch inner;
            SetSettingString("Misc", "Name", "Ann");
            SetSettingFloat("Sound", "FXVolume", 0.5f);
        }
        EXPECT_EQ(ReadBack("settings.ini"), "; kept\n[Sound]\nQuality=22050\n") << "written before the batch ended";
        // Reads that miss the cache see the batch's writes, not the file.
        ClearSettingsCache();
        EXPECT_EQ(GetSettingInt("Sound", "Quality", 0), 11025);
        EXPECT_EQ(GetSettingString("misc", "name", ""), "Ann");
        EXPECT_EQ(GetSettingInt("Sound", "Missing", 7), 7);
    }
    EXPECT_EQ(ReadBack("settings.ini"),
              "; kept\n[Sound]\nQuality=11025\nFXVolume=0.500000\n\n[Misc]\nName=Ann\n");
    // A batch that writes only what the file holds leaves it unwritten.
    const auto stamp = fs::last_write_time(root / "settings.ini") - std::chrono::hours(1);
    // Moving the time back an hour makes even an immediate rewrite change the stamp, whatever the
    // resolution of the file system's clock.
    fs::last_write_time(root / "settings.ini", stamp);
    {
        XSettingsBatch again;
        SetSettingInt("Sound", "Quality", 11025);
        SetSettingString("misc", "NAME", "Ann");
    }
    EXPECT_EQ(fs::last_write_time(root / "settings.ini"), stamp);
}

TEST_F(SettingsTest, ABatchLeavesAFileItCannotReadAndOtherFilesAlone) {
    // A directory with the file's name can be opened neither as text to read nor as a file to
    // replace, which makes the batch's final write impossible without touching permissions.
    fs::create_directories(root / "folder.ini");
    SetSettingsPath(P("folder.ini"));
    {
        XSettingsBatch batch;
        SetSettingInt("Sound", "Quality", 11025);
        // A write to another file while the batch is open goes to that file at once.
        SetSettingsPath(P("other.ini"));
        SetSettingInt("Misc", "LoadMode", 2);
        EXPECT_EQ(ReadBack("other.ini"), "[Misc]\nLoadMode=2\n");
        SetSettingsPath(P("folder.ini"));
    }
    EXPECT_TRUE(fs::is_directory(root / "folder.ini"));
    EXPECT_EQ(ReadBack("other.ini"), "[Misc]\nLoadMode=2\n");
    // Nothing was left open: the next write goes straight to its file.
    SetSettingsPath(P("settings.ini"));
    SetSettingInt("Sound", "Quality", 22050);
    EXPECT_EQ(ReadBack("settings.ini"), "[Sound]\nQuality=22050\n");
}
