/*
 * Both functions keep one running float sum and truncate it only at the end, so fractions of a
 * pixel from single glyphs add up first.
 */
#include "core/render/text_measure.h"

#include "core/render/bitmap_font.h"

int32_t measureTextWidth(const std::wstring& text, const enFont* font, int32_t limit) {
    const float spacing = font ? static_cast<float>(font->spacing) : 0.0f;
    float sum = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        if (font) sum += spacing + font->glyph(static_cast<int32_t>(text[i] & 0xFFFF)).width();
        // A sum equal to the limit still fits. With limit 20 and 8 per character, the third sum,
        // 24, passes it and 2 is returned.
        if (limit > 0 && sum > static_cast<float>(limit)) return static_cast<int32_t>(i);
    }
    if (limit > 0) return static_cast<int32_t>(text.size());
    return sum > 0.0f ? static_cast<int32_t>(sum) : 0;
}

int32_t measureTextWidthNarrow(const std::string& text, const enFont* font) {
    if (!font) return 0;
    const float spacing = static_cast<float>(font->spacing);
    float sum = 0.0f;
    for (char c : text) sum += spacing + font->glyph(static_cast<uint8_t>(c)).width();
    return sum > 0.0f ? static_cast<int32_t>(sum) : 0;
}
