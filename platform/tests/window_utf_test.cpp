/*
 * Checks the conversions between UTF-16 units, held one per wchar_t, and UTF-8 or 8-bit text,
 * including malformed input, which is replaced and does not stop the conversion.
 */
#include <gtest/gtest.h>

#include "platform/window/main_window.h"

namespace {

TEST(WindowUtfTest, RoundTripsEveryPlane) {
    // The units need one, two and three bytes; the pair 0xD83D 0xDE00 joins into one four-byte
    // sequence and must come back as two elements.
    const std::wstring units = {L'A', 0xE9, 0x20AC, 0xD83D, 0xDE00, 0xFFFD};
    const std::string utf8 = plat::Utf16ToUtf8(units);
    EXPECT_EQ(utf8, "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbd");
    EXPECT_EQ(plat::Utf8ToUtf16(utf8), units);
}

TEST(WindowUtfTest, BrokenInputBecomesReplacementCharacters) {
    struct Case {
        const char* utf8;
        std::wstring units;
    } cases[] = {
        {"\xff", {0xFFFD}},
        {"\xc3", {0xFFFD}},                                      // cut short
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},                          // overlong
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // an encoded surrogate
        {"\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // beyond Unicode
        {"a\xe2\x82"
         "b",
         {L'a', 0xFFFD, 0xFFFD, L'b'}},
    };
    // Each undecodable byte gives its own U+FFFD: after 'a', the cut-short E2 82 gives two, and
    // the 'b' behind it survives.
    for (const Case& c : cases) EXPECT_EQ(plat::Utf8ToUtf16(c.utf8), c.units) << c.utf8;
    // A low surrogate with nothing before it and a high one at the end are both unpaired.
    EXPECT_EQ(plat::Utf16ToUtf8(std::wstring{0xDC00, L'x', 0xD800}), "\xef\xbf\xbdx\xef\xbf\xbd");
}

}  // namespace

namespace {

TEST(WindowUtfTest, EightBitClipboardTextKeepsLatin1AndMarksTheRest) {
    const struct {
        std::wstring in;
        std::string out;
    } cases[] = {
        {L"", ""},
        {L"ab\r\ncd", "ab\r\ncd"},
        {std::wstring(1, wchar_t(0xE9)), "\xE9"},         // é stays one byte
        {std::wstring(1, wchar_t(0x20AC)), "?"},          // the euro sign has no byte
        {std::wstring(1, wchar_t(0xD83D)) + L"x", "?x"},  // a lone surrogate
        {std::wstring(1, wchar_t(0)) + L"z", std::string(1, '\0') + "z"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::Utf16ToLatin1(c.in), c.out);
}

}  // namespace
