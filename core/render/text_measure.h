#pragma once
// Text widths in a bitmap font, as the text objects lay out their glyphs: every character adds
// the font's letter spacing and its advance. The interface toolkit lays out, wraps and shortens
// its texts with them; the scene's text objects measure with them too.
#include <cstdint>
#include <string>

class enFont;

// Adds (spacing + advance) character by character in single precision. With limit > 0: how many
// whole characters fit in limit pixels (the text's length when all do). With limit <= 0: the whole
// width in pixels, truncated; 0 when negative. A null font measures 0.
int32_t measureTextWidth(const std::wstring& text, const enFont* font, int32_t limit);
// The width of 8-bit text, each byte a glyph code 0..255; truncated, 0 when negative.
int32_t measureTextWidthNarrow(const std::string& text, const enFont* font);
