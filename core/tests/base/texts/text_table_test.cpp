/*
 * Loads text tables from files written into a temporary folder and checks the parsed keys, the
 * texts and the warnings. The first fixture owns the folder and a log capture, and its helpers
 * turn literals into file bytes and load them into a fresh table. The second builds on it for the
 * lookups that work on the global table: it moves into the folder, sets the real table aside and
 * installs a clock that advances at each reading. Its teardown undoes this before the folder is
 * removed.
 */
#include "core/base/texts/text_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/base/streams/scrambled_file.h"
#include "core/tests/support/log_capture.h"
#include "core/base/user_data/user_folders.h"
#include "platform/sys/clock.h"

namespace {

namespace fs = std::filesystem;

// A clock that moves 5 ms each time it is read, so that every lookup costs measurable time.
class TickingClock : public plat::Clock {
public:
    // Returns the value after the step, so two successive reads differ by exactly 5.
    uint32_t NowMs() override { return now_ += 5; }

private:
    // The first reads give 0xFFFFFFF5, 0xFFFFFFFA and 0xFFFFFFFF, and the fourth gives 4. Elapsed
    // time comes out right only as an unsigned 32-bit difference: 4 - 0xFFFFFFFF is 5.
    uint32_t now_ = 0xFFFFFFF0u;  // crosses the wrap of the counter on the way
};

// Writes each character as two bytes, low byte first, after the mark FF FE. Only the low 16 bits
// are kept, so the texts given here must stay within U+FFFF.
std::vector<uint8_t> Utf16(const std::wstring& text, bool bom = true) {
    std::vector<uint8_t> bytes;
    if (bom) bytes = {0xFF, 0xFE};
    for (wchar_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
    }
    return bytes;
}

std::vector<uint8_t> TableBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

class TextTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qrv_texts_XXXXXX").string();
        // mkdtemp replaces the six X in the string itself, so pattern holds the real folder name
        // only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        log_ = std::make_unique<qrvtest::LogCapture>(dir_, 2 | 4 | 8);
    }
    void TearDown() override {
        // The capture has to end before its folder is deleted below.
        log_.reset();
        std::error_code ec;
        // With an error code passed in, a failed removal is ignored instead of throwing out of the
        // teardown.
        fs::remove_all(dir_, ec);
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir_ + "/" + name;
        // Names may contain a folder, such as local/misc.txt, and opening the stream would not
        // create it.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The stream closes as the function returns, so the caller finds the file complete.
        return path;
    }

    // Reuses one file name, so a second call in the same test overwrites the first file, while the
    // table returned starts empty each time.
    XTextTable Load(const std::vector<uint8_t>& bytes) {
        XTextTable table;
        EXPECT_TRUE(LoadTextFile(table, Write("texts.txt", bytes).c_str()));
        return table;
    }

    std::string dir_;
    std::unique_ptr<qrvtest::LogCapture> log_;
};

TEST_F(TextTableTest, Utf16FileWithQuotedText) {
    const XTextTable table = Load(Utf16(L"greeting \"Hello, big \u4e16\u754c\"\r\nplain word tail\n"));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("greeting"), L"Hello, big \u4e16\u754c");
    EXPECT_EQ(table.at("plain"), L"word");  // what follows the text is ignored
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(TextTableTest, EightBitFileIsWidenedByteForByte) {
    const XTextTable table = Load(TableBytes("cafe \"caf\xE9 cr\xE8me\"\n"));
    EXPECT_EQ(table.at("cafe"), L"caf\u00e9 cr\u00e8me");
    // Without its byte-order mark, UTF-16 is read as bytes (the zero bytes end each line's text).
    const XTextTable noBom = Load(Utf16(L"key text\n", false));
    EXPECT_EQ(noBom.count("key"), 0u);
}

TEST_F(TextTableTest, LineRules) {
    const XTextTable table =
        Load(TableBytes("; comment \"unclosed\n"
                   "ab\n"   // two characters: ignored
                   "abc\n"  // a key alone gets the empty text
                   "\r\r\n"
                   "  spaced   \"a b\"  \n"
                   "key,text\n"     // the comma ends the key and the text is empty there
                   "\xE9k value\n"  // keys keep their 8-bit characters
                   "dup first\n"
                   "dup second\n"  // later lines replace earlier ones
                   "last no-line-feed"));
    EXPECT_EQ(table.count("ab"), 0u);
    EXPECT_EQ(table.count(";"), 0u);
    EXPECT_EQ(table.at("abc"), L"");
    EXPECT_EQ(table.at("spaced"), L"a b");
    EXPECT_EQ(table.at("key"), L"");
    EXPECT_EQ(table.at("\xE9k"), L"value");
    EXPECT_EQ(table.at("dup"), L"second");
    // A last line without a line feed is not stored, so a file has to end with one for its final
    // entry to count.
    EXPECT_EQ(table.count("last"), 0u);
    // The five are abc, spaced, key, \xE9k and dup. The comment, the two-character line, the one
    // of carriage returns and the unfinished last line add nothing.
    EXPECT_EQ(table.size(), 5u);
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(TextTableTest, BadLinesAreWarnedWithPathAndLineNumber) {
    XTextTable table;
    const std::string path = Write("bad.txt", TableBytes("; header\n"
                                                    "good one\n"
                                                    "open \"never closed\n"
                                                    "   ,text\n"  // no key
                                                    "     \n"     // blanks only: no key
                                                    "\"\" empty-key\n"
                                                    "after fine\n"));
    EXPECT_TRUE(LoadTextFile(table, path.c_str()));
    const std::vector<std::string> lines = log_->Lines();
    const std::vector<std::string> expected = {
        "WARNING: parsing '" + path + "' line [3].",
        "WARNING: parsing '" + path + "' line [4].",
        "WARNING: parsing '" + path + "' line [5].",
        "WARNING: parsing '" + path + "' line [6].",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(table.at("good"), L"one");
    EXPECT_EQ(table.at("after"), L"fine");
    EXPECT_EQ(table.size(), 2u);
}

TEST_F(TextTableTest, LongLinesAreSplitAndLongTextsCut) {
    std::string file = "long \"" + std::string(20000, 'x') + "\"\n";
    file += "huge " + std::string(40000, 'y') + "\n";
    file += "next \"unclosed\n";
    const XTextTable table = Load(TableBytes(file));
    // Texts end at 8191 characters. The line itself has 20007 and fits the line limit, so only its
    // text is cut.
    EXPECT_EQ(table.at("long"), std::wstring(8191, L'x'));
    // The first 32767 characters of the huge line make one line; the rest is read as the next.
    EXPECT_EQ(table.at("huge"), std::wstring(8191, L'y'));
    // "huge " takes 5 of the 32767 characters, leaving room for 32762 of the y. The other 7238
    // form a line of their own and become a key with an empty text.
    EXPECT_EQ(table.count(std::string(40000 - (32767 - 5), 'y')), 1u);
    const std::vector<std::string> lines = log_->Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The split counts as a line: long is 1, huge 2, its remainder 3, and the unclosed quote
    // therefore 4 although it is the third line of the file.
    EXPECT_NE(lines[0].find("line [4]."), std::string::npos) << lines[0];
}

TEST_F(TextTableTest, OddAndEmptyFiles) {
    std::vector<uint8_t> odd = Utf16(L"a1 one\n");
    odd.push_back('z');  // half a character at the end
    EXPECT_EQ(Load(odd).at("a1"), L"one");
    EXPECT_TRUE(Load({}).empty());
    EXPECT_TRUE(Load({0xFF}).empty());
    EXPECT_TRUE(Load({0xFF, 0xFE}).empty());
    // The explicit length keeps the embedded zero in the string. The key k is stored although "ab"
    // alone would be ignored, so the minimum length applies to the whole line and not to the part
    // before the zero.
    const XTextTable zero = Load(TableBytes(std::string("k\0x v\n", 6)));  // a zero ends the line's text
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(zero.at("k"), L"");
}

TEST_F(TextTableTest, ScrambledAndMissingFiles) {
    const std::vector<uint8_t> plain = Utf16(L"secret \"hidden text\"\n");
    XScrambleHeader header;
    header.key = 0x5A;
    const std::string path = Write("scrambled.txt", EncodeScrambled(plain, header));
    XTextTable table;
    // Nothing tells the loader that the file is scrambled. The byte-order mark is part of the
    // scrambled content, so the encoding can be judged only after decoding.
    EXPECT_TRUE(LoadTextFile(table, path.c_str()));
    EXPECT_EQ(table.at("secret"), L"hidden text");

    EXPECT_FALSE(LoadTextFile(table, (dir_ + "/absent.txt").c_str()));
    EXPECT_FALSE(LoadTextFile(table, nullptr));
    EXPECT_TRUE(log_->Lines().empty());  // a missing file is skipped silently
    // Neither failed load has cleared the table: the entry from the scrambled file is still there.
    EXPECT_EQ(table.size(), 1u);
}

// The game's four files from ./local, later ones overriding earlier keys.
class GameTextsTest : public TextTableTest {
protected:
    void SetUp() override {
        // Must come first, because it creates the folder that becomes the working directory below.
        TextTableTest::SetUp();
        oldCwd_ = fs::current_path();
        fs::current_path(dir_);
        // savedTable_ is empty at this point, so the swap both keeps the real table and gives the
        // test an empty one.
        savedTable_.swap(gTextTable);
        savedTime_ = gStringTime;
        plat::SetClock(&clock_);
    }
    void TearDown() override {
        // clock_ is a member of this fixture, so the global pointer to it has to be cleared before
        // the fixture is destroyed.
        plat::SetClock(nullptr);
        gTextTable.swap(savedTable_);
        gStringTime = savedTime_;
        // Leaves the folder before the base teardown deletes it.
        fs::current_path(oldCwd_);
        TextTableTest::TearDown();
    }

    fs::path oldCwd_;
    XTextTable savedTable_;
    uint32_t savedTime_ = 0;
    TickingClock clock_;
};

TEST_F(GameTextsTest, LaterFilesOverrideAndReloadStartsAfresh) {
    Write("local/misc.txt", Utf16(L"title \"First title\"\nonly_base base\nnarrow \"\u0141\u00e9\"\n"));
    // The third file named in other letter case, as a patch made elsewhere might be.
    Write("local/MISC02.TXT", TableBytes("title \"Patched title\"\n"));
    gTextTable["stale"] = L"from before";
    ReloadTexts();
    EXPECT_EQ(GetText("title"), L"Patched title");
    EXPECT_EQ(GetText(std::string("only_base")), L"base");
    // The reload dropped an entry that no file defines, so texts put into the table by hand do not
    // survive it.
    EXPECT_EQ(FindTextRecord(gTextTable, "stale"), nullptr);

    ASSERT_NE(GetTextNarrow("narrow"), nullptr);
    EXPECT_STREQ(GetTextNarrow("narrow"), "\x41\xE9");  // low bytes of U+0141 and U+00E9
    EXPECT_EQ(GetTextNarrow("absent"), nullptr);
    EXPECT_EQ(GetTextNarrow(static_cast<const char*>(nullptr)), nullptr);
}

TEST_F(GameTextsTest, MissingKeysLogAtDebugLevelAndGiveEmptyText) {
    gTextTable["menutolvq"] = L"variant";
    gTextTable["menu"] = L"plain";
    // The lookup adds the suffix tolvq to the key it is given, which is why the plain "menu" entry
    // is not the one returned.
    EXPECT_EQ(GetTextVariant("menu"), L"variant");
    EXPECT_EQ(GetText("nokey"), L"");
    EXPECT_EQ(FindTextRecord(gTextTable, "nokey"), nullptr);
    EXPECT_TRUE(log_->Lines().empty());  // log_level 1: no debug lines

    // The old capture must end before the new one begins. Assigning directly would build the
    // second while the first was still active.
    log_.reset();
    log_ = std::make_unique<qrvtest::LogCapture>(dir_, 1 | 2 | 4 | 8);
    EXPECT_EQ(GetText("nokey"), L"");
    EXPECT_EQ(GetTextVariant("plain"), L"");
    EXPECT_EQ(GetText(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(FindTextRecord(gTextTable, "nokey"), nullptr);  // no line of its own
    EXPECT_EQ(GetTextNarrow("nokey"), nullptr);
    // Five lookups miss here but only three report it: FindTextRecord and GetTextNarrow stay
    // silent. A null key is reported as an empty one, and a variant under its full key.
    const std::vector<std::string> expected = {"Record for 'nokey' key not found!",
                                               "Record for 'plaintolvq' key not found!",
                                               "Record for '' key not found!"};
    EXPECT_EQ(log_->Lines(), expected);
}

TEST_F(GameTextsTest, ACountedTextAgreesWithACountOfOne) {
    gTextTable["hexes"] = L"%d hexes";
    gTextTable["hexes_one"] = L"%d hex";
    gTextTable["turns"] = L"%d turns";
    // Only 1 and -1 choose the entry with _one added to the key. 4294967297 is 2^32 + 1 and would
    // look like 1 if the count were cut to 32 bits. The %d stays in the result, since the function
    // picks a text and does not format it.
    const struct {
        const char* key;
        int64_t count;
        const wchar_t* text;
    } cases[] = {
        {"hexes", 1, L"%d hex"},   {"hexes", -1, L"%d hex"},    {"hexes", 0, L"%d hexes"},
        {"hexes", 2, L"%d hexes"}, {"hexes", 11, L"%d hexes"},  {"hexes", 4294967297, L"%d hexes"},
        {"turns", 1, L"%d turns"},  // no singular in the table: the key's own text
        {"absent", 1, L""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetCountedText(c.key, c.count), c.text) << c.key << " " << c.count;
}

TEST_F(GameTextsTest, LookupTimeIsSummed) {
    gTextTable["a"] = L"x";
    gStringTime = 0;
    GetText("a");
    GetText("missing");
    GetTextVariant("a");
    // Each lookup reads the clock twice, 5 ms apart.
    EXPECT_EQ(gStringTime, 15u);
    FindTextRecord(gTextTable, "a");
    GetTextNarrow("a");
    // The sum has not moved, so these two functions do not add to it.
    EXPECT_EQ(gStringTime, 15u);
}

}  // namespace
