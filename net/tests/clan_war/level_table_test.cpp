// The level table from "levels.txt": at most 61 records, a later record of a level replacing the
// earlier, reading stopped for good at a malformed record, white space of any kind between
// records; the record of one level read afresh with its two log lines; the rank titles.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/base/texts/text_table.h"
#include "core/tests/support/log_capture.h"
#include "net/clan_war/clan_war_rank_titles.h"
#include "net/clan_war/level_table.h"
#include "net/tests/clan_war/clan_war_test_support.h"
#include "platform/tests/source_tree.h"

namespace cw_levels {

// Starts from an empty table, so the result holds what this text alone gives. The span covers the
// characters without a terminating zero; the parser has to stop by the length.
XLevelTable Parse(const std::string& text) {
    XLevelTable table;
    ParseLevelTable(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), table);
    return table;
}

// Record(5, 200) gives "5, 0.5, 1, 200, 3, 4, 5". There is no line end, so that each case can
// choose its own separator.
std::string Record(int level, int raise = 0) {
    return std::to_string(level) + ", 0.5, 1, " + std::to_string(raise) + ", 3, 4, 5";
}

// The seven values all differ, so two fields read in the wrong order would show. The fourth number
// is the raise money and the sixth the clan money.
TEST(LevelTable, RecordFields) {
    const XLevelTable table = Parse("7, -2.25, 11, 1200, 3, 900, -4\r\n");
    ASSERT_EQ(table.size(), 1u);
    const XLevelRecord& r = table.at(7);
    EXPECT_EQ(r.level, 7);
    EXPECT_FLOAT_EQ(r.real1, -2.25f);
    EXPECT_EQ(r.int1, 11);
    EXPECT_EQ(r.raiseMoney, 1200);
    EXPECT_EQ(r.int3, 3);
    EXPECT_EQ(r.clanMoney, 900);
    EXPECT_EQ(r.int5, -4);
}

// Each case gives a text and the levels that should be left in the table. The values of the
// records don't matter here.
TEST(LevelTable, ReadingRules) {
    std::string seventy;
    // Levels 1 to 70, nine more than the table takes, for the limit check at the end.
    for (int level = 1; level <= 70; ++level) seventy += Record(level) + "\n";
    struct Case {
        const char* what;
        std::string text;
        std::vector<int32_t> levels;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one per line", Record(1) + "\n" + Record(2) + "\n", {1, 2}},
        {"blanks instead of line ends", Record(1) + " " + Record(2) + "\t" + Record(3), {1, 2, 3}},
        {"no blank after the commas", "4,1.0,1,2,3,4,5", {4}},
        {"a blank before the first comma: nothing", "5 , 0.5, 1, 2, 3, 4, 5\n" + Record(6), {}},
        {"reading stops at a malformed record", Record(1) + "\nx, 1, 1, 1, 1, 1, 1\n" + Record(2), {1}},
        {"a record cut short", Record(1) + "\n9, 0.5, 1\n", {1}},
        {"a record cut short by a line end is skipped, the next read", "9, 0.5, 1\n" + Record(2), {2}},
        {"exponents", "8, 1e2, 1, 2, 3, 4, 5", {8}},
        {"signs", "-3, +1.5, -1, 2, 3, 4, 5", {-3}},
        {"an integer out of range saturates", "99999999999, 1, 1, 1, 1, 1, 1", {2147483647}},
    };
    // Two of the cases look alike but differ: a record with a letter for its level ends the
    // reading, so level 2 after it is lost, while one cut short after its third number is passed
    // over and level 2 behind it is read.
    for (const Case& c : cases) {
        std::vector<int32_t> levels;
        for (const auto& [level, record] : Parse(c.text)) levels.push_back(level);
        EXPECT_EQ(levels, c.levels) << c.what;
    }
    // Counting starts at level 1 here, so 61 records end with level 61, and 62 is the first one
    // left out.
    const XLevelTable table = Parse(seventy);
    EXPECT_EQ(table.size(), 61u) << "seventy records give the first 61";
    EXPECT_TRUE(table.count(61));
    EXPECT_FALSE(table.count(62));
}

// Two records of level 5 give one entry, with the raise money 200 of the second and not the 100 of
// the first.
TEST(LevelTable, LaterRecordOfALevelWins) {
    const XLevelTable table = Parse(Record(5, 100) + "\n" + Record(5, 200) + "\n");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(5).raiseMoney, 200);
}

// Loading adds to the caller's table and does not clear it. A caller who wants the file's levels
// alone has to pass an empty table.
TEST(LevelTable, LoadKeepsWhatTheTableHeld) {
    cwtest::ClanWarScratch scratch;
    XLevelTable table;
    // Level 100 is not in the file written below, so its survival shows that the load left it
    // alone.
    table[100] = XLevelRecord{100};
    EXPECT_FALSE(LoadLevelTable(table)) << "no file";
    EXPECT_EQ(table.size(), 1u);
    scratch.WriteLevels(Record(1) + "\r\n");
    EXPECT_TRUE(LoadLevelTable(table));
    // The level 100 held before plus level 1 from the file.
    EXPECT_EQ(table.size(), 2u);
    scratch.WriteLevels("5 , 1, 1, 1, 1, 1, 1");
    XLevelTable other;
    // The blank before the first comma ends the reading at once, so the result is true with no
    // records. True therefore does not promise a usable level.
    EXPECT_TRUE(LoadLevelTable(other)) << "a file that opens is true, records or not";
    EXPECT_TRUE(other.empty());
}

// The two failures are told apart by their log lines: no file gives the general one, and a file
// without the wanted level gives the one that names the level.
TEST(LevelTable, LevelInfoAndItsLogLines) {
    cwtest::ClanWarScratch scratch;
    qrvtest::LogCapture log{scratch.dir.str()};
    XLevelRecord out;
    // A mark that no successful read of level 1 would leave, to show later that failed calls don't
    // write to the result.
    out.level = -1;
    EXPECT_FALSE(GetLevelInfo(1, out));
    EXPECT_EQ(log.Count("No levels info!"), 1);
    // An empty file still opens, so the second message is due and the count of the first stays at
    // 1.
    scratch.WriteLevels("");
    EXPECT_FALSE(GetLevelInfo(1, out));
    EXPECT_EQ(log.Count("No level info for level 1!"), 1);
    EXPECT_EQ(log.Count("No levels info!"), 1);
    EXPECT_EQ(out.level, -1) << "untouched";
    scratch.WriteLevels(Record(1, 150) + "\n" + Record(2, 250));
    ASSERT_TRUE(GetLevelInfo(2, out));
    EXPECT_EQ(out.raiseMoney, 250);
    // Read afresh every time.
    scratch.WriteLevels(Record(2, 300));
    // With a table kept from the earlier call this would still give 250.
    ASSERT_TRUE(GetLevelInfo(2, out));
    EXPECT_EQ(out.raiseMoney, 300);
}

// Ranks 0 to 9 have titles. Anything outside, here -1, 10 and the smallest int32, falls back on
// the novice key, so a rank from outside can't index past the titles.
TEST(ClanWarRankTitles, KeysOfTheRanks) {
    const struct {
        int32_t rank;
        const char* key;
    } cases[] = {{-1, "cw_rank_novice"},    {0, "cw_rank_novice"},     {1, "cw_rank_scout"},
                 {2, "cw_rank_legionnair"}, {5, "cw_rank_skyguard"},   {8, "cw_rank_warlord"},
                 {9, "cw_rank_sovereign"},  {10, "cw_rank_novice"},    {INT32_MIN, "cw_rank_novice"}};
    for (const auto& c : cases) EXPECT_STREQ(ClanWarRankTitleKey(c.rank), c.key) << c.rank;
    // The text table is global to the process. The copy is put back at the end so that later tests
    // don't see the two titles set here.
    const auto saved = gTextTable;
    gTextTable["cw_rank_sovereign"] = L"Sovereign";
    gTextTable["cw_rank_novice"] = L"Novice";
    EXPECT_EQ(GetClanWarRankTitle(9), L"Sovereign");
    EXPECT_EQ(GetClanWarRankTitle(10), L"Novice");
    gTextTable = saved;
}

// A file that can't be opened gives an empty string, which the callers notice by the missing
// levels or titles.
std::string SampleText(const char* relative) {
    std::ifstream in(qrvtest::SourcePath(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Checks the sample content against what the code asks of it: 61 levels with both 0 and 60
// present, which is exactly what the parser can take, and a text for each of the ten ranks.
TEST(LevelTable, SampleContentHasEveryLevelAndTitle) {
    const XLevelTable table = Parse(SampleText("content/levels.txt"));
    EXPECT_EQ(table.size(), 61u);
    ASSERT_TRUE(table.count(0));
    ASSERT_TRUE(table.count(60)) << "the rules fall back on level 60";
    for (const auto& [level, record] : table) EXPECT_GE(level, record.int3) << "no cluster refused by its own level";
    const std::string texts = SampleText("content/local/misc.txt");
    // The key has to start a line and be followed by a blank, as in "\ncw_rank_scout ", so a
    // longer key that begins alike doesn't count. A key on the very first line of the file would
    // not be found.
    for (int32_t rank = 0; rank <= 9; ++rank)
        EXPECT_NE(texts.find(std::string("\n") + ClanWarRankTitleKey(rank) + " "), std::string::npos) << rank;
}

}  // namespace cw_levels
