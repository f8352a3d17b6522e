/*
 * Checks the grammar and the look-up rules of the ini parser on texts held in memory. The first
 * tests take lines apart: separators, line ends, integers and header depth. The later ones drive
 * the parser as a caller would: findSection narrows the selection one depth at a time, getInt and
 * getString read keys from that place, and reset drops the selection so that a search can start
 * from the top again. The selection is state kept inside the parser, so the order of calls within
 * a test matters.
 */
#include "core/files/ini_resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/result_codes.h"

namespace {

// Some tests pass a temporary string that is gone once the statement ends, so they rely on the
// parser keeping its own copy of the text.
enIniFileParser Parse(const std::string& text) {
    return enIniFileParser(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A null from token() marks the end of the line. An empty token is a pointer to an empty string,
// not null, so it stays in the list.
std::vector<std::string> Tokens(const enIniString& line) {
    std::vector<std::string> out;
    for (int i = 0; line.token(i); ++i) out.push_back(line.token(i));
    return out;
}

// Spaces and equals signs both separate, and a run of them counts as one: the five characters
// between "Key" and "A" give a single break. Values are lowered along with keys.
TEST(IniResourceGrammar, SeparatorsAndCaseGiveTheSameTokens) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"key=value", {"key", "value"}},
        {"key = value", {"key", "value"}},
        {"KEY value", {"key", "value"}},
        {"KEY==value", {"key", "value"}},
        {"Key  =  A  B", {"key", "a", "b"}},
        {" key value", {"", "key", "value"}},  // leading separator: empty key, never matched
        {"key\tvalue", {"key\tvalue"}},        // tabs are ordinary characters
        {"", {""}},
        {"[Section]", {"[section]"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tokens(enIniString(c.line)), c.tokens) << c.line;
    }
}

// A carriage return closes a line and the one character after it is skipped, normally the line
// feed. In "a\rxb\r" that character is the x, which leaves a and b.
TEST(IniResourceGrammar, OnlyCarriageReturnsEndLines) {
    struct Case {
        std::string text;
        std::vector<std::string> firstTokens;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {}},                      // line feeds only: no lines at all
        {"a\r\nb", {"a"}},                   // no final line end: the last line is lost
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},  // empty lines are lines
        {"a\rxb\r", {"a", "b"}},             // whatever follows a carriage return is dropped
        {"", {}},
    };
    for (const Case& c : cases) {
        enIniFileParser parser = Parse(c.text);
        std::vector<std::string> got;
        for (const enIniString& line : parser.lines()) got.push_back(line.token(0));
        EXPECT_EQ(got, c.firstTokens) << testing::PrintToString(c.text);
    }
}

TEST(IniResourceGrammar, IntegersReadAsAtoiDoes) {
    struct Case {
        const char* value;
        int32_t expected;
    } cases[] = {{"12", 12},
                 {"12abc", 12},
                 {"abc", 0},
                 {"-7", -7},
                 {"+5", 5},
                 {"0x10", 0},
                 {"99999999999", INT32_MAX},
                 {"-99999999999", INT32_MIN}};
    for (const Case& c : cases) {
        // The closing line end is needed: without it the key's line would be lost and getInt would
        // fail.
        enIniFileParser parser = Parse(std::string("[s]\r\nk ") + c.value + "\r\n");
        ASSERT_EQ(parser.findSection("s", 0), 0);
        // The odd start value proves that the output is written: "abc" is a successful read that
        // turns 1234 into 0. Numbers out of range are clamped to the nearest limit.
        int32_t out = 1234;
        ASSERT_EQ(parser.getInt(out, "k", 0, 0), 0) << c.value;
        EXPECT_EQ(out, c.expected) << c.value;
    }
}

// The depth is the number of leading brackets less one, so -1 means the line is no header. A space
// before the bracket is enough for that.
TEST(IniResourceGrammar, HeaderDepthCountsLeadingBrackets) {
    EXPECT_EQ(enIniString("[a]").headerDepth(), 0);
    EXPECT_EQ(enIniString("[[a]]").headerDepth(), 1);
    EXPECT_EQ(enIniString("[[[a]]]").headerDepth(), 2);
    EXPECT_EQ(enIniString("a").headerDepth(), -1);
    EXPECT_EQ(enIniString(" [a]").headerDepth(), -1);
}

// Nation1 stands under both [skin] and [other] with different files, so a search that ignored the
// parent section would show up.
const char kSkin[] =
    "top 1\r\n"
    "[skin]\r\n"
    "size = 64\r\n"
    "[[Nation0]]\r\n"
    "NotDamaged = tank_n0.dds 3\r\n"
    "[[Nation1]]\r\n"
    "NotDamaged = tank_n1.dds\r\n"
    "[[[Deep]]]\r\n"
    "level 2\r\n"
    "[other]\r\n"
    "only_other 5\r\n"
    "[[Nation1]]\r\n"
    "NotDamaged = other_n1.dds\r\n";

TEST(IniResourceSections, AreSelectedFromTheOutsideIn) {
    enIniFileParser parser = Parse(kSkin);
    EXPECT_EQ(parser.findSection("Nation0", 1), E_FAIL);  // nothing selected yet
    EXPECT_EQ(parser.findSection("skin", 1), E_FAIL);
    ASSERT_EQ(parser.findSection("SKIN", 0), 0);
    // The failed call must leave [skin] selected, since the next search starts from it.
    EXPECT_EQ(parser.findSection("Deep", 2), E_FAIL);  // skips a level
    ASSERT_EQ(parser.findSection("nation1", 1), 0);
    ASSERT_EQ(parser.findSection("deep", 2), 0);
    EXPECT_EQ(parser.findSection("x", 3), E_FAIL);  // no fourth level
    int32_t level = 0;
    // Read after the refused depth 3, so it also shows that Deep is still selected.
    ASSERT_EQ(parser.getInt(level, "level", 0, 0), 0);
    EXPECT_EQ(level, 2);

    parser.reset();
    ASSERT_EQ(parser.findSection("other", 0), 0);
    ASSERT_EQ(parser.findSection("nation1", 1), 0);
    const char* file = nullptr;
    ASSERT_EQ(parser.getString(file, "notdamaged", 0, 0), 0);
    EXPECT_STREQ(file, "other_n1.dds");
}

TEST(IniResourceSections, ASearchEndsWithItsParentSection) {
    enIniFileParser parser = Parse(kSkin);
    ASSERT_EQ(parser.findSection("other", 0), 0);
    EXPECT_EQ(parser.findSection("nation0", 1), E_FAIL);  // only under [skin]
    parser.reset();
    EXPECT_EQ(parser.findSection("nation0", 0), E_FAIL);  // depth-1 header is no depth-0 section
    // Section names are matched without their brackets.
    EXPECT_EQ(parser.findSection("[skin]", 0), E_FAIL);
}

TEST(IniResourceValues, KeysAboveTheFirstHeaderAreNeverRead) {
    enIniFileParser parser = Parse(kSkin);
    int32_t v = 7;
    EXPECT_EQ(parser.getInt(v, "top", 0, 0), E_FAIL);
    const char* s = nullptr;
    EXPECT_EQ(parser.getString(s, "top", 0, 0), E_FAIL);
    EXPECT_EQ(v, 7);
}

TEST(IniResourceValues, IntegerLookupsStopAtAnyHeaderTextLookupsOnlyAtAnotherDepth) {
    enIniFileParser parser = Parse(kSkin);
    ASSERT_EQ(parser.findSection("skin", 0), 0);
    int32_t v = -1;
    // The search meets [[Nation0]] right after "size" and stops there, so v keeps its -1.
    EXPECT_EQ(parser.getInt(v, "only_other", 0, 0), E_FAIL);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(parser.getInt(v, "notdamaged", 0, 1), E_FAIL);  // below a depth-1 header
    const char* s = nullptr;
    // The depth-1 header after "size" differs from the selected depth 0: the text search ends.
    EXPECT_EQ(parser.getString(s, "only_other", 0, 0), E_FAIL);

    // Two sibling sections at depth 0 with nothing deeper between them.
    enIniFileParser flat = Parse("[a]\r\nx 1\r\n[b]\r\ny 2\r\n");
    ASSERT_EQ(flat.findSection("a", 0), 0);
    EXPECT_EQ(flat.getInt(v, "y", 0, 0), E_FAIL);
    // [b] has the selected depth 0, so the text search passes it and finds y, where getInt
    // stopped.
    ASSERT_EQ(flat.getString(s, "y", 0, 0), 0);
    EXPECT_STREQ(s, "2");
    EXPECT_EQ(flat.getString(s, "[b]", 0, 0), E_FAIL);  // a passed header never matches a key
}

// The third argument counts lines with the same key from 0, the fourth counts the values after the
// key. For i = 2 the line "item=30=c" gives 30 as value 0 and "c" as value 1.
TEST(IniResourceValues, RepeatedKeysCountOccurrencesInFileOrder) {
    enIniFileParser parser = Parse("[list]\r\nitem 10 a\r\nother 1\r\nITEM 20 b\r\nitem=30=c\r\n");
    ASSERT_EQ(parser.findSection("list", 0), 0);
    for (int i = 0; i < 3; ++i) {
        int32_t v = 0;
        ASSERT_EQ(parser.getInt(v, "Item", i, 0), 0);
        EXPECT_EQ(v, 10 * (i + 1));
        const char* s = nullptr;
        ASSERT_EQ(parser.getString(s, "item", i, 1), 0);
        EXPECT_EQ(std::string(s), std::string(1, static_cast<char>('a' + i)));
    }
    int32_t v = 99;
    EXPECT_EQ(parser.getInt(v, "item", 3, 0), E_FAIL);
    EXPECT_EQ(parser.getInt(v, "item", 0, 2), E_FAIL);  // fewer values than asked for
    EXPECT_EQ(parser.getInt(v, "item", -1, 0), E_FAIL);
    // Value 0 is the token after the key, so -1 would land on the key itself if it were not
    // refused.
    EXPECT_EQ(parser.getInt(v, "item", 0, -1), E_FAIL);
    EXPECT_EQ(parser.getInt(v, "item", 0, INT32_MAX), E_FAIL);
    EXPECT_EQ(v, 99);
}

TEST(IniResourceValues, ParserIsADescriptionResource) {
    // A null pointer with length 0 is valid input and gives no lines. The object is made with new
    // because it is given up through Release().
    enIniFileParser* parser = new enIniFileParser(nullptr, 0);
    EXPECT_EQ(parser->typeCode, 18);
    EXPECT_EQ(parser->invalidateDeviceObjects(), 0);
    EXPECT_EQ(parser->loadParameters(), 0);
    EXPECT_TRUE(parser->lines().empty());
    parser->Release();
}

}  // namespace
