// The ".fnt" reader over hostile bytes: the text and binary forms parsed, then the glyph table
// filled for a texture size taken from the input, so that every accepted code and rectangle is
// written into the table (and emptied again for the next input).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/render/bitmap_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enFontFile file;
    if (!ParseFontFile(data, size, &file)) return 0;
    for (const enFontFile::Cell& cell : file.cells) {
        if (cell.code < 0 || cell.code >= kFontGlyphCount) std::abort();
    }
    for (const enFontFile::Record& record : file.records) {
        if (record.code < 0 || record.code >= kFontGlyphCount) std::abort();
    }
    uint32_t side = 256;
    if (size >= 8) std::memcpy(&side, data + size - 4, 4);
    // One font for the whole run: its table of 65536 glyphs is 2.5 MB, which a new font per input
    // would clear and give back every time. What an input fills is emptied after it.
    static enFont* font = new enFont();
    font->fill(file, side & 0xFFFF, side >> 16);
    volatile float width =
        font->textWidth(std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    (void)width;
    enFontFile empty;
    empty.text = true;
    for (const enFontFile::Cell& cell : file.cells) empty.cells.push_back({cell.code, 0, 0, 0, 0});
    for (const enFontFile::Record& record : file.records) empty.cells.push_back({record.code, 0, 0, 0, 0});
    font->fill(empty, 1, 1);
    if (font->textWidth(std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64)) != 0.0f)
        std::abort();
    return 0;
}
