/*
 * Feeds short lines to the token readers and checks the token, the position returned and what
 * happens on failure. The narrow and wide readers share one table, so a rule changed in one has to
 * change in the other. The number readers take a token and convert it, and they report failure by
 * a null position while leaving the caller's value alone.
 */
#include "core/base/texts/tokens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// When ok is false the reader must return null, and neither token nor consumed is looked at.
struct TokenCase {
    const char* text;
    bool ok;
    const char* token;
    int consumed;  // characters from the start to the returned position
};

// For the first case, two blanks and five characters of quoted text make 7, which leaves the
// position on the comma. In the third, the tab, the \x01 and the space all count as blanks, and
// the four letters of word bring it to 7 as well.
const TokenCase kTokenCases[] = {
    {"  \"a b\",7", true, "a b", 7},
    {",7", true, "", 0},  // the comma is not consumed
    {"\t\x01 word rest", true, "word", 7},
    {"key,text", true, "key", 3},
    {"\"never closed", false, "", 0},
    {"   ", true, "", 3},  // end of text: empty, position on the terminator
    {"", true, "", 0},
    {"\"\"x", true, "", 2},
    {"\"a,b\"tail", true, "a,b", 5},
    {"\xE9t\xE9 x", true, "\xE9t\xE9", 3},  // 8-bit characters are not blanks
};

TEST(Tokens, NarrowAndWideFollowTheSameRules) {
    for (const TokenCase& c : kTokenCases) {
        // Filled beforehand so that an empty result proves the reader cleared the string.
        std::string token = "stale";
        const char* next = ReadToken(c.text, token);
        EXPECT_EQ(next != nullptr, c.ok) << c.text;
        if (next) {
            EXPECT_EQ(token, c.token) << c.text;
            EXPECT_EQ(next - c.text, c.consumed) << c.text;
        }

        std::wstring wide;
        for (const char* p = c.text; *p; ++p)
            wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
        std::wstring wideToken;
        const wchar_t* wideNext = ReadWideToken(wide.c_str(), wideToken);
        EXPECT_EQ(wideNext != nullptr, c.ok) << c.text;
        if (wideNext) {
            EXPECT_EQ(wideToken.size(), std::string(c.token).size()) << c.text;
            EXPECT_EQ(wideNext - wide.c_str(), c.consumed) << c.text;
        }
    }
}

TEST(Tokens, SuccessiveReadsWalkALine) {
    const char* p = "  \"a b\",7";
    std::string token;
    p = ReadToken(p, token);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(token, "a b");
    const char* comma = p;
    p = ReadToken(p, token);
    // A read that stops at a comma stays there however often it is repeated, so a caller walking a
    // list has to step over the comma itself.
    EXPECT_EQ(p, comma);
    EXPECT_EQ(token, "");

    // Wide characters above 8 bits belong to the token.
    std::wstring wide;
    const wchar_t* w = ReadWideToken(L" \u4e2d\u6587 \"x\"", wide);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(wide, L"\u4e2d\u6587");
    w = ReadWideToken(w, wide);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(wide, L"x");
    EXPECT_EQ(*w, L'\0');

    EXPECT_EQ(ReadToken(nullptr, token), nullptr);
    EXPECT_EQ(ReadWideToken(nullptr, wide), nullptr);
}

TEST(Tokens, IntegerTokens) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // A token with no digits converts to 0 and succeeds, as "abc" and the quoted blanks do, while
    // an empty token fails. Values beyond 32 bits stop at the nearest limit instead of wrapping.
    const Case cases[] = {
        {" 42 rest", true, 42},
        {"-17", true, -17},
        {"+5", true, 5},
        {"12abc", true, 12},
        {"abc", true, 0},
        {",5", false, 0},
        {"", false, 0},
        {"\"", false, 0},
        {"\"-3\"", true, -3},
        // A quoted token keeps its blanks; the conversion skips those in front, as atoi does.
        {"\" 42\"", true, 42},
        {"\"\t\n -8 \"", true, -8},
        {"\"  \"", true, 0},
        {"\" - 5\"", true, 0},
        {"99999999999", true, INT32_MAX},
        {"-99999999999", true, INT32_MIN},
    };
    for (const Case& c : cases) {
        // An odd starting value shows that a failed read leaves the output untouched.
        int32_t value = 1234;
        const char* next = ReadIntToken(c.text, value);
        EXPECT_EQ(next != nullptr, c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 1234) << c.text;
    }
    const char* line = "3,4";
    int32_t v = 0;
    const char* next = ReadIntToken(line, v);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(ReadIntToken(next, v), nullptr);  // stuck on the comma: empty token
}

TEST(Tokens, HexTokens) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
    };
    // Unlike the integer reader, this one fails when no digit is found, so "g12" and the quoted
    // blanks return null. The zero of "0x" counts as a digit. A minus sign negates modulo 2^32,
    // which turns -1 into 0xFFFFFFFF.
    const Case cases[] = {
        {"ff", true, 0xFF},  {"0x1A2b", true, 0x1A2B}, {"  DEADbeef x", true, 0xDEADBEEF},
        {"12g", true, 0x12}, {"g12", false, 0},        {"", false, 0},
        {",ff", false, 0},   {"0x", true, 0},          {"-1", true, 0xFFFFFFFF},
        {"-", false, 0},     {"\" ff\"", true, 0xFF},  {"\"\t 0x1f\"", true, 0x1F},
        {"\" \"", false, 0}, {"\" - 1\"", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t value = 77;
        const char* next = ReadHexToken(c.text, value);
        EXPECT_EQ(next != nullptr, c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 77u) << c.text;
    }
}

TEST(Tokens, ByteOrderMark) {
    const unsigned char bom[] = {0xFF, 0xFE, 'a', 0};
    const unsigned char reversed[] = {0xFE, 0xFF};
    EXPECT_TRUE(IsUtf16Bom(bom, 4));
    EXPECT_TRUE(IsUtf16Bom(bom, 2));
    EXPECT_FALSE(IsUtf16Bom(bom, 1));
    // A length of 0 does not count as too short, whereas a length of 1 does.
    EXPECT_TRUE(IsUtf16Bom(bom, 0));
    EXPECT_FALSE(IsUtf16Bom(reversed, 2));
    EXPECT_FALSE(IsUtf16Bom("ab", 2));
}

}  // namespace
