// BMP files: a 14-byte file header, an info header (12 bytes for the old core form, 40 or more
// for the later ones), an optional palette or bit masks, then rows padded to four bytes,
// bottom-up unless the height is negative.
#include <cstring>

#include "platform/gfx/images/image.h"
#include "platform/sys/byte_order.h"

namespace plat::gfx {
namespace {


// Shift and width of a contiguous bit mask; false when the mask is empty or not contiguous.
bool MaskShape(uint32_t mask, uint32_t* shift, uint32_t* bits) {
    // An empty mask must leave first: the loop below searches for a set bit and would shift past
    // bit 31 without one.
    if (mask == 0) return false;
    uint32_t s = 0;
    while (!((mask >> s) & 1)) ++s;
    // Counts the run of ones from bit s: 0x7E0 gives s = 5 and b = 6. The limit of 32 stops the
    // shift for a mask that reaches bit 31, such as 0xFF000000.
    uint32_t b = 0;
    while (s + b < 32 && ((mask >> (s + b)) & 1)) ++b;
    // A bit left above the run means a gap: 0x5 gives s = 0 and b = 1, and 0x5 >> 1 is not zero.
    // The outputs are written only after this test.
    if (s + b < 32 && (mask >> (s + b)) != 0) return false;
    *shift = s;
    *bits = b;
    return true;
}

// Extracts one channel and scales it to 8 bits. bits must be at least 1, or the widening loop
// never ends; a successful MaskShape ensures that.
uint8_t Channel(uint32_t value, uint32_t shift, uint32_t bits) {
    // Shifting a 32-bit value by 32 is undefined, so a full-width channel gets its own mask.
    const uint32_t v = (value >> shift) & ((bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1));
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    // Widen by repeating the high bits.
    uint32_t out = 0;
    int filled = 0;
    // A 5-bit value of 16 becomes 10000 10000 in two rounds, 528, and dropping the 2 surplus bits
    // gives 132. Repeating the bits maps the largest value to exactly 255, which a plain shift
    // would not.
    while (filled < 8) {
        out = (out << bits) | v;
        filled += static_cast<int>(bits);
    }
    return static_cast<uint8_t>(out >> (filled - 8));
}

}  // namespace

// Checks the headers, masks, palette and pixel range before decoding, and assigns *out only at the
// end, so a failure leaves the caller's image as it was.
bool DecodeBmp(const uint8_t* data, size_t size, Image* out, std::string* error) {
    if (!data || size < 14 + 12) return DecodeFailure(error, "BMP file shorter than its headers");
    if (data[0] != 'B' || data[1] != 'M') return DecodeFailure(error, "BMP magic missing");
    const uint32_t pixelOffset = plat::LoadLe32(data + 10);
    const uint8_t* info = data + 14;
    const uint32_t infoSize = plat::LoadLe32(info);
    // size is at least 26 here, so the subtraction cannot wrap. The test also keeps 14 + infoSize
    // within the file, which the later uses of size - pos rely on.
    if (infoSize < 12 || infoSize > size - 14) return DecodeFailure(error, "BMP info header size out of range");

    // Held in 64 bits so that negating a height of -2147483648 does not overflow.
    int64_t width = 0, height = 0;
    uint32_t bitCount = 0, compression = 0, colorsUsed = 0;
    uint32_t paletteEntryBytes = 4;
    if (infoSize == 12) {
        width = plat::LoadLe16(info + 4);
        height = static_cast<int16_t>(plat::LoadLe16(info + 6));
        bitCount = plat::LoadLe16(info + 10);
        paletteEntryBytes = 3;
    } else {
        // Sizes from 13 to 39 match neither form, and the reads below reach byte 35 of the info
        // header.
        if (infoSize < 40) return DecodeFailure(error, "BMP info header size out of range");
        width = static_cast<int32_t>(plat::LoadLe32(info + 4));
        height = static_cast<int32_t>(plat::LoadLe32(info + 8));
        bitCount = plat::LoadLe16(info + 14);
        compression = plat::LoadLe32(info + 16);
        colorsUsed = plat::LoadLe32(info + 32);
    }
    // The sign carries the row order, so it is kept before the height is made positive for the
    // range checks.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxImageDimension || height > kMaxImageDimension)
        return DecodeFailure(error, "BMP size out of range");
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxImageTexels)
        return DecodeFailure(error, "BMP picture too large");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return DecodeFailure(error, "BMP bit count not supported");
    if (compression != 0 && compression != 3) return DecodeFailure(error, "BMP compression not supported");
    if (compression == 3 && bitCount != 16 && bitCount != 32)
        return DecodeFailure(error, "BMP bit fields need 16 or 32 bits");

    // Masks: given after a 40-byte header for bit fields (or inside a longer header), else the
    // defaults of the bit count.
    uint32_t masks[4] = {0, 0, 0, 0};
    size_t pos = 14 + infoSize;
    if (compression == 3) {
        // Headers of 52 bytes or more hold the colour masks themselves, and from 56 bytes the
        // alpha mask too. Only the shorter ones have masks following them, which then move pos
        // forward.
        if (infoSize >= 52) {
            masks[0] = plat::LoadLe32(info + 40), masks[1] = plat::LoadLe32(info + 44), masks[2] = plat::LoadLe32(info + 48);
            if (infoSize >= 56) masks[3] = plat::LoadLe32(info + 52);
        } else {
            if (12 > size - pos) return DecodeFailure(error, "BMP bit masks beyond the file");
            masks[0] = plat::LoadLe32(data + pos), masks[1] = plat::LoadLe32(data + pos + 4),
            masks[2] = plat::LoadLe32(data + pos + 8);
            pos += 12;
        }
    } else if (bitCount == 16) {
        // Without bit fields, 16-bit pixels are 5-5-5 with the top bit unused, not 5-6-5.
        masks[0] = 0x7C00, masks[1] = 0x3E0, masks[2] = 0x1F;
    } else if (bitCount == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
    uint32_t shift[4] = {}, bits[4] = {};
    // An empty or broken alpha mask only makes the picture opaque, whereas an unusable colour mask
    // below is an error.
    const bool hasAlpha = bitCount >= 16 && compression == 3 && MaskShape(masks[3], &shift[3], &bits[3]);
    if (bitCount >= 16 && bitCount != 24) {
        for (int c = 0; c < 3; ++c) {
            if (!MaskShape(masks[c], &shift[c], &bits[c])) return DecodeFailure(error, "BMP bit mask not usable");
        }
    }

    // The palette.
    std::vector<uint8_t> palette;
    if (bitCount <= 8) {
        const uint32_t maxEntries = 1u << bitCount;
        uint32_t entries = colorsUsed ? colorsUsed : maxEntries;
        if (entries > maxEntries) return DecodeFailure(error, "BMP palette larger than its bit count allows");
        if (static_cast<uint64_t>(entries) * paletteEntryBytes > size - pos)
            return DecodeFailure(error, "BMP palette beyond the file");
        // Sized for the largest index the bit count can express, not for the entries present, so a
        // pixel index cannot run past it. With 10 colours at 4 bits, indices 10 to 15 read as zero
        // bytes.
        palette.assign(static_cast<size_t>(maxEntries) * 4, 0);
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* e = data + pos + i * paletteEntryBytes;
            // Entries are stored blue, green, red, as in the output. The fourth byte of a 4-byte
            // entry is ignored and alpha is set to opaque.
            palette[i * 4] = e[0], palette[i * 4 + 1] = e[1], palette[i * 4 + 2] = e[2],
                        palette[i * 4 + 3] = 255;
        }
    }

    // Rounds each row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16
    // bytes.
    const uint64_t rowBytes = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
    // The offset is compared first so that size - pixelOffset cannot wrap.
    if (pixelOffset > size || rowBytes * static_cast<uint64_t>(height) > size - pixelOffset)
        return DecodeFailure(error, "BMP pixels beyond the file");

    Image image;
    image.width = static_cast<uint32_t>(width);
    image.height = static_cast<uint32_t>(height);
    image.fileFormat = ImageFileFormat::kBmp;
    image.format = hasAlpha ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
    image.data.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (uint32_t y = 0; y < image.height; ++y) {
        // The output is top-down: in a bottom-up file of 3 rows, output row 0 comes from file row
        // 2.
        const uint32_t fileRow = topDown ? y : image.height - 1 - y;
        const uint8_t* row = data + pixelOffset + static_cast<size_t>(rowBytes) * fileRow;
        uint8_t* d = image.data.data() + static_cast<size_t>(y) * image.width * 4;
        for (uint32_t x = 0; x < image.width; ++x, d += 4) {
            switch (bitCount) {
                case 1:
                case 4:
                case 8: {
                    const uint32_t bitPos = x * bitCount;
                    const uint32_t byte = row[bitPos / 8];
                    // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bitPos
                    // 12, so byte 1 is shifted by 8 - 4 - 4 = 0 and its low half is the index.
                    const uint32_t index = (byte >> (8 - bitCount - bitPos % 8)) & ((1u << bitCount) - 1);
                    std::memcpy(d, palette.data() + index * 4, 4);
                    break;
                }
                case 24:
                    d[0] = row[x * 3], d[1] = row[x * 3 + 1], d[2] = row[x * 3 + 2], d[3] = 255;
                    break;
                case 16:
                case 32: {
                    const uint32_t v = bitCount == 16 ? plat::LoadLe16(row + x * 2) : plat::LoadLe32(row + x * 4);
                    // Masks are ordered red, green, blue, while the output bytes run blue, green,
                    // red, alpha, hence the reversed indices.
                    d[2] = Channel(v, shift[0], bits[0]);
                    d[1] = Channel(v, shift[1], bits[1]);
                    d[0] = Channel(v, shift[2], bits[2]);
                    d[3] = hasAlpha ? Channel(v, shift[3], bits[3]) : 255;
                    break;
                }
            }
        }
    }
    *out = std::move(image);
    return true;
}

}  // namespace plat::gfx
