/*
 * Turns a font file, text or binary, into a table of glyphs indexed by character code. Parsing
 * comes first and needs no texture: it yields the texture's name and the raw cells or records. The
 * font then loads that texture and fills its table, since pixel cells can become texture
 * coordinates only once the texture's size is known. Lookups outside the table give a shared empty
 * glyph, so measuring text needs no checks of its own.
 */
#include "core/render/bitmap_font.h"

#include <cstring>

#include "core/base/user_data/log.h"
#include "core/files/resource_kinds.h"
#include "core/files/resource_manager.h"
#include "core/gfx/textures/texture.h"

namespace {

const enGlyph kAbsentGlyph{};

// One line of the text form: [begin, end) without its line feed.
struct Line {
    const char* begin;
    const char* end;
};

// The last line needs no line feed, and a feed at the very end adds no empty line: "a\nb" and
// "a\nb\n" both give two lines. On false, out is untouched.
bool NextLine(const char*& cursor, const char* end, Line* out) {
    if (cursor >= end) return false;
    const char* feed = static_cast<const char*>(std::memchr(cursor, '\n', static_cast<size_t>(end - cursor)));
    out->begin = cursor;
    out->end = feed ? feed : end;
    cursor = feed ? feed + 1 : end;
    return true;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Up to max decimal numbers from the start of the line; reading stops at anything else. Values
// beyond 32 bits are held at the nearest limit.
int ReadNumbers(const Line& line, int32_t* values, int max) {
    const char* p = line.begin;
    int n = 0;
    while (n < max) {
        while (p < line.end && IsBlank(*p)) ++p;
        if (p >= line.end) break;
        bool negative = false;
        if (*p == '-' || *p == '+') {
            negative = *p == '-';
            ++p;
        }
        // A sign without a digit or any other character ends the reading, but the numbers before
        // it count: "65 10 x 3" gives two.
        if (p >= line.end || *p < '0' || *p > '9') break;
        int64_t value = 0;
        while (p < line.end && *p >= '0' && *p <= '9') {
            // Digits stop being added once the value reaches 2^32, so the 64-bit value cannot
            // overflow however long the number is. 99999999999 stops at 9999999999 and is then
            // held at 2147483647.
            if (value < (int64_t{1} << 32)) value = value * 10 + (*p - '0');
            ++p;
        }
        if (negative) value = -value;
        if (value > INT32_MAX) value = INT32_MAX;
        if (value < INT32_MIN) value = INT32_MIN;
        values[n++] = static_cast<int32_t>(value);
    }
    return n;
}

bool ParseTextFont(const char* text, size_t size, enFontFile* out) {
    const char* cursor = text;
    const char* end = text + size;
    Line line{};
    NextLine(cursor, end, &line);  // "uni0" and whatever follows it
    if (!NextLine(cursor, end, &line)) {
        LogError("Font: no texture name");
        return false;
    }
    // Trailing carriage returns and spaces are cut, so files with CR LF line ends name the same
    // texture. Leading spaces stay part of the name.
    const char* nameEnd = line.end;
    while (nameEnd > line.begin && (nameEnd[-1] == '\r' || nameEnd[-1] == ' ')) --nameEnd;
    out->textureName.assign(line.begin, nameEnd);
    if (out->textureName.empty() || out->textureName.find('\0') != std::string::npos) {
        LogError("Font: no texture name");
        return false;
    }
    bool heightRead = false;
    while (NextLine(cursor, end, &line)) {
        int32_t values[5];
        // Until the height is found only the first number of a line is read, so anything after the
        // height is ignored.
        const int n = ReadNumbers(line, values, heightRead ? 5 : 1);
        // A line that starts with other text also gives 0 and is skipped, before the height as
        // well. If no height ever comes, the default of 2 stays and the file is still accepted.
        if (n == 0) continue;  // an empty line
        if (!heightRead) {
            out->lineHeight = values[0];
            heightRead = true;
            continue;
        }
        if (n < 5) continue;
        // Codes beyond the table would index outside it.
        if (values[0] < 0 || values[0] >= kFontGlyphCount) continue;
        // The file order is code, width, height, x, y: "65 10 12 30 40" is a 10 by 12 cell at (30,
        // 40) for code 65.
        out->cells.push_back({values[0], values[1], values[2], values[3], values[4]});
    }
    return true;
}

// The caller must have checked that there are at least 4 bytes, or the selector copy and size - 4
// would go wrong.
void ParseBinaryFont(const uint8_t* data, size_t size, enFontFile* out) {
    int32_t selector = 0;
    std::memcpy(&selector, data, 4);
    out->selector = selector;
    // An incomplete record at the end is dropped: 100 bytes leave 96 after the selector, which is
    // two records and 8 ignored bytes. A file of just 4 bytes is a font without glyphs.
    const size_t count = (size - 4) / kBinaryFontRecordSize;
    out->records.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = data + 4 + i * kBinaryFontRecordSize;
        enFontFile::Record r{};
        std::memcpy(&r.code, record, 4);
        std::memcpy(r.glyph.v, record + 4, 40);
        if (r.code < 0 || r.code >= kFontGlyphCount) continue;
        out->records.push_back(r);
    }
}

}  // namespace

std::string BinaryFontTextureName(int32_t selector) {
    return "font" + std::to_string(selector) + ".dds";
}

// The output is reset first, so nothing from an earlier parse remains, even on failure. The binary
// form has no mark of its own, so any file of 4 bytes or more that does not start with "uni0" is
// accepted as one.
bool ParseFontFile(const uint8_t* data, size_t size, enFontFile* out) {
    *out = enFontFile{};
    if (!data || size < 4) {
        LogError("Font: file of %zu bytes is too short", size);
        return false;
    }
    if (std::memcmp(data, "uni0", 4) == 0) {
        out->text = true;
        return ParseTextFont(reinterpret_cast<const char*>(data), size, out);
    }
    ParseBinaryFont(data, size, out);
    return true;
}

enFont::enFont() = default;

enFont::~enFont() {
    if (texture) texture->Release();
}

// The reference points into the table and may become invalid when slot grows it.
const enGlyph& enFont::glyph(int32_t code) const {
    if (code < 0 || static_cast<size_t>(code) >= glyphs_.size()) return kAbsentGlyph;
    return glyphs_[static_cast<size_t>(code)];
}

// The code must not be negative, since the cast would make it a huge index; both parsers drop such
// codes. Growing can move the table, so a returned reference must not be kept across another call.
enGlyph& enFont::slot(int32_t code) {
    // The table reaches only as far as the highest code a file gave: a whole table of 65536
    // glyphs for every font was cleared at start-up for the few hundred a font has.
    if (static_cast<size_t>(code) >= glyphs_.size()) glyphs_.resize(static_cast<size_t>(code) + 1);
    return glyphs_[static_cast<size_t>(code)];
}

// Only glyph widths are added; spacing is not included, so a caller that uses it must add it per
// character.
float enFont::textWidth(const std::wstring& text) const {
    float width = 0.0f;
    for (wchar_t c : text) width += glyph(static_cast<int32_t>(c)).width();
    return width;
}

float enFont::textWidth(const std::string& text) const {
    float width = 0.0f;
    // Going through uint8_t maps bytes above 127 to codes 128..255; a signed char would become
    // negative and measure as absent.
    for (char c : text) width += glyph(static_cast<uint8_t>(c)).width();
    return width;
}

void enFont::fill(const enFontFile& file, uint32_t textureWidth, uint32_t textureHeight) {
    lineHeight = file.lineHeight;
    if (!file.text) {
        for (const enFontFile::Record& r : file.records) slot(r.code) = r.glyph;
        // The records are taken as they are, so the width may be anything a float holds.
        const float width = glyph(96).width();
        // The bounds are those of a 32-bit integer, as converting a float outside them is
        // undefined; a NaN fails both comparisons and gives 0. A width of 12.7 becomes 12, and a
        // font without code 96 gets height 0.
        lineHeight = width > -2147483648.0f && width < 2147483648.0f ? static_cast<int32_t>(width) : 0;
        return;
    }
    // A size of 0 is replaced by 1 to keep the divisions below from dividing by zero.
    const float w = textureWidth > 0 ? static_cast<float>(textureWidth) : 1.0f;
    const float h = textureHeight > 0 ? static_cast<float>(textureHeight) : 1.0f;
    // In file order, so a later line for a code replaces the earlier one (an empty one clears it).
    for (const enFontFile::Cell& cell : file.cells) {
        enGlyph& g = slot(cell.code);
        if (cell.width <= 0) {
            g = enGlyph{};
            continue;
        }
        const float left = static_cast<float>(cell.x) / w;
        // The sum is taken in 64 bits because the file may hold values near the 32-bit limit. In a
        // texture 256 wide, x 64 and width 32 give left 0.25 and right 0.375.
        const float right = static_cast<float>(static_cast<int64_t>(cell.x) + cell.width) / w;
        const float top = static_cast<float>(cell.y) / h;
        const float bottom = static_cast<float>(static_cast<int64_t>(cell.y) + cell.height) / h;
        g.v[0] = left;
        g.v[1] = top;
        g.v[2] = top;
        g.v[3] = right;
        g.v[4] = bottom;
        g.v[5] = left;
        g.v[6] = right;
        g.v[7] = bottom;
        g.v[8] = static_cast<float>(cell.width);
        g.v[9] = static_cast<float>(cell.height);
    }
}

namespace {

std::string TextureNameOf(const enFontFile& file) {
    return file.text ? file.textureName : BinaryFontTextureName(file.selector);
}

}  // namespace

// Runs the same parser and naming rule as enFont::read, so both agree on the texture, but loads
// nothing.
std::string FontTextureName(const uint8_t* data, size_t size) {
    enFontFile file;
    return ParseFontFile(data, size, &file) ? TextureNameOf(file) : std::string();
}

// The font changes only after both the parse and the texture load succeed; on failure it keeps its
// previous texture and glyphs.
int32_t enFont::read(enResourceManager& manager, const uint8_t* data, size_t size) {
    enFontFile file;
    if (!ParseFontFile(data, size, &file)) return -1;
    const std::string name = TextureNameOf(file);
    enTexture* loaded = nullptr;
    const int32_t result = manager.getResourceAs<enTexture>(name, &loaded, kFontTextureUsage, true);
    if (result < 0 || !loaded) {
        LogError("Font: texture %s not loaded", name.c_str());
        return result < 0 ? result : -1;
    }
    // The old texture is released after the new one is obtained, so if both are the same cached
    // object it keeps a reference throughout.
    if (texture) texture->Release();
    texture = loaded;
    fill(file, texture->desc.width, texture->desc.height);
    return 0;
}

void RegisterFontResources(enResourceManager& manager) {
    manager.registerKind(kResourceFont,
                         [](enResourceManager& m, const std::string& name, const uint8_t* data, size_t size,
                            int32_t, enResource*& out) -> int32_t {
                             auto* font = new enFont();  // released by the manager when reading fails
                             // Handed over before reading, so the manager can reach the font on
                             // the failing path too.
                             out = font;
                             SetResourceName(*font, name);
                             return font->read(m, data, size);
                         });
}
