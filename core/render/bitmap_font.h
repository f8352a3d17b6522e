#pragma once
// enFont (".fnt"): for each 16-bit character code the texture coordinates of the glyph's corners
// in one font texture and the glyph's size in pixels, plus the font's line height. Text objects
// build their glyph quads from it; the window toolkit loads its interface fonts as resources.
//
// Text fonts start with "uni0": line 2 names the texture, then the line height, then one line per
// glyph: code, width, height, x, y (pixels in the texture, origin top-left). Any other start is
// the binary form: a 32-bit texture selector, then records of a 32-bit code and 10 floats.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/ref_counted.h"

class enResourceManager;
class enTexture;

constexpr int32_t kFontGlyphCount = 65536;
constexpr size_t kBinaryFontRecordSize = 44;
// The usage type a font's texture is loaded with.
constexpr int32_t kFontTextureUsage = 1;
// The texture a binary font names with its selector: "font%d.dds".
std::string BinaryFontTextureName(int32_t selector);

// The 10 values of a glyph: u left and v top of the top-left corner, v top and u right of the
// top-right corner, v bottom and u left of the bottom-left corner, u right and v bottom of the
// bottom-right corner, width and height in pixels. A width of 0 is an absent glyph.
struct enGlyph {
    float v[10] = {};
    float width() const { return v[8]; }
    float height() const { return v[9]; }
};
static_assert(sizeof(enGlyph) == 40);

// A font file's contents before the texture is known.
struct enFontFile {
    bool text = false;
    std::string textureName;  // text fonts
    int32_t selector = 0;     // binary fonts
    int32_t lineHeight = 2;
    // Text fonts: width, height, x, y per code (a later line for a code replaces the earlier).
    struct Cell {
        int32_t code, width, height, x, y;
    };
    std::vector<Cell> cells;
    // Binary fonts: the records as they are.
    struct Record {
        int32_t code;
        enGlyph glyph;
    };
    std::vector<Record> records;
};

// Reads the file; codes outside 0..65535 are skipped (a text line with fewer than five numbers
// too). False, with one log line, for a text font without a texture name.
bool ParseFontFile(const uint8_t* data, size_t size, enFontFile* out);

// The texture a font file names; empty (with the parser's log line) when the file is not a font.
std::string FontTextureName(const uint8_t* data, size_t size);

class enFont : public enResource {
public:
    enFont();
    ~enFont() override;

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }

    // The reader: 0, or the error of the texture load.
    int32_t read(enResourceManager& manager, const uint8_t* data, size_t size);
    // Fills the glyphs from a parsed file and a texture of the given top-level size (also used
    // by the font baker, which knows its texture without loading it).
    void fill(const enFontFile& file, uint32_t textureWidth, uint32_t textureHeight);

    // An absent glyph for codes outside the table.
    const enGlyph& glyph(int32_t code) const;
    // The sum of the glyph widths of the text (absent glyphs count 0).
    float textWidth(const std::wstring& text) const;
    float textWidth(const std::string& text) const;

    enTexture* texture = nullptr;
    int32_t lineHeight = 2;
    // Pixels added after every character (the interface's smallest font is set to 1).
    int32_t spacing = 0;

private:
    // The glyph of a code of 0..kFontGlyphCount - 1, the table grown to hold it.
    enGlyph& slot(int32_t code);

    std::vector<enGlyph> glyphs_;
};

// Registers ".fnt" files with the resource manager (kind 7).
void RegisterFontResources(enResourceManager& manager);
