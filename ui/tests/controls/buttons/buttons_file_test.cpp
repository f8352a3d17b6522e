/*
 * Checks how button records are read from text, from raw bytes to lookup by name. Most tests feed
 * bytes to ParseButtonFile and inspect the table it fills: Fixture() supplies the bytes, Utf16()
 * re-encodes them, and Describe() flattens the table into sorted lines that can be compared whole.
 * Warnings are checked through a captured log. One test goes through LoadButtonTable instead,
 * which fills the global gButtonTable that the lookups read, so it clears that table before and
 * after. The last test reads the real content file and checks that the records the controls need
 * are present and fit together.
 */
#include "ui/controls/buttons/buttons_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "platform/tests/source_tree.h"

namespace {

// Binary mode keeps carriage returns and byte-order marks as they are in the file. A missing file
// yields an empty vector, which would pass for an empty fixture, so the stream is checked and the
// name reported.
std::vector<uint8_t> Fixture(const std::string& name) {
    std::ifstream in(qrvtest::SourcePath("ui/tests/controls/buttons/buttons_fixtures/" + name), std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// UTF-8 to UTF-16LE behind a byte-order mark (characters of the basic plane only).
std::vector<uint8_t> Utf16(const std::vector<uint8_t>& utf8) {
    std::vector<uint8_t> out = {0xFF, 0xFE};
    for (size_t i = 0; i < utf8.size();) {
        uint32_t c = utf8[i];
        // The lead byte tells how many continuation bytes follow: two from 0xE0, one from 0xC0,
        // otherwise none. For U+0141, bytes C5 81, the mask leaves 5, then (5 << 6) | 1 = 0x141,
        // written low byte first as 41 01. Sequences must be complete, since the bytes after the
        // lead are read without a length check.
        size_t extra = c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
        for (size_t k = 1; k <= extra; ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
        i += extra + 1;
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    return out;
}

// Every record of a table as "name x y w h normal|hover|pressed|disabled|focused", sorted.
std::vector<std::string> Describe(const XButtonTable& table) {
    std::vector<std::string> out;
    for (const auto& [name, r] : table) {
        std::string line = name + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
                           std::to_string(r.width) + " " + std::to_string(r.height) + " ";
        // A bar stands before each look but the first, so a record without textures still shows
        // four bars, "||||", and an empty look in the middle keeps its place.
        for (int look = 0; look < XButtonRecord::kLookCount; ++look)
            line += std::string(look ? "|" : "") + r.Texture(look);
        out.push_back(line);
    }
    // Sorting makes the result independent of the table's own order. Expected lists must therefore
    // be written in byte order, as with ";semi" before "digits" before "letters".
    std::sort(out.begin(), out.end());
    return out;
}

// One fixture and what reading it must give: records in the format and order of Describe(), and
// the line numbers of the expected warnings in the order they are logged. With utf16 set, the same
// file is re-encoded first.
struct FileCase {
    const char* fixture;
    bool utf16;
    std::vector<std::string> records;
    std::vector<int> warnedLines;
};

// Several fixtures run in both encodings with the same expected records, which shows that the
// encoding does not affect the grammar. For empty.txt the UTF-16 form is nothing but the two-byte
// mark.
TEST(ButtonsFile, GrammarOverFixtures) {
    const FileCase cases[] = {
        {"basic.txt",
         false,
         {"bare 1 2 3 4 ||||", "ok_button 10 20 30 40 n.dds|h.dds|p.dds|d.dds|f.dds",
          "two words -5 6 7 8 my normal.dds|a,b.dds|p.dds||"},
         {}},
        {"duplicate.txt", false, {"twice 2 2 2 2 second.dds||||"}, {3}},
        {"commas.txt", false, {"late_comma 1 2 3 4 n.dds||||"}, {1}},
        {"quotes.txt",
         false,
         {"open_fifth 1 2 3 4 n.dds|h.dds|p.dds|d.dds|", "open_fourth 1 2 3 4 n.dds|h.dds|p.dds||"},
         {1, 2, 3}},
        {"integers.txt",
         false,
         {";semi 1 2 3 4 ||||", "digits 12 7 8 9 ||||", "letters 0 7 8 9 ||||"},
         {3, 4}},
        {"empty.txt", false, {}, {}},
        {"empty.txt", true, {}, {}},
        {"comments_only.txt", false, {}, {}},
        {"no_final_newline.txt", false, {"first 1 2 3 4 a.dds||||", "last 5 6 7 8 b.dds||||"}, {}},
        {"no_final_newline.txt", true, {"first 1 2 3 4 a.dds||||", "last 5 6 7 8 b.dds||||"}, {}},
        {"crlf.txt", false, {"crlf 1 2 3 4 a.dds|b.dds|||", "split 9 9 9 9 ||||"}, {}},
        // U+0141 keeps its low byte 0x41 'A', U+0444 its 0x44 'D'.
        {"utf16_source.txt", true, {"Aabel 1 2 3 4 D.dds||||"}, {}},
        {"basic.txt",
         true,
         {"bare 1 2 3 4 ||||", "ok_button 10 20 30 40 n.dds|h.dds|p.dds|d.dds|f.dds",
          "two words -5 6 7 8 my normal.dds|a,b.dds|p.dds||"},
         {}},
    };
    // Declared before the log so that it is destroyed after it: the capture works inside this
    // directory.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    for (const FileCase& c : cases) {
        std::vector<uint8_t> bytes = Fixture(c.fixture);
        if (c.utf16) bytes = Utf16(bytes);
        const std::string label = std::string(c.fixture) + (c.utf16 ? " as UTF-16" : "");
        // The log keeps growing over all cases, so its length is noted before the parse and only
        // the lines added since are compared. An unexpected extra line fails the case just as a
        // missing one does.
        const std::vector<std::string> before = log.Lines();
        XButtonTable table;
        ParseButtonFile(table, bytes, c.fixture);
        EXPECT_EQ(Describe(table), c.records) << label;
        std::vector<std::string> warnings;
        for (const int line : c.warnedLines)
            warnings.push_back("WARNING: parsing '" + std::string(c.fixture) + "' line [" +
                               std::to_string(line) + "].");
        const std::vector<std::string> after = log.Lines();
        EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<long>(before.size()), after.end()),
                  warnings)
            << label;
    }
}

// Three lines test the limits: a name of 9000 characters cut to 8191, a texture of 300 characters
// plus ".dds" cut to 255, which loses the extension, and a line of over 40000 characters. The rest
// of a cut field must be dropped, or it would be read as the next field or as a line of its own.
TEST(ButtonsFile, FieldsLongerThanTheirWidthsAreCut) {
    const std::string longName(9000, 'n');
    const std::string longTexture(300, 't');
    const std::string text = longName + " 1 2 3 4 " + longTexture + ".dds\n" + "over 1 2 3 4 " +
                             std::string(40000, 'x') + "\nafter 5 6 7 8 a.dds\n";
    XButtonTable table;
    ParseButtonFile(table, std::vector<uint8_t>(text.begin(), text.end()), "long");
    // Exactly three: no leftover of the overlong line may turn into a fourth record.
    ASSERT_EQ(table.size(), 3u);
    const auto named = table.find(std::string(kMaxButtonNameLength, 'n'));
    ASSERT_NE(named, table.end()) << "the name is cut to 8191 characters";
    EXPECT_EQ(std::string(named->second.Texture(0)), std::string(255, 't'));
    EXPECT_EQ(std::string(table.at("over").Texture(0)), std::string(255, 'x'));
    EXPECT_EQ(std::string(table.at("after").Texture(0)), "a.dds")
        << "the line after an overlong one is its own";
}

// None of these inputs holds a usable record, so the table must stay empty; they also end in
// awkward places, such as halfway through a two-byte character. The last one has all four numbers
// and is refused only for its empty name.
TEST(ButtonsFile, HostileBytes) {
    const std::vector<std::vector<uint8_t>> inputs = {
        {0xFF},                                                    // half a byte-order mark
        {0xFF, 0xFE, 'a'},                                         // an odd byte after it
        {'a', 0, 'b', ' ', '1', '\n'},                             // a zero inside a line
        {0xFF, 0xFE, 0, 0, 0, 0},                                  // wide zeros
        {'"', '"', ' ', '1', ' ', '2', ' ', '3', ' ', '4', '\n'},  // an empty quoted name
    };
    for (const auto& bytes : inputs) {
        XButtonTable table;
        ParseButtonFile(table, bytes, "hostile");
        EXPECT_TRUE(table.empty());
    }
}

TEST(ButtonsFile, LinesOfTheStreamReader) {
    XButtonTable table;
    EXPECT_TRUE(ParseButtonLine(table, L"solo 1 2 3 4"));
    // Only three numbers, so the height is missing. The line has to be read completely before
    // anything is stored, or the 9s would overwrite the earlier record.
    EXPECT_FALSE(ParseButtonLine(table, L"solo 9 9 9"));
    EXPECT_EQ(table.at("solo").x, 1) << "a rejected line leaves the earlier record";
    EXPECT_FALSE(ParseButtonLine(table, L""));
    EXPECT_FALSE(ParseButtonLine(table, L"\"\" 1 2 3 4"));
}

TEST(ButtonsFile, LoadingTheFileAndLookingRecordsUp) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    // The table is global and shared by the tests of the program, so this one starts from an empty
    // table and leaves an empty one behind.
    gButtonTable.clear();
    EXPECT_FALSE(LoadButtonTable((dir / "absent.txt").c_str()));
    EXPECT_EQ(log.Lines().size(), 0u) << "a missing file is not logged";
    const std::string path = dir / "buttons.txt";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the load. Only three textures are given; the third is the pressed look.
    std::ofstream(path) << "chat_close 3 4 16 16 close.dds close_h.dds close_p.dds\n";
    ASSERT_TRUE(LoadButtonTable(path.c_str()));
    const XButtonRecord* found = FindButtonRecord("chat_close");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->width, 16);
    EXPECT_EQ(FindButtonRecord("Chat_close"), nullptr) << "names are compared exactly";
    XButtonRecord out;
    // A marker value: a failed lookup must leave the caller's record alone, and 77 would not
    // survive a reset to defaults.
    out.x = 77;
    EXPECT_FALSE(GetButtonRecord("nothing", out));
    EXPECT_EQ(out.x, 77) << "left untouched";
    EXPECT_EQ(log.Count("ERROR: Record for 'nothing' key not found!"), 1);
    EXPECT_TRUE(GetButtonRecord("chat_close", out));
    EXPECT_STREQ(out.Texture(XButtonRecord::kPressed), "close_p.dds");
    gButtonTable.clear();
}

}  // namespace

namespace {

TEST(ButtonsFile, TheSampleFileHoldsEveryRecordOfTheToolkit) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    std::ifstream in(qrvtest::SourcePath("content/local/buttons.txt"), std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    // A file that could not be opened reads as empty and would parse without a warning, so that is
    // ruled out first.
    ASSERT_FALSE(bytes.empty());
    XButtonTable table;
    ParseButtonFile(table, bytes, "buttons.txt");
    // Parser warnings contain the word "parsing", so a count of zero means that no line was
    // refused.
    EXPECT_EQ(log.Count("parsing"), 0) << "every line reads";
    // The thirteen skin styles of the tiled items: three pieces of one height each.
    const char* const triples[][3] = {
        {"tolv_ttb_left", "tolv_ttb_mid", "tolv_ttb_right"},
        {"tolv_round_lleft", "tolv_round_lmid", "tolv_round_lright"},
        {"tolv_round_rleft", "tolv_round_lmid", "tolv_round_rright"},
        {"tolv_round_rleft", "tolv_round_lmid", "tolv_round_lright"},
        {"tolv_round_lleft", "tolv_round_lmid", "tolv_round_rright"},
        {"tolv_ailevel_left", "tolv_ailevel_mid", "tolv_ailevel_right"},
        {"sort_left", "sort_mid", "sort_right"},
        {"briefing_left", "briefing_mid", "briefing_right"},
        {"tolv_listitem_left", "tolv_listitem_mid", "tolv_listitem_right"},
        {"tab_left", "tab_mid", "tab_right"},
        {"big_green_left", "big_green_mid", "big_green_right"},
        {"scroll_left", "slider_horizontal", "scroll_right"},
        {"tab_grey_left", "tab_grey_mid", "tab_grey_right"},
    };
    for (const auto& triple : triples) {
        for (const char* piece : triple) {
            ASSERT_EQ(table.count(piece), 1u) << piece;
            const XButtonRecord& r = table.at(piece);
            EXPECT_GT(r.width, 0) << piece;
            EXPECT_EQ(r.height, table.at(triple[1]).height) << piece << ": pieces of one item are one height";
            // Ordinary records may leave looks empty, but these pieces need a texture for each of
            // the five.
            for (int look = 0; look < XButtonRecord::kLookCount; ++look)
                EXPECT_NE(std::string(r.Texture(look)), "") << piece << " look " << look;
        }
    }
    // The lobby's narrowest tab (a tenth of 795 pixels) must keep room for its caption beside the end.
    EXPECT_LE(table.at("tab_grey_right").width, 14) << "the grey tab's right end leaves the caption its room";
    EXPECT_GT(table.at("tab_grey_right").width, 0);
    EXPECT_EQ(table.at("tolv_listitem_mid").height, 29) << "list rows";
    // These controls use single records, so it is enough that each exists; no sizes are compared.
    for (const char* name : {"tolv_scroll_up", "tolv_scroll_down", "tolv_brief_slider", "tolv_slider",
                             "combo_dropdown", "tolv_combo_dropdown", "chat_close"})
        EXPECT_EQ(table.count(name), 1u) << name;
}

}  // namespace
