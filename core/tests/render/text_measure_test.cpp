// The width measures of the bitmap fonts: whole widths, characters that fit a limit, 8-bit text.
#include "core/render/text_measure.h"

#include <gtest/gtest.h>

#include "core/render/bitmap_font.h"

namespace {

// Every code 1..0x4FF advances `advance` pixels; the font adds `spacing` after each character.
enFont* AdvanceFont(int32_t advance, int32_t spacing) {
    enFontFile file;
    file.text = true;
    for (int32_t code = 1; code < 0x500; ++code) file.cells.push_back({code, advance, 12, 0, 0});
    auto* font = new enFont();
    font->fill(file, 256, 256);
    font->spacing = spacing;
    return font;
}

struct MeasureCase {
    const wchar_t* text;
    int32_t limit;
    int32_t expected;
    const char* why;
};

TEST(TextMeasure, WidthsAndFittingCountsAddTheSpacingAfterEveryCharacter) {
    enFont* font = AdvanceFont(10, 2);  // 12 pixels a character
    const MeasureCase cases[] = {
        {L"abc", 0, 36, "no limit: the width"},
        {L"abc", -7, 36, "a negative limit is no limit"},
        {L"abc", 11, 0, "below the first character"},
        {L"abc", 12, 1, "exactly one"},
        {L"abc", 35, 2, "two and a bit"},
        {L"abc", 36, 3, "all fit exactly"},
        {L"abc", 1000, 3, "all fit"},
        {L"", 0, 0, "empty"},
        {L"", 5, 0, "empty with a limit"},
        {L"\x1\xFFFF", 0, 14, "a code without a glyph adds only the spacing"},
    };
    for (const MeasureCase& c : cases) EXPECT_EQ(measureTextWidth(c.text, font, c.limit), c.expected) << c.why;
    EXPECT_EQ(measureTextWidthNarrow("ab", font), 24);
    EXPECT_EQ(measureTextWidthNarrow("\xFF", font), 12) << "bytes index glyphs 0..255";
    EXPECT_EQ(measureTextWidth(L"abc", nullptr, 0), 0);
    EXPECT_EQ(measureTextWidthNarrow("abc", nullptr), 0);
    font->spacing = -20;  // a width below 0 measures 0
    EXPECT_EQ(measureTextWidth(L"abc", font, 0), 0);
    EXPECT_EQ(measureTextWidthNarrow("abc", font), 0);
    font->Release();
}

}  // namespace
