#pragma once
// Text widths in the bitmap fonts and the fitting of a text into a width. Every width adds the
// font's letter spacing after each character, as the text objects place their glyphs.
#include <cstdint>
#include <string>

class enFont;
class enScreenText;

// Adds (spacing + advance) character by character. With limit > 0: how many whole characters
// fit in limit pixels (the text's length when all do). With limit <= 0: the whole width in
// pixels, truncated. A null font measures 0.
int32_t measureTextWidth(const std::wstring& text, const enFont* font, int32_t limit);
// The width of 8-bit text, each byte a glyph code 0..255.
int32_t measureTextWidthNarrow(const std::string& text, const enFont* font);
// The width in pixels of what a text object shows.
int32_t TextObjectWidth(const enScreenText* text);

// The text cut to fit maxWidth - 2 pixels and ended with "..." when it is wider; with "..." the
// result is never wider than maxWidth - 2. A width below that of "..." plus 2 gives the empty
// text; maxWidth <= 0 leaves the text whole. Texts of any length are handled.
void EllipsizeText(std::wstring& out, const wchar_t* text, int32_t maxWidth, const enFont* font);
std::wstring EllipsizeText(const std::wstring& text, int32_t maxWidth, const enFont* font);
