// TGA files: an 18-byte header, an id field, an optional colour map, then the pixels, plain or
// run-length encoded, bottom-up unless the descriptor says top-down.
#include <cstring>

#include "platform/gfx/images/image.h"
#include "platform/sys/byte_order.h"

namespace plat::gfx {
namespace {


// One stored pixel of depth bits (8 grey, 15/16, 24, 32) to B, G, R, A.
void ToBgra(const uint8_t* s, uint32_t bits, bool grey, bool alpha16, uint8_t* d) {
    // Grey goes to all three colours. At 16 bits the second byte is the alpha; at 8 bits the pixel
    // is opaque.
    if (grey) {
        d[0] = d[1] = d[2] = s[0];
        d[3] = bits == 16 ? s[1] : 255;
        return;
    }
    switch (bits) {
        case 15:
        case 16: {
            const uint32_t v = plat::LoadLe16(s);
            // Five bits a colour are widened to eight by repeating their top bits at the bottom,
            // so the range ends match exactly: 0 stays 0, 31 becomes 255, and 16 becomes 128 + 4 =
            // 132.
            const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            d[0] = static_cast<uint8_t>((b << 3) | (b >> 2));
            d[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
            d[2] = static_cast<uint8_t>((r << 3) | (r >> 2));
            // The top bit is read as alpha when the pixel has 16 bits and the descriptor declares
            // alpha bits. Otherwise the pixel is opaque, so a file that leaves the bit at 0 does
            // not turn invisible.
            d[3] = (bits == 16 && alpha16) ? ((v & 0x8000) ? 255 : 0) : 255;
            break;
        }
        case 24:
            d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
            break;
        case 32:
            d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
            break;
        default:
            d[0] = d[1] = d[2] = 0, d[3] = 255;
            break;
    }
}

}  // namespace

// Checks the header and the sizes, converts the colour map if there is one, expands the pixels to
// B, G, R, A in the order they are stored, and last turns them into rows from the top, left to
// right. *out is assigned at the very end, so a failure leaves it alone.
bool DecodeTga(const uint8_t* data, size_t size, Image* out, std::string* error) {
    // The descriptor at offset 17 is the last header byte, so 18 bytes make the fixed reads below
    // valid.
    if (!data || size < 18) return DecodeFailure(error, "TGA file shorter than its header");
    const uint32_t idLength = data[0];
    const uint32_t colorMapType = data[1];
    const uint32_t imageType = data[2];
    const uint32_t mapFirst = plat::LoadLe16(data + 3);
    const uint32_t mapLength = plat::LoadLe16(data + 5);
    const uint32_t mapBits = data[7];
    const uint32_t width = plat::LoadLe16(data + 12);
    const uint32_t height = plat::LoadLe16(data + 14);
    const uint32_t bits = data[16];
    const uint32_t descriptor = data[17];

    const bool rle = imageType >= 9 && imageType <= 11;
    // Types 9 to 11 are the run-length forms of 1 to 3, so 10 becomes 2, true colour, and both
    // forms share the checks that follow.
    const uint32_t baseType = rle ? imageType - 8 : imageType;
    if (baseType < 1 || baseType > 3) return DecodeFailure(error, "TGA image type not supported");
    if (colorMapType > 1) return DecodeFailure(error, "TGA colour map type not supported");
    if (baseType == 1 && colorMapType != 1) return DecodeFailure(error, "TGA colour-mapped picture without a map");
    if (width == 0 || height == 0 || width > kMaxImageDimension || height > kMaxImageDimension)
        return DecodeFailure(error, "TGA size out of range");
    if (static_cast<uint64_t>(width) * height > kMaxImageTexels) return DecodeFailure(error, "TGA picture too large");

    const bool grey = baseType == 3;
    if (baseType == 1 && bits != 8) return DecodeFailure(error, "TGA colour-mapped picture is not 8 bits a pixel");
    if (grey && bits != 8 && bits != 16) return DecodeFailure(error, "TGA grey picture is not 8 or 16 bits a pixel");
    if (baseType == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return DecodeFailure(error, "TGA pixel depth not supported");
    const uint32_t alphaBits = descriptor & 15;

    size_t pos = 18;
    // The bounds tests compare with size - pos, not pos plus a length. As pos never passes size,
    // the subtraction cannot wrap.
    if (idLength > size - pos) return DecodeFailure(error, "TGA id field beyond the file");
    pos += idLength;

    // The colour map, converted to B, G, R, A once.
    std::vector<uint8_t> palette;
    // A true-colour or grey picture may carry a map as well. Its pixels do not use it, but pos
    // still has to move past it to reach them.
    if (colorMapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
            return DecodeFailure(error, "TGA colour map entry size not supported");
        // Rounds up to whole bytes, so 15 and 16 bits both take 2 and 24 takes 3.
        const uint32_t entryBytes = (mapBits + 7) / 8;
        const uint64_t mapBytes = static_cast<uint64_t>(mapLength) * entryBytes;
        if (mapBytes > size - pos) return DecodeFailure(error, "TGA colour map beyond the file");
        palette.resize(static_cast<size_t>(mapLength) * 4);
        for (uint32_t i = 0; i < mapLength; ++i)
            ToBgra(data + pos + i * entryBytes, mapBits, false, alphaBits > 0, palette.data() + i * 4);
        pos += static_cast<size_t>(mapBytes);
    }

    const uint32_t pixelBytes = (bits + 7) / 8;
    const size_t texels = static_cast<size_t>(width) * height;
    // A packet takes at least two bytes and gives at most 128 texels, so data shorter than a 128th
    // of the texel count cannot fill the picture. 1,000,000 texels need at least 7,813 bytes.
    // Testing this first keeps a tiny file from causing a large allocation.
    if (rle ? static_cast<uint64_t>(size - pos) * 128 < texels
            : static_cast<uint64_t>(texels) * pixelBytes > size - pos)
        return DecodeFailure(error, rle ? "TGA run-length data ends early" : "TGA pixels beyond the file");
    std::vector<uint8_t> pixels(texels * 4);
    auto store = [&](const uint8_t* s, size_t index) -> bool {
        uint8_t* d = pixels.data() + index * 4;
        if (baseType == 1) {
            const uint32_t entry = s[0];
            // Stored indices count from mapFirst while the palette starts at 0: with mapFirst 16,
            // index 20 reads slot 4. An index below the first entry or past the last one fails the
            // decode.
            if (entry < mapFirst || entry - mapFirst >= mapLength) return false;
            std::memcpy(d, palette.data() + (entry - mapFirst) * 4, 4);
        } else {
            ToBgra(s, bits, grey, alphaBits > 0, d);
        }
        return true;
    };

    if (!rle) {
        if (static_cast<uint64_t>(texels) * pixelBytes > size - pos)
            return DecodeFailure(error, "TGA pixels beyond the file");
        for (size_t i = 0; i < texels; ++i) {
            if (!store(data + pos + i * pixelBytes, i))
                return DecodeFailure(error, "TGA colour index outside the map");
        }
    } else {
        size_t done = 0;
        while (done < texels) {
            if (pos >= size) return DecodeFailure(error, "TGA run-length data ends early");
            const uint8_t packet = data[pos++];
            // The low seven bits hold the count less one, and the top bit marks a run. 0x83
            // repeats one stored pixel four times, and 0x03 is followed by four separate pixels.
            const size_t count = (packet & 0x7F) + 1u;
            // A packet may run on over the end of a row, since texels are counted through the
            // whole picture, but not over the end of the picture, where it would write past the
            // buffer.
            if (count > texels - done) return DecodeFailure(error, "TGA run longer than the picture");
            if (packet & 0x80) {
                if (pixelBytes > size - pos) return DecodeFailure(error, "TGA run-length data ends early");
                for (size_t i = 0; i < count; ++i) {
                    if (!store(data + pos, done + i)) return DecodeFailure(error, "TGA colour index outside the map");
                }
                // A run stores its pixel once however long it is, so pos moves by a single pixel.
                pos += pixelBytes;
            } else {
                if (static_cast<uint64_t>(count) * pixelBytes > size - pos)
                    return DecodeFailure(error, "TGA run-length data ends early");
                for (size_t i = 0; i < count; ++i) {
                    if (!store(data + pos + i * pixelBytes, done + i))
                        return DecodeFailure(error, "TGA colour index outside the map");
                }
                pos += count * pixelBytes;
            }
            done += count;
        }
    }

    Image image;
    image.width = width;
    image.height = height;
    image.fileFormat = ImageFileFormat::kTga;
    // Alpha needs both declared alpha bits and a pixel or map entry deep enough to hold them. A
    // 32-bit picture that declares none is treated as opaque.
    bool hasAlpha =
        alphaBits > 0 && (bits == 32 || bits == 16 || (baseType == 1 && (mapBits == 32 || mapBits == 16)));
    image.format = hasAlpha ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
    image.data.resize(texels * 4);
    const bool topDown = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are stored from the bottom unless the descriptor says otherwise, so in a picture 4
        // rows high output row 0 comes from stored row 3.
        const uint32_t sy = topDown ? y : height - 1 - y;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t sx = rightToLeft ? width - 1 - x : x;
            uint8_t* d = image.data.data() + (static_cast<size_t>(y) * width + x) * 4;
            std::memcpy(d, pixels.data() + (static_cast<size_t>(sy) * width + sx) * 4, 4);
            // A 32-bit pixel keeps its stored fourth byte up to here, so it is overwritten when
            // that byte is not alpha.
            if (!hasAlpha) d[3] = 255;
        }
    }
    *out = std::move(image);
    return true;
}

}  // namespace plat::gfx
