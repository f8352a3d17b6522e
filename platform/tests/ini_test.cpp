/*
 * Checks INI reading and writing on two levels: functions that work on text in memory, and
 * functions that read and rewrite a file on disk. The in-memory tests run tables of text, section
 * and key through small wrappers, and the main read table goes through both the scan and the index
 * so that the two cannot drift apart. The file tests share a fixture that gives each test a folder
 * of its own and removes it afterwards. They look at the bytes, the permissions and the write time
 * that a call leaves behind, not only at its result.
 */
#include "platform/sys/ini.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sys/files.h"
#include "platform/tests/hostile_files.h"

namespace fs = std::filesystem;

namespace {

// Passes the text as pointer and length, so a row that ends without a line break is judged on
// exactly its own bytes.
std::optional<std::string> Find(const std::string& text, const char* section, const char* key) {
    return plat::IniFindValue(reinterpret_cast<const uint8_t*>(text.data()), text.size(), section, key);
}

// Gives back the whole new text, or no value when the section, key or value is refused; the input
// text itself is not changed.
std::optional<std::string> Set(const std::string& text, const char* section, const char* key,
                               const char* value) {
    return plat::IniSetValue(reinterpret_cast<const uint8_t*>(text.data()), text.size(), section, key, value);
}

// The text scanned for the key, and the text's index, must give the same answer.
std::optional<std::string> FindBothWays(const std::string& text, const char* section, const char* key) {
    std::optional<std::string> scanned = Find(text, section, key);
    // Find on the index gives a view, not a copy, so the index and the text both have to live
    // until the comparison below.
    const plat::IniIndex index(text);
    const std::optional<std::string_view> indexed = index.Find(section, key);
    EXPECT_EQ(scanned.has_value(), indexed.has_value()) << text;
    // The values are compared only when both exist, since reading an empty optional is undefined;
    // a mismatch in presence has already been reported above.
    if (scanned && indexed) {
        EXPECT_EQ(*scanned, *indexed) << text;
    }
    return scanned;
}

// Names match without regard to case or to blanks around them, and values lose their outer blanks
// first and then one pair of quotes. So k=""x"" reads as "x" with its quotes, while k="x has no
// closing quote and stays as it is. A header without its closing bracket does not end the section
// before it: in [a], [b, k=1 the key is still found in a.
TEST(IniParse, FindsValuesAsThePrivateProfileReadDoes) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* expected;  // nullptr: not found
    } cases[] = {
        {"[Misc]\nShowAI=1\n", "misc", "SHOWAI", "1"},
        {"  [ Misc ]  \n  Key  =  some value \t\n", "Misc", "key", "some value"},
        {"[a]\nk=\"  x \"\n", "a", "k", "  x "},
        {"[a]\nk=\"\"x\"\"\n", "a", "k", "\"x\""},  // one pair only
        {"[a]\nk=\"x\n", "a", "k", "\"x"},
        {"[a]\nk=\"\n", "a", "k", "\""},
        {"[a]\r\nk=v\r\n", "a", "k", "v"},
        {"\xEF\xBB\xBF[a]\nk=v\n", "a", "k", "v"},
        {"[a]\nk=v", "a", "k", "v"},
        {"[a]\nk=\n", "a", "k", ""},
        {"[a]\nk=x=y\n", "a", "k", "x=y"},
        {"[a]\nk=1\nk=2\n", "a", "k", "1"},
        // A section written twice is read as one, the key's first line winning: what a user who
        // adds a second "[network]" at the end of the file means.
        {"[a]\nx=1\n[b]\ny=2\n[a]\nk=3\n", "a", "k", "3"},
        {"[a]\nk=1\n[A]\nk=2\n", "a", "k", "1"},
        {"[a]\n[b]\nk=1\n[a]\n", "a", "k", nullptr},
        {"[a]\nk=1 ; trailing text is part of the value\n", "a", "k",
         "1 ; trailing text is part of the value"},
        {"[a]\nother=1\n", "a", "k", nullptr},
        {"[b]\nk=1\n", "a", "k", nullptr},
        {"[a]\n[b]\nk=1\n", "a", "k", nullptr},
        {"k=1\n[a]\n", "a", "k", nullptr},  // before any section
        {"[a]\n;k=1\n", "a", "k", nullptr},
        {"[a]\nk\n", "a", "k", nullptr},
        {"[a\nk=1\n", "a", "k", nullptr},  // not a section header
        {"[a]\n[b\nk=1\n", "a", "k", "1"},  // nor here: the section goes on
        {"[]\nk=1\n", "", "k", "1"},
        {"[a]\nk=1\n", " a ", "\tk", "1"},
        {"[a]\nk=1\n", "a\nk", "k", nullptr},
        {"[a]\nk=1\n", "a", "", nullptr},
        {"[a]\n\r\n  \nk=1\n", "a", "k", "1"},
        {"", "a", "k", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string> v = FindBothWays(c.text, c.section, c.key);
        if (c.expected) {
            // Ends the test at once, because the next line reads the value; the EXPECT checks only
            // record a failure and go on to the next row.
            ASSERT_TRUE(v.has_value()) << c.text;
            EXPECT_EQ(*v, c.expected) << c.text;
        } else {
            EXPECT_FALSE(v.has_value()) << c.text;
        }
    }
}

// A replaced line keeps the file's spelling of the key but loses its indent and the blanks around
// the equals sign: "  UseSound = 1" becomes "UseSound=0". A new key goes after the section's last
// line that is not blank, so the empty line before the next header stays where it was. A new
// section is set off by an empty line unless the text was empty, and added lines take over the
// file's CRLF endings.
TEST(IniParse, SetReplacesInPlaceAddsAndKeepsEveryOtherLine) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        // Written inside an extra pair of quotes when a read would otherwise alter it. A padded
        // value would lose its blanks, and "q" would lose its own quotes, so it is stored as ""q""
        // and the read takes off just the outer pair.
        const char* value;
        const char* after;
    } cases[] = {
        {"", "a", "k", "v", "[a]\nk=v\n"},
        {"; note\n[a]\nk=1\nz=2\n", "a", "k", "5", "; note\n[a]\nk=5\nz=2\n"},
        {"[Sound]\n  UseSound = 1\n", "sound", "usesound", "0", "[Sound]\nUseSound=0\n"},
        {"[a]\nx=1\n\n[b]\ny=2\n", "a", "k", "v", "[a]\nx=1\nk=v\n\n[b]\ny=2\n"},
        {"[a]\n[b]\n", "A", "k", "v", "[a]\nk=v\n[b]\n"},
        {"[a]", "a", "k", "v", "[a]\nk=v\n"},
        {"[a]\r", "a", "k", "v", "[a]\r\nk=v\n"},
        {"[a]\nx=1", "a", "k", "v", "[a]\nx=1\nk=v\n"},
        {"[a]\nx=1\n", "b", "k", "v", "[a]\nx=1\n\n[b]\nk=v\n"},
        {"[a]\nx=1", "b", "k", "v", "[a]\nx=1\n\n[b]\nk=v\n"},
        {"[a]\r\nx=1\r\n", "a", "k", "v", "[a]\r\nx=1\r\nk=v\r\n"},
        {"[a]\r\nk=1\r\nz=2\r\n", "a", "k", "2", "[a]\r\nk=2\r\nz=2\r\n"},
        {"[a]\nk=1\n[b]\nk=1\n", "b", "k", "2", "[a]\nk=1\n[b]\nk=2\n"},
        {"[a]\nk=1\n", "a", "k", "", "[a]\nk=\n"},
        {"[a]\nk=1\n", "a", "k", " padded ", "[a]\nk=\" padded \"\n"},
        {"[a]\nk=1\n", "a", "k", "\"q\"", "[a]\nk=\"\"q\"\"\n"},
        // A key of a section written twice is replaced where it is read; a new key goes to the
        // section's first header.
        {"[a]\nx=1\n[b]\n[a]\nk=1\n", "a", "k", "2", "[a]\nx=1\n[b]\n[a]\nk=2\n"},
        {"[a]\nk=1\n[a]\nk=5\n", "a", "k", "2", "[a]\nk=2\n[a]\nk=5\n"},
        {"[a]\nx=1\n[b]\n[a]\ny=1\n", "a", "k", "v", "[a]\nx=1\nk=v\n[b]\n[a]\ny=1\n"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> out = Set(c.before, c.section, c.key, c.value);
        ASSERT_TRUE(out.has_value()) << c.before;
        EXPECT_EQ(*out, c.after) << c.before;
    }
}

TEST(IniParse, RefusesNamesAndValuesThatWouldWriteOtherLines) {
    const std::string text = "[a]\nk=1\n";
    // Written as it stands, this value would become three lines, and the last would set LoadMode
    // in a section that the caller never named.
    EXPECT_FALSE(Set(text, "a", "k", "1\n[misc]\nLoadMode=1").has_value());
    EXPECT_FALSE(Set(text, "a", "k", "1\r2").has_value());
    // The bracket inside the name would close the header early.
    EXPECT_FALSE(Set(text, "a]x", "k", "1").has_value());
    EXPECT_FALSE(Set(text, "a\n", "k", "1").has_value());
    // A read splits at the first equals sign, so this line would come back as key k with the value
    // x=1.
    EXPECT_FALSE(Set(text, "a", "k=x", "1").has_value());
    EXPECT_FALSE(Set(text, "a", ";k", "1").has_value());
    EXPECT_FALSE(Set(text, "a", "[k", "1").has_value());
    EXPECT_FALSE(Set(text, "a", "  ", "1").has_value());
    // An empty section name is refused here, although a read does find keys under a [] header.
    EXPECT_FALSE(Set(text, "", "k", "1").has_value());
}

// Checks that the quoting done on writing and the unquoting done on reading cancel out, also for
// lone quotes, for a value that looks like a header or a comment, and for bytes above 0x7F.
TEST(IniParse, WrittenValuesReadBackUnchanged) {
    const char* values[] = {"",    "0",      "plain", " lead", "trail\t", "\"quoted\"", "\"half",
                            "a=b", "; semi", "[x]",   "\"",    "\"\"",    "x \"y\" z",  "\xE9t\xE9"};
    std::string text = "[other]\nk=keep\n";
    for (const char* v : values) {
        std::optional<std::string> out = Set(text, "Sec", "Key", v);
        ASSERT_TRUE(out.has_value()) << v;
        // The next value is written over this result, so each round replaces what the last one
        // left, quotes included; only the first round adds the section.
        text = *out;
        // Comparing optionals keeps a missing key apart from an empty value, which is what the
        // first round writes.
        EXPECT_EQ(Find(text, "sec", "key"), std::optional<std::string>(v)) << v;
        EXPECT_EQ(Find(text, "other", "k"), std::optional<std::string>("keep")) << v;
    }
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() / ("qrv_ini_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a run that was killed may have left a folder of this very
        // name.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    std::string P(const std::string& rel) { return (root / rel).string(); }
    // Reads in binary so that line endings are compared byte for byte. A file that cannot be
    // opened gives an empty string, the same as an empty file.
    std::string ReadBack(const std::string& rel) {
        std::ifstream in(root / rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path root;
};

TEST_F(IniFileTest, MissingFileGivesTheDefaultWithoutTrailingBlanks) {
    EXPECT_EQ(plat::ReadIniString(P("none.ini"), "a", "k", "dflt  "), "dflt");
    // Only the end of the default is trimmed; leading blanks are kept.
    EXPECT_EQ(plat::ReadIniString(P("none.ini"), "a", "k", "  x"), "  x");
}

TEST_F(IniFileTest, BufferReadIsCutAndTerminated) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(root / "s.ini") << "[a]\nk=abcdef\n";
    // Filled with a non-zero character, so the terminator found below must have been written by
    // the call. Four bytes hold three characters and the terminator: abcdef is cut to abc, and the
    // result 3 leaves the terminator out.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(plat::ReadIniString(P("s.ini"), "a", "k", "", buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "abc");
    // A size of 1 has room for the terminator alone.
    EXPECT_EQ(plat::ReadIniString(P("s.ini"), "a", "k", "", buffer, 1), 0u);
    EXPECT_STREQ(buffer, "");
}

TEST_F(IniFileTest, WriteCreatesThenUpdatesTheFileFoundWithoutRegardToCase) {
    ASSERT_TRUE(plat::WriteIniString(P("Settings.INI"), "Graphix", "Width", "1024"));
    ASSERT_TRUE(plat::WriteIniString(P("settings.ini"), "graphix", "Height", "768"));
    // Tells something only on a file system that keeps case apart: the second write went into
    // Settings.INI instead of making a file beside it.
    EXPECT_FALSE(fs::exists(root / "settings.ini"));
    EXPECT_EQ(ReadBack("Settings.INI"), "[Graphix]\nWidth=1024\nHeight=768\n");
    EXPECT_EQ(plat::ReadIniString(P("SETTINGS.ini"), "GRAPHIX", "width", "0"), "1024");
    // Only the file itself is left: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

// Settings files may hold passwords: every write leaves them readable by their owner only, one
// that an earlier version left open to others included, and so do the profile folders.
TEST_F(IniFileTest, SettingsAndProfileFoldersAreTheOwnersOnly) {
    // Gives all twelve mode bits, so a stray set-id or sticky bit would fail the comparison too.
    const auto mode = [&](const std::string& rel) {
        return static_cast<unsigned>(fs::status(root / rel).permissions() & fs::perms::all);
    };
    ASSERT_TRUE(plat::WriteIniString(P("new.ini"), "network", "admin_password", "x"));
    EXPECT_EQ(mode("new.ini"), 0600u);
    std::ofstream(root / "old.ini") << "[network]\n";
    // Set outright, because the mode a newly made file gets depends on the umask.
    fs::permissions(root / "old.ini", fs::perms(0644));
    ASSERT_TRUE(plat::WriteIniString(P("old.ini"), "network", "ai_account_password", "y"));
    EXPECT_EQ(mode("old.ini"), 0600u);
    ASSERT_TRUE(plat::ReplaceIniFile(P("whole.ini"), "[a]\nk=v\n"));
    EXPECT_EQ(mode("whole.ini"), 0600u);

    // Zero means success. A folder that already exists also counts as success, but is narrowed to
    // 0700, as bert shows below.
    EXPECT_EQ(plat::MakePrivateDirectory(P("anna")), 0);
    EXPECT_EQ(mode("anna"), 0700u);
    fs::create_directories(root / "bert");
    fs::permissions(root / "bert", fs::perms(0755));
    EXPECT_EQ(plat::MakePrivateDirectory(P("bert")), 0);
    EXPECT_EQ(mode("bert"), 0700u);
    EXPECT_NE(plat::MakePrivateDirectory(P("new.ini")), 0) << "a file is no folder";
    // The refused call must not have given the file a folder's mode.
    EXPECT_EQ(mode("new.ini"), 0600u);
}

TEST_F(IniFileTest, FailedWritesLeaveTheFileAlone) {
    // A missing parent folder makes the write fail.
    EXPECT_FALSE(plat::WriteIniString(P("missing/s.ini"), "a", "k", "v"));
    std::ofstream(root / "s.ini") << "[a]\nk=1\n";
    EXPECT_FALSE(plat::WriteIniString(P("s.ini"), "a", "k", "2\n[b]"));
    EXPECT_EQ(ReadBack("s.ini"), "[a]\nk=1\n");
}

// A write of what the file already reads leaves the file as it was, its own spelling and all;
// a value that reads differently (here only by its blanks or quotes) is written.
TEST_F(IniFileTest, WritesOfTheValueAlreadyThereLeaveTheFileAlone) {
    // The key K is spelled with blanks and quotes yet reads as plain 1, so writing 1 changes
    // nothing, while writing "1" with its quotes does.
    const std::string original = "; kept\n[A]\nK = \"1\"\nT=x\n";
    struct Case {
        const char* key;
        const char* value;
        // False for the key new even though its value is empty: a key that is absent does not
        // count as one holding an empty value, so its line is added.
        bool untouched;
    } cases[] = {
        {"k", "1", true}, {"t", "x", true}, {"k", " 1", false}, {"k", "\"1\"", false}, {"new", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        std::ofstream(root / "s.ini", std::ios::trunc) << original;
        const auto before = fs::last_write_time(root / "s.ini");
        // Moves the write time back an hour, so that a rewrite with the very same bytes would
        // still show; without this it could fall within the clock's resolution and go unnoticed.
        fs::last_write_time(root / "s.ini", before - std::chrono::hours(1));
        ASSERT_TRUE(plat::WriteIniString(P("s.ini"), "a", c.key, c.value));
        EXPECT_EQ(ReadBack("s.ini") == original, c.untouched);
        EXPECT_EQ(fs::last_write_time(root / "s.ini") == before - std::chrono::hours(1), c.untouched);
        // No row writes a question mark, so the default cannot pass for a stored value.
        EXPECT_EQ(plat::ReadIniString(P("s.ini"), "a", c.key, "?"), c.value);
    }
    // A key with an equals sign in it matches no line, although the text does hold k with the
    // value 1.
    EXPECT_FALSE(plat::IniHoldsValue(reinterpret_cast<const uint8_t*>(original.data()), original.size(), "a",
                                     "k=", "1"));
}

}  // namespace

namespace {

// A settings file replaced by something that is no file gives the defaults at once, and one that
// is too large to read is never written over.
TEST_F(IniFileTest, FilesThatAreNotFilesGiveTheDefaults) {
    for (const qrvtest::HostileKind kind : qrvtest::kHostileKinds) {
        SCOPED_TRACE(qrvtest::HostileKindName(kind));
        // Removes the kind made in the round before, so each round starts from a free name.
        ASSERT_TRUE(qrvtest::MakeHostileFile(root / "settings.ini", kind));
        // Coming back at all is part of the check: a plain blocking open of the FIFO would wait
        // here for a writer.
        EXPECT_EQ(plat::ReadIniString(P("settings.ini"), "video", "width", "1024"), "1024");
        if (kind == qrvtest::HostileKind::kSparse) {
            EXPECT_FALSE(plat::WriteIniString(P("settings.ini"), "video", "width", "800"));
            // The size is 1,610,612,736 bytes; a file written anew with this one setting would be
            // a few bytes long.
            EXPECT_EQ(fs::file_size(root / "settings.ini"), uintmax_t(1536) << 20);
        }
    }
}

}  // namespace
