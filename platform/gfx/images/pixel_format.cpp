/*
 * Answers size questions about pixel formats and converts levels of pixels through one working
 * form, B, G, R, A bytes. A conversion first asks IsConvertibleFormat, then goes pixel by pixel
 * through DecodePixel or EncodePixel, or block by block through DecodeDxtBlock or EncodeDxtBlock
 * for the DXT formats. Channel widths are changed by Expand and Reduce alone, and the block
 * encoder decodes its own end colours so that it picks indices against the palette a reader will
 * see. The two scaling functions work on the B, G, R, A form only, so other formats are converted
 * before and after. Nothing is kept between calls.
 */
#include "platform/gfx/images/pixel_format.h"
#include "platform/sys/byte_order.h"

#include <algorithm>
#include <cstring>

namespace plat::gfx {

bool IsCompressedFormat(Format format) {
    return format == kFmtDxt1 || format == kFmtDxt2 || format == kFmtDxt3 || format == kFmtDxt4 ||
           format == kFmtDxt5;
}

bool IsDepthFormat(Format format) {
    switch (format) {
        case kFmtD16Lockable:
        case kFmtD32:
        case kFmtD15S1:
        case kFmtD24S8:
        case kFmtD24X8:
        case kFmtD24X4S4:
        case kFmtD16:
            return true;
        default:
            return false;
    }
}

// The sizes include padding bits, so X8R8G8B8 counts 32. Callers divide by 8 to step through
// pixels, which works because each non-zero result is a whole number of bytes.
uint32_t FormatBits(Format format) {
    switch (format) {
        case kFmtA8R8G8B8:
        case kFmtX8R8G8B8:
        case kFmtA2B10G10R10:
        case kFmtG16R16:
        case kFmtX8L8V8U8:
        case kFmtQ8W8V8U8:
        case kFmtV16U16:
        case kFmtW11V11U10:
        case kFmtA2W10V10U10:
        case kFmtD32:
        case kFmtD24S8:
        case kFmtD24X8:
        case kFmtD24X4S4:
        case kFmtIndex32:
            return 32;
        case kFmtR8G8B8:
            return 24;
        case kFmtR5G6B5:
        case kFmtX1R5G5B5:
        case kFmtA1R5G5B5:
        case kFmtA4R4G4B4:
        case kFmtX4R4G4B4:
        case kFmtA8R3G3B2:
        case kFmtA8P8:
        case kFmtA8L8:
        case kFmtV8U8:
        case kFmtL6V5U5:
        case kFmtD16Lockable:
        case kFmtD15S1:
        case kFmtD16:
        case kFmtIndex16:
        case kFmtUyvy:
        case kFmtYuy2:
            return 16;
        case kFmtR3G3B2:
        case kFmtA8:
        case kFmtP8:
        case kFmtL8:
        case kFmtA4L4:
            return 8;
        default:
            return 0;
    }
}

uint32_t BlockBytes(Format format) {
    if (format == kFmtDxt1) return 8;
    return IsCompressedFormat(format) ? 16 : 0;
}

// The uncompressed formats listed here have to match the cases of DecodePixel and EncodePixel. A
// format added only here would decode as opaque black, and encoding it would leave the target
// bytes unwritten.
bool IsConvertibleFormat(Format format) {
    switch (format) {
        case kFmtA8R8G8B8:
        case kFmtX8R8G8B8:
        case kFmtR8G8B8:
        case kFmtR5G6B5:
        case kFmtX1R5G5B5:
        case kFmtA1R5G5B5:
        case kFmtA4R4G4B4:
        case kFmtX4R4G4B4:
        case kFmtR3G3B2:
        case kFmtA8R3G3B2:
        case kFmtA8:
        case kFmtL8:
        case kFmtA8L8:
        case kFmtA4L4:
        case kFmtA2B10G10R10:
        case kFmtV8U8:
            return true;
        default:
            return IsCompressedFormat(format);
    }
}

bool FormatHasAlpha(Format format) {
    switch (format) {
        case kFmtA8R8G8B8:
        case kFmtA1R5G5B5:
        case kFmtA4R4G4B4:
        case kFmtA8R3G3B2:
        case kFmtA8:
        case kFmtA8L8:
        case kFmtA4L4:
        case kFmtA2B10G10R10:
        case kFmtA8P8:
            return true;
        default:
            return IsCompressedFormat(format);
    }
}

// Compressed widths round up to whole blocks of 4 texels, and at least one block is counted: a
// DXT1 row 5 texels wide takes 2 blocks, 16 bytes, and the 2 x 2 and 1 x 1 levels at the end of a
// mip chain still take a full block.
uint32_t RowPitch(Format format, uint32_t width) {
    if (IsCompressedFormat(format)) return std::max(1u, (width + 3) / 4) * BlockBytes(format);
    return width * (FormatBits(format) / 8);
}

uint32_t LevelRows(Format format, uint32_t height) {
    return IsCompressedFormat(format) ? std::max(1u, (height + 3) / 4) : height;
}

// One factor is widened first so that the product is formed in 64 bits.
uint64_t LevelBytes(Format format, uint32_t width, uint32_t height) {
    return static_cast<uint64_t>(RowPitch(format, width)) * LevelRows(format, height);
}

// The longer side decides, since the shorter one stays at 1 once it gets there: 256 x 64 gives 9
// levels. A size of 0 gives 1.
uint32_t FullMipCount(uint32_t width, uint32_t height) {
    uint32_t size = std::max(width, height);
    uint32_t levels = 1;
    while (size > 1) {
        size >>= 1;
        ++levels;
    }
    return levels;
}

namespace {

// Widens a channel to 8 bits so that 0 stays 0 and the largest value becomes 255. For 3, 5 and 6
// bits the high bits are repeated in the low ones: 5-bit 16 becomes 128 | 4 = 132, and 31 becomes
// 248 | 7 = 255. Factors 85 and 17 do the same for 2 and 4 bits, while 10 bits lose their lowest
// two. The value must already be masked to its width.
inline uint8_t Expand(uint32_t value, uint32_t bits) {
    switch (bits) {
        case 1:
            return value ? 255 : 0;
        case 2:
            return static_cast<uint8_t>(value * 85);
        case 3:
            return static_cast<uint8_t>((value << 5) | (value << 2) | (value >> 1));
        case 4:
            return static_cast<uint8_t>(value * 17);
        case 5:
            return static_cast<uint8_t>((value << 3) | (value >> 2));
        case 6:
            return static_cast<uint8_t>((value << 2) | (value >> 4));
        case 10:
            return static_cast<uint8_t>(value >> 2);
        default:
            return static_cast<uint8_t>(value);
    }
}

inline uint32_t Reduce(uint8_t value, uint32_t bits) {
    // Rounded to the nearest level.
    const uint32_t max = (1u << bits) - 1;
    // Adding 127, half of 255, before the division does the rounding: 128 to 5 bits is (3968 +
    // 127) / 255 = 16, which Expand turns into 132.
    return (static_cast<uint32_t>(value) * max + 127) / 255;
}


// Reads one pixel at s and writes four bytes at d. Channels a format lacks keep the starting
// values, so A8 gives black with its alpha, and formats without alpha come out opaque.
void DecodePixel(Format format, const uint8_t* s, uint8_t* d) {
    uint8_t b = 0, g = 0, r = 0, a = 255;
    switch (format) {
        case kFmtA8R8G8B8:
            b = s[0], g = s[1], r = s[2], a = s[3];
            break;
        case kFmtX8R8G8B8:
            b = s[0], g = s[1], r = s[2];
            break;
        case kFmtR8G8B8:
            b = s[0], g = s[1], r = s[2];
            break;
        case kFmtR5G6B5: {
            const uint32_t v = plat::LoadLe16(s);
            r = Expand(v >> 11, 5), g = Expand((v >> 5) & 63, 6), b = Expand(v & 31, 5);
            break;
        }
        case kFmtX1R5G5B5:
        case kFmtA1R5G5B5: {
            const uint32_t v = plat::LoadLe16(s);
            r = Expand((v >> 10) & 31, 5), g = Expand((v >> 5) & 31, 5), b = Expand(v & 31, 5);
            // The 16-bit X formats share a case with their A twins; the unused top bits are
            // ignored and alpha stays 255.
            if (format == kFmtA1R5G5B5) a = (v & 0x8000) ? 255 : 0;
            break;
        }
        case kFmtA4R4G4B4:
        case kFmtX4R4G4B4: {
            const uint32_t v = plat::LoadLe16(s);
            r = Expand((v >> 8) & 15, 4), g = Expand((v >> 4) & 15, 4), b = Expand(v & 15, 4);
            if (format == kFmtA4R4G4B4) a = Expand(v >> 12, 4);
            break;
        }
        case kFmtR3G3B2:
            r = Expand(s[0] >> 5, 3), g = Expand((s[0] >> 2) & 7, 3), b = Expand(s[0] & 3, 2);
            break;
        case kFmtA8R3G3B2:
            r = Expand(s[0] >> 5, 3), g = Expand((s[0] >> 2) & 7, 3), b = Expand(s[0] & 3, 2), a = s[1];
            break;
        case kFmtA8:
            a = s[0];
            break;
        case kFmtL8:
            b = g = r = s[0];
            break;
        case kFmtA8L8:
            b = g = r = s[0], a = s[1];
            break;
        case kFmtA4L4:
            b = g = r = Expand(s[0] & 15, 4), a = Expand(s[0] >> 4, 4);
            break;
        case kFmtA2B10G10R10: {
            const uint32_t v = plat::LoadLe32(s);
            // Red sits in the lowest ten bits here, the reverse of A8R8G8B8, where blue comes
            // first.
            r = Expand(v & 1023, 10), g = Expand((v >> 10) & 1023, 10), b = Expand((v >> 20) & 1023, 10);
            a = Expand(v >> 30, 2);
            break;
        }
        case kFmtV8U8:
            // Signed offsets shown around mid-grey.
            r = static_cast<uint8_t>(s[0] ^ 0x80), g = static_cast<uint8_t>(s[1] ^ 0x80), b = 255;
            break;
        default:
            break;
    }
    d[0] = b, d[1] = g, d[2] = r, d[3] = a;
}

// The inverse of DecodePixel for the same formats. Unused X bits are written as ones, so the pixel
// also reads as opaque when taken as the matching A format.
void EncodePixel(Format format, const uint8_t* s, uint8_t* d) {
    const uint8_t b = s[0], g = s[1], r = s[2], a = s[3];
    switch (format) {
        case kFmtA8R8G8B8:
            d[0] = b, d[1] = g, d[2] = r, d[3] = a;
            break;
        case kFmtX8R8G8B8:
            d[0] = b, d[1] = g, d[2] = r, d[3] = 255;
            break;
        case kFmtR8G8B8:
            d[0] = b, d[1] = g, d[2] = r;
            break;
        case kFmtR5G6B5:
            plat::StoreLe16(d, (Reduce(r, 5) << 11) | (Reduce(g, 6) << 5) | Reduce(b, 5));
            break;
        case kFmtX1R5G5B5:
            plat::StoreLe16(d, 0x8000 | (Reduce(r, 5) << 10) | (Reduce(g, 5) << 5) | Reduce(b, 5));
            break;
        case kFmtA1R5G5B5:
            // One bit of alpha is cut at 128, the same limit the DXT1 encoder uses for transparent
            // texels.
            plat::StoreLe16(d, (a >= 128 ? 0x8000 : 0) | (Reduce(r, 5) << 10) | (Reduce(g, 5) << 5) | Reduce(b, 5));
            break;
        case kFmtA4R4G4B4:
            plat::StoreLe16(d, (Reduce(a, 4) << 12) | (Reduce(r, 4) << 8) | (Reduce(g, 4) << 4) | Reduce(b, 4));
            break;
        case kFmtX4R4G4B4:
            plat::StoreLe16(d, 0xF000 | (Reduce(r, 4) << 8) | (Reduce(g, 4) << 4) | Reduce(b, 4));
            break;
        case kFmtR3G3B2:
            d[0] = static_cast<uint8_t>((Reduce(r, 3) << 5) | (Reduce(g, 3) << 2) | Reduce(b, 2));
            break;
        case kFmtA8R3G3B2:
            d[0] = static_cast<uint8_t>((Reduce(r, 3) << 5) | (Reduce(g, 3) << 2) | Reduce(b, 2));
            d[1] = a;
            break;
        case kFmtA8:
            d[0] = a;
            break;
        case kFmtL8:
            // The weights add up to 256, so the shift by 8 divides by their sum and 128 rounds:
            // white gives (65280 + 128) >> 8 = 255, and grey values come back unchanged.
            d[0] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29 + 128) >> 8);
            break;
        case kFmtA8L8:
            d[0] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29 + 128) >> 8);
            d[1] = a;
            break;
        case kFmtA4L4:
            d[0] =
                static_cast<uint8_t>((Reduce(a, 4) << 4) |
                                     Reduce(static_cast<uint8_t>((r * 77 + g * 150 + b * 29 + 128) >> 8), 4));
            break;
        case kFmtA2B10G10R10:
            plat::StoreLe32(d, Reduce(r, 10) | (Reduce(g, 10) << 10) | (Reduce(b, 10) << 20) | (Reduce(a, 2) << 30));
            break;
        case kFmtV8U8:
            // Flipping the top bit undoes the shift made in DecodePixel: stored 0 is shown as 128
            // and returns to 0. Blue and alpha are dropped.
            d[0] = static_cast<uint8_t>(r ^ 0x80);
            d[1] = static_cast<uint8_t>(g ^ 0x80);
            break;
        default:
            break;
    }
}

struct Rgb {
    int r, g, b;
};

Rgb From565(uint32_t v) {
    return {Expand(v >> 11, 5), Expand((v >> 5) & 63, 6), Expand(v & 31, 5)};
}

// Each channel must lie in 0..255, because the casts to a byte would wrap anything else.
uint32_t To565(int r, int g, int b) {
    return (Reduce(static_cast<uint8_t>(r), 5) << 11) | (Reduce(static_cast<uint8_t>(g), 6) << 5) |
           Reduce(static_cast<uint8_t>(b), 5);
}

// Expands the 8-byte colour part of a block: two 565 end colours, then 32 bits of indices into a
// four-entry palette. allowTransparent is true for DXT1 only, where the order of the ends selects
// the mode; the other DXT formats have four colours whatever the order.
void DecodeColorBlock(const uint8_t* block, bool allowTransparent, uint8_t out[64]) {
    const uint32_t c0 = plat::LoadLe16(block), c1 = plat::LoadLe16(block + 2);
    const Rgb a = From565(c0), b = From565(c1);
    uint8_t palette[4][4];
    auto set = [&](int i, int r, int g, int bl, int al) {
        palette[i][0] = static_cast<uint8_t>(bl), palette[i][1] = static_cast<uint8_t>(g);
        palette[i][2] = static_cast<uint8_t>(r), palette[i][3] = static_cast<uint8_t>(al);
    };
    set(0, a.r, a.g, a.b, 255);
    set(1, b.r, b.g, b.b, 255);
    // With ends white and black, c0 > c1 gives greys 170 and 85 as entries 2 and 3. Swapped in
    // DXT1, entry 2 is the middle, 127, and entry 3 is transparent black.
    if (c0 > c1 || !allowTransparent) {
        set(2, (2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3, 255);
        set(3, (a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3, 255);
    } else {
        set(2, (a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 255);
        set(3, 0, 0, 0, 0);
    }
    const uint32_t bits = plat::LoadLe32(block + 4);
    // Texel 0 uses the lowest two bits, and the others follow row by row.
    for (int i = 0; i < 16; ++i) std::memcpy(out + i * 4, palette[(bits >> (2 * i)) & 3], 4);
}

// Writes the 8-byte colour part that DecodeColorBlock reads. transparentMode must be set for DXT1
// blocks only, as entry 3 means transparent nowhere else.
void EncodeColorBlock(const uint8_t texels[64], bool transparentMode, uint8_t* block) {
    // The two ends are the extremes of the texels along the box's diagonal; every texel takes the
    // nearest palette entry.
    int minC[3] = {255, 255, 255}, maxC[3] = {0, 0, 0};
    bool any = false;
    for (int i = 0; i < 16; ++i) {
        // Transparent texels are left out of the box, since their colour is not shown and would
        // only pull the ends away from the visible ones.
        if (transparentMode && texels[i * 4 + 3] < 128) continue;
        any = true;
        for (int c = 0; c < 3; ++c) {
            // c counts red, green, blue while the texels are stored B, G, R, A, hence the index 2
            // - c.
            minC[c] = std::min<int>(minC[c], texels[i * 4 + 2 - c]);
            maxC[c] = std::max<int>(maxC[c], texels[i * 4 + 2 - c]);
        }
    }
    if (!any) {
        // All transparent: three-colour mode with every index 3.
        plat::StoreLe16(block, 0);
        plat::StoreLe16(block + 2, 0);
        plat::StoreLe32(block + 4, 0xFFFFFFFFu);
        return;
    }
    uint32_t hi = To565(maxC[0], maxC[1], maxC[2]);
    uint32_t lo = To565(minC[0], minC[1], minC[2]);
    if (transparentMode) {
        if (hi > lo) std::swap(hi, lo);  // c0 <= c1 selects three colours and transparent
    } else {
        if (hi < lo) std::swap(hi, lo);
        if (hi == lo) {
            // Equal ends would select the three-colour mode; index 0 alone gives the colour.
            plat::StoreLe16(block, hi);
            plat::StoreLe16(block + 2, lo);
            plat::StoreLe32(block + 4, 0);
            return;
        }
    }
    plat::StoreLe16(block, hi);
    plat::StoreLe16(block + 2, lo);
    // Indices 0, 1, 2, 3 on the first four texels: decoded, they are the block's palette.
    plat::StoreLe32(block + 4, 0xE4u);
    uint8_t palette[64];
    // Choosing against the decoded palette takes in the rounding to 565 and the truncated blends.
    // Passing true suits both modes, because the order of the ends written above already selects
    // the right one.
    DecodeColorBlock(block, true, palette);
    uint32_t bits = 0;
    // In transparent mode entry 3 is transparent black, so opaque texels may choose from the first
    // three entries only.
    const int entries = transparentMode ? 3 : 4;
    for (int i = 0; i < 16; ++i) {
        uint32_t index = 0;
        if (transparentMode && texels[i * 4 + 3] < 128) {
            index = 3;
        } else {
            int best = 1 << 30;
            for (int p = 0; p < entries; ++p) {
                int dist = 0;
                for (int c = 0; c < 3; ++c) {
                    const int d = static_cast<int>(texels[i * 4 + c]) - palette[p * 4 + c];
                    dist += d * d;
                }
                // The strict comparison keeps the lowest index on a tie. The largest distance, 3 *
                // 255 * 255 = 195075, is far below the starting value, so an entry is always
                // chosen.
                if (dist < best) best = dist, index = static_cast<uint32_t>(p);
            }
        }
        bits |= index << (2 * i);
    }
    plat::StoreLe32(block + 4, bits);
}

// Expands the 8-byte alpha part used by DXT4 and DXT5: two end values, then sixteen 3-bit indices.
void DecodeAlpha5(const uint8_t* block, uint8_t alpha[16]) {
    const int a0 = block[0], a1 = block[1];
    int palette[8] = {a0, a1};
    // The order of the ends selects the mode. With 200 and 100 there are six steps between them,
    // the first (6 * 200 + 100) / 7 = 185. Otherwise there are four steps, and the last two
    // entries are fixed at 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i) palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i < 5; ++i) palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    uint64_t bits = 0;
    // The 48 index bits are gathered lowest byte first, because a 3-bit index can straddle two
    // bytes: texel 2 takes bits 6 to 8.
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) alpha[i] = static_cast<uint8_t>(palette[(bits >> (3 * i)) & 7]);
}

// Uses the largest and smallest alpha as ends, larger first, so a block with differing alphas is
// read in the eight-value mode and both extremes are kept exactly.
void EncodeAlpha5(const uint8_t texels[64], uint8_t* block) {
    int lo = 255, hi = 0;
    for (int i = 0; i < 16; ++i)
        lo = std::min<int>(lo, texels[i * 4 + 3]), hi = std::max<int>(hi, texels[i * 4 + 3]);
    block[0] = static_cast<uint8_t>(hi);
    block[1] = static_cast<uint8_t>(lo);
    int values[8] = {hi, lo};
    // values has to repeat the formula of DecodeAlpha5, or the chosen indices would stand for
    // other alphas. With equal ends each entry is the same and the strict comparison below settles
    // on index 0, which decodes to that alpha in either mode.
    if (hi > lo) {
        for (int i = 1; i < 7; ++i) values[i + 1] = ((7 - i) * hi + i * lo) / 7;
    } else {
        for (int i = 2; i < 8; ++i) values[i] = hi;  // one level only
    }
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        const int a = texels[i * 4 + 3];
        int best = 1 << 30, index = 0;
        for (int p = 0; p < 8; ++p) {
            const int d = std::abs(a - values[p]);
            if (d < best) best = d, index = p;
        }
        bits |= static_cast<uint64_t>(index) << (3 * i);
    }
    for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

// A DXT1 block is 8 bytes of colour alone; the others hold 8 bytes of alpha followed by 8 of
// colour. DXT2 is read as DXT3 and DXT4 as DXT5, with the colours left as stored.
void DecodeDxtBlock(Format format, const uint8_t* block, uint8_t out[64]) {
    if (format == kFmtDxt1) {
        DecodeColorBlock(block, true, out);
        return;
    }
    // Colour goes first because it fills out with alpha 255, which the code below then overwrites.
    DecodeColorBlock(block + 8, false, out);
    if (format == kFmtDxt2 || format == kFmtDxt3) {
        for (int i = 0; i < 16; ++i) {
            // Two texels share a byte, the even one in the low four bits: texel 5 is the high half
            // of byte 2.
            const uint32_t nibble = (block[i / 2] >> ((i & 1) * 4)) & 15;
            out[i * 4 + 3] = Expand(nibble, 4);
        }
    } else {
        uint8_t alpha[16];
        DecodeAlpha5(block, alpha);
        for (int i = 0; i < 16; ++i) out[i * 4 + 3] = alpha[i];
    }
}

void EncodeDxtBlock(Format format, const uint8_t texels[64], uint8_t* block) {
    if (format == kFmtDxt1) {
        bool transparent = false;
        // A single texel below 128 puts the whole block into transparent mode, which leaves its
        // opaque texels three colours instead of four.
        for (int i = 0; i < 16; ++i) transparent = transparent || texels[i * 4 + 3] < 128;
        EncodeColorBlock(texels, transparent, block);
        return;
    }
    EncodeColorBlock(texels, false, block + 8);
    if (format == kFmtDxt2 || format == kFmtDxt3) {
        // The nibbles are merged with |=, so the alpha half has to start at zero.
        std::memset(block, 0, 8);
        for (int i = 0; i < 16; ++i)
            block[i / 2] |= static_cast<uint8_t>(Reduce(texels[i * 4 + 3], 4) << ((i & 1) * 4));
    } else {
        EncodeAlpha5(texels, block);
    }
}

// dst must hold width * height * 4 bytes and is written without row padding. For compressed
// formats srcPitch is the distance between rows of blocks, not of texels.
bool ConvertToBgra(Format format, const uint8_t* src, uint32_t srcPitch, uint32_t width, uint32_t height,
                   uint8_t* dst) {
    if (!IsConvertibleFormat(format)) return false;
    if (IsCompressedFormat(format)) {
        uint8_t texels[64];
        for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
            for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
                DecodeDxtBlock(format, src + by * srcPitch + bx * BlockBytes(format), texels);
                // Blocks at the right and bottom edge may reach past the level, and those texels
                // are dropped: at width 5 the second block of a row supplies one column.
                for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y) {
                    for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x) {
                        std::memcpy(dst + ((by * 4 + y) * width + bx * 4 + x) * 4, texels + (y * 4 + x) * 4,
                                    4);
                    }
                }
            }
        }
        return true;
    }
    const uint32_t bpp = FormatBits(format) / 8;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* s = src + static_cast<size_t>(y) * srcPitch;
        uint8_t* d = dst + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) DecodePixel(format, s + x * bpp, d + x * 4);
    }
    return true;
}

bool ConvertFromBgra(Format format, const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst,
                     uint32_t dstPitch) {
    if (!IsConvertibleFormat(format)) return false;
    if (IsCompressedFormat(format)) {
        uint8_t texels[64];
        for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
            for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
                // Texels beyond the edge repeat the last row and column.
                for (uint32_t y = 0; y < 4; ++y) {
                    for (uint32_t x = 0; x < 4; ++x) {
                        // At width 5 the second block takes columns 4, 4, 4, 4. Repeating real
                        // texels brings no foreign colour into the block's ends. A width or height
                        // of 0 never gets here, so the subtraction does not wrap.
                        const uint32_t sx = std::min(bx * 4 + x, width - 1),
                                       sy = std::min(by * 4 + y, height - 1);
                        std::memcpy(texels + (y * 4 + x) * 4,
                                    src + (static_cast<size_t>(sy) * width + sx) * 4, 4);
                    }
                }
                EncodeDxtBlock(format, texels, dst + by * dstPitch + bx * BlockBytes(format));
            }
        }
        return true;
    }
    // Only width * bpp bytes of each target row are written; padding up to dstPitch stays as it
    // was.
    const uint32_t bpp = FormatBits(format) / 8;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* s = src + static_cast<size_t>(y) * width * 4;
        uint8_t* d = dst + static_cast<size_t>(y) * dstPitch;
        for (uint32_t x = 0; x < width; ++x) EncodePixel(format, s + x * 4, d + x * bpp);
    }
    return true;
}

// Both sides must be at least 1. Target pixel x averages source columns 2x and 2x + 1, so 5
// columns give 2 pixels made from columns 0 to 3.
std::vector<uint8_t> HalveBgra(const uint8_t* src, uint32_t width, uint32_t height) {
    const uint32_t w = std::max(1u, width / 2), h = std::max(1u, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y) {
        // The clamp matters for a side of 1, where both samples fall on the same row or column: a
        // 4 x 1 level still shrinks to 2 x 1.
        const uint32_t y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                const uint32_t sum = src[(static_cast<size_t>(y0) * width + x0) * 4 + c] +
                                     src[(static_cast<size_t>(y0) * width + x1) * 4 + c] +
                                     src[(static_cast<size_t>(y1) * width + x0) * 4 + c] +
                                     src[(static_cast<size_t>(y1) * width + x1) * 4 + c];
                // Adding 2 rounds to the nearest: 10, 11, 11 and 12 give 46 / 4 = 11.
                out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

// Source sides must be at least 1, otherwise no texel is summed and n stays 0 in the division.
// Target sides of 0 are raised to 1.
std::vector<uint8_t> ResizeBgra(const uint8_t* src, uint32_t width, uint32_t height, uint32_t newWidth,
                                uint32_t newHeight) {
    newWidth = std::max(1u, newWidth);
    newHeight = std::max(1u, newHeight);
    std::vector<uint8_t> out(static_cast<size_t>(newWidth) * newHeight * 4);
    for (uint32_t y = 0; y < newHeight; ++y) {
        // Each target row covers source rows sy0 up to but not including sy1. Shrinking 4 rows to
        // 3 gives the spans 0-1, 1-2 and 2-4, which meet without gap or overlap. The product is
        // formed in 64 bits so that it cannot wrap.
        uint32_t sy0 = static_cast<uint32_t>(static_cast<uint64_t>(y) * height / newHeight);
        uint32_t sy1 = static_cast<uint32_t>(static_cast<uint64_t>(y + 1) * height / newHeight);
        sy1 = std::max(sy1, sy0 + 1);
        sy1 = std::min(sy1, height);
        for (uint32_t x = 0; x < newWidth; ++x) {
            uint32_t sx0 = static_cast<uint32_t>(static_cast<uint64_t>(x) * width / newWidth);
            uint32_t sx1 = static_cast<uint32_t>(static_cast<uint64_t>(x + 1) * width / newWidth);
            // When growing, a span can be empty; widening it to one texel makes it a
            // nearest-neighbour copy. From 2 columns to 4 the sources are 0, 0, 1, 1.
            sx1 = std::max(sx1, sx0 + 1);
            sx1 = std::min(sx1, width);
            // 32 bits are enough even when a picture of kMaxImageTexels shrinks to one pixel:
            // 16777216 * 255 = 4278190080, and the rounding term still fits.
            uint32_t sum[4] = {0, 0, 0, 0};
            uint32_t n = 0;
            for (uint32_t sy = sy0; sy < sy1; ++sy) {
                for (uint32_t sx = sx0; sx < sx1; ++sx, ++n) {
                    for (int c = 0; c < 4; ++c) sum[c] += src[(static_cast<size_t>(sy) * width + sx) * 4 + c];
                }
            }
            for (int c = 0; c < 4; ++c)
                out[(static_cast<size_t>(y) * newWidth + x) * 4 + c] =
                    static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace plat::gfx
