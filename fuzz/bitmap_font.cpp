// The ".fnt" reader over hostile bytes: the text and binary forms parsed, then the glyph table
// filled for a texture size taken from the input, so that every accepted code and rectangle is
// written into the table.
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
    auto* font = new enFont();
    font->fill(file, side & 0xFFFF, side >> 16);
    volatile float width =
        font->textWidth(std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    (void)width;
    font->Release();
    return 0;
}
