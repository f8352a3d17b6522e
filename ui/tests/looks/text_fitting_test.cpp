/*
 * Checks how texts are measured, cut with dots and given their font heights. Fixed-width fonts
 * make each expected number simple arithmetic: characters times glyph width plus letter spacing.
 * The same measuring function answers in two units, pixels without a limit and a character count
 * with one, and the ellipsis cases use its pixel answer to check their results. Fonts made for a
 * test are released at the end of its scope.
 */
#include "ui/looks/text_fitting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/render/screen_text.h"
#include "ui/looks/ui_fonts.h"
#include "ui/tests/toolkit_test_support.h"

namespace {

using uitest::FixedFont;

struct FontHolder {
    // Takes over the caller's reference without adding one. The font must not be null, because the
    // destructor calls Release on it unconditionally.
    explicit FontHolder(enFont* f) : font(f) {}
    ~FontHolder() { font->Release(); }
    enFont* font;
};

TEST(TextFitting, MeasureCountsWholeCharactersAndAddsTheSpacing) {
    FontHolder ten(FixedFont(10, 12, 2));  // 12 pixels a character with its spacing
    const std::wstring text = L"abc";
    EXPECT_EQ(measureTextWidth(text, ten.font, 0), 36) << "no limit: the width";
    EXPECT_EQ(measureTextWidth(text, ten.font, -5), 36);
    EXPECT_EQ(measureTextWidth(text, ten.font, 11), 0) << "below the first character";
    EXPECT_EQ(measureTextWidth(text, ten.font, 12), 1) << "exactly one";
    // Only whole characters count: 35 / 12 gives 2, and one more pixel makes it 3.
    EXPECT_EQ(measureTextWidth(text, ten.font, 35), 2);
    EXPECT_EQ(measureTextWidth(text, ten.font, 36), 3) << "all fit";
    EXPECT_EQ(measureTextWidth(text, ten.font, 1000), 3);
    EXPECT_EQ(measureTextWidth(text, nullptr, 0), 0) << "no font";
    EXPECT_EQ(measureTextWidthNarrow("ab", ten.font), 24);
}

TEST(TextFitting, EllipsizeCutsToFitWithThreeDots) {
    // 7 pixels a character: "..." is 21 wide.
    FontHolder seven(FixedFont(7));
    const struct {
        const char* name;
        const wchar_t* text;
        int32_t maxWidth;
        const wchar_t* expected;
    } cases[] = {
        {"null text", nullptr, 100, L""},
        {"empty text stays empty", L"", 100, L""},
        {"empty text in no room", L"", 1, L""},
        {"no limit", L"abcdefghij", 0, L"abcdefghij"},
        {"negative limit", L"abcdefghij", -3, L"abcdefghij"},
        {"fits in max - 2", L"abcdefghij", 72, L"abcdefghij"},
        {"one pixel short of fitting", L"abcdefghij", 71, L"abcdef..."},
        {"cut: (40 - 21 - 2) / 7 = 2 characters", L"abcdefghij", 40, L"ab..."},
        {"room for one character", L"abcdefghij", 30, L"a..."},
        {"room for the dots only", L"abcdefghij", 29, L""},
        {"less than the dots and 2", L"abcdefghij", 22, L""},
        {"a width of 1 fits nothing", L"abc", 1, L""},
        {"a width of 2 fits nothing", L"abc", 2, L""},
    };
    for (const auto& c : cases) {
        // Starts non-empty so that a call which leaves the output untouched fails, also for the
        // null and empty texts.
        std::wstring out = L"garbage";
        EllipsizeText(out, c.text, c.maxWidth, seven.font);
        EXPECT_EQ(out, c.expected) << c.name;
        // Only a shortened text is measured again. At 71 the limit is 69, the full 70 pixels do
        // not fit, and "abcdef..." takes 63.
        if (c.maxWidth > 2 && out != (c.text ? c.text : L"")) {
            EXPECT_LE(measureTextWidth(out, seven.font, 0), c.maxWidth - 2) << c.name;
        }
    }
}

TEST(TextFitting, EllipsizeHandlesTextsOfAnyLength) {
    FontHolder one(FixedFont(1));
    const std::wstring longText(20000, L'x');
    EXPECT_EQ(EllipsizeText(longText, 0, one.font), longText) << "nothing is cut without a limit";
    const std::wstring cut = EllipsizeText(longText, 10000, one.font);
    // The dots take 3 pixels and the margin 2, so 10000 - 3 - 2 characters remain.
    EXPECT_EQ(cut.size(), 9995u + 3u) << "far beyond any fixed buffer";
    EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
}

TEST(TextFitting, LetterSpacingCountsInTextObjectWidths) {
    FontHolder spaced(FixedFont(6, 12, 1));
    auto* text = CreateTextSprite(L"abcd", spaced.font);
    // The spacing after the last glyph counts too: 4 x (6 + 1) = 28, not 27.
    EXPECT_EQ(TextObjectWidth(text), 28);
    EXPECT_FLOAT_EQ(text->width(), 28.0f) << "the text object places its glyphs the same way";
    text->Release();
}

TEST(TextFitting, FontHeightsAnswerByIdentity) {
    uitest::FixedUIFonts fonts;
    EXPECT_EQ(GetUIFontHeight(gUIFonts[kSystemFont10]), 6);
    EXPECT_EQ(GetUIFontHeight(gUIFonts[kSystemFont13]), 9);
    EXPECT_EQ(GetUIFontHeight(gUIFonts[kMenuFont]), 11);
    EXPECT_EQ(GetUIFontHeight(gUIFonts[kSystemFont24]), 21);
    // A font with ordinary metrics still answers 0, so the height is found by which font it is,
    // not by its measurements.
    FontHolder stranger(FixedFont(7));
    EXPECT_EQ(GetUIFontHeight(stranger.font), 0) << "a font the toolkit did not load";
    EXPECT_EQ(GetUIFontHeight(nullptr), 0);
}

}  // namespace
