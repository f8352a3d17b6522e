// The credits text: lines split at CR LF (the byte after a CR is skipped whatever it is), the last
// line without a line end, the '@' split into role and name, and the fade of the band.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/credits/credit_text.h"

namespace {

std::vector<std::wstring> Parse(const std::string& text) {
    return ParseCreditsText(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

struct ParseCase {
    const char* what;
    std::string text;
    std::vector<std::wstring> lines;
};

TEST(CreditText, LinesOfTheFile) {
    const ParseCase cases[] = {
        {"empty file: one empty line", "", {L""}},
        {"no CR: one line", "only line", {L"only line"}},
        {"a bare LF is part of the line", "a\nb", {L"a\nb"}},
        {"three lines ending with CR LF: three, not four", "a\r\nb\r\nc\r\n", {L"a", L"b", L"c"}},
        {"text after the last CR LF is the last line", "a\r\nb", {L"a", L"b"}},
        {"blank lines stay", "a\r\n\r\n\r\nb\r\n", {L"a", L"", L"", L"b"}},
        {"the byte after a CR is skipped, LF or not", "ab\rXcd", {L"ab", L"cd"}},
        {"a CR as the very last byte", "a\r", {L"a"}},
        {"a lone CR LF: one empty line", "\r\n", {L""}},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(Parse(c.text), c.lines) << c.what;
}

TEST(CreditText, BytesWidenToTheSameValue) {
    const std::string text = "\xE9t\xE9\xFF\r\n";
    const std::vector<std::wstring> lines = Parse(text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::wstring{wchar_t(0xE9), L't', wchar_t(0xE9), wchar_t(0xFF)}));
}

struct SplitCase {
    const wchar_t* line;
    const wchar_t* shown;
    const wchar_t* role;
    bool centred;
};

TEST(CreditText, RoleAndNameSplit) {
    const SplitCase cases[] = {
        {L"Programming@Somebody", L"Programming  Somebody", L"Programming", false},
        {L"Role@Name@More", L"Role  Name@More", L"Role", false},
        {L"@Name", L"  Name", L"", false},
        {L"Role@", L"Role  ", L"Role", false},
        {L"Just a line", L"Just a line", L"", true},
        {L"", L"", L"", true},
    };
    for (const SplitCase& c : cases) {
        const XCreditLineText split = SplitCreditLine(c.line);
        EXPECT_EQ(split.shown, c.shown) << c.line;
        EXPECT_EQ(split.role, c.role) << c.line;
        EXPECT_EQ(split.centred, c.centred) << c.line;
    }
}

TEST(CreditText, FadeAtBothEndsOfTheBand) {
    // A 768-pixel screen: the band runs from 40 to 728 (688 pixels, half 344).
    const struct {
        int32_t y;
        int32_t alpha;
    } cases[] = {
        {728, 0},                           // at the bottom limit: transparent
        {727, 0},                           // 1 x 510 / 688
        {718, 7},                           // 10 x 510 / 688
        {385, 254},                         // distance 343, still fading in
        {384, 255},                         // the middle of the band
        {383, 255 - 1 * 510 / 688},         // fading out
        {40, 255 - 344 * 510 / 688},        // at the top: almost transparent
    };
    for (const auto& c : cases) EXPECT_EQ(CreditLineAlpha(c.y, 728), c.alpha) << c.y;
    EXPECT_LT(CreditLineAlpha(40, 728), 10);
}

TEST(CreditText, FadeInsideTheFrameOfALargeScreen) {
    // A 1024-pixel screen: the band keeps inside the 816-pixel frame, from 144 to 880 (736, half 368).
    const struct {
        int32_t y;
        int32_t alpha;
    } cases[] = {
        {880, 0},                      // the bottom limit
        {870, 10 * 510 / 736},         // fading in
        {512, 255},                    // the middle
        {144, 255 - 368 * 510 / 736},  // the top limit
    };
    for (const auto& c : cases) EXPECT_EQ(CreditLineAlpha(c.y, 144, 880), c.alpha) << c.y;
    EXPECT_EQ(CreditLineAlpha(384, 40, 728), CreditLineAlpha(384, 728));
}

}  // namespace
