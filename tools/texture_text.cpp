/*
 * Renders a single line of text with FreeType and blends it into a BGRA pixel buffer held by the
 * caller. The line is walked twice: once to add up the glyph advances, which fixes the starting
 * pen position, and once to render each glyph and blend its coverage pixel by pixel. FreeType is
 * started and shut down within each call, so no state survives between calls. Characters that fail
 * to load are skipped in both passes and do not make the call fail.
 */
#include "tools/texture_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace {

// Lays colour of alpha a (0..1) over the pixel (straight alpha, "over").
void Over(uint8_t* p, uint32_t argb, double a) {
    const double dstA = p[3] / 255.0;
    const double outA = a + dstA * (1.0 - a);
    // Both layers are fully transparent here; going on would divide by zero.
    if (outA <= 0.0) return;
    for (int i = 0; i < 3; ++i) {
        // Shifting from the low byte yields blue, green, red, the order of the pixel's bytes.
        // White at a = 0.5 over opaque black gives 127.5, stored as 128.
        const double src = (argb >> (8 * i)) & 0xFF;
        const double v = (src * a + p[i] * dstA * (1.0 - a)) / outA;
        p[i] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    }
    p[3] = static_cast<uint8_t>(std::lround(outA * 255.0));
}

}  // namespace

bool DrawTextureText(std::vector<uint8_t>& bgra, uint32_t width, uint32_t height, const std::string& fontFile,
                     int pixels, double centreX, double baseline, uint32_t argb, const std::string& text,
                     std::string* error) {
    // The clipping below tests only width and height, so the buffer must really hold that many
    // pixels.
    if (bgra.size() < static_cast<size_t>(width) * height * 4) {
        *error = "text on a canvas without pixels";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        *error = "FreeType not available";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixels) != 0) {
        // Closing the library also frees a face that opened but refused the size.
        FT_Done_FreeType(library);
        *error = "cannot open " + fontFile + " at " + std::to_string(pixels) + " pixels";
        return false;
    }
    // Advances are in 1/64 pixel, hence the shift by 6: a sum of 6400 is 100 pixels, and centreX
    // 128 puts the pen at 78.
    long advance = 0;
    for (unsigned char c : text)
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) advance += face->glyph->advance.x;
    const double alpha = ((argb >> 24) & 0xFF) / 255.0;
    int pen = static_cast<int>(std::lround(centreX - static_cast<double>(advance >> 6) / 2.0));
    const int base = static_cast<int>(std::lround(baseline));
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int x = pen + g->bitmap_left + static_cast<int>(col);
                // bitmap_top counts upwards from the baseline while y grows downwards, so it is
                // subtracted.
                const int y = base - g->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= static_cast<int>(width) || y >= static_cast<int>(height)) continue;
                // Rows are pitch bytes apart, which can exceed the glyph's width.
                const double a = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col] / 255.0;
                if (a > 0.0) Over(bgra.data() + (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4, argb, a * alpha);
            }
        }
        pen += static_cast<int>(g->advance.x >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}
