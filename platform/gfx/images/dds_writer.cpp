/*
 * Turns an Image into the bytes of a DDS file. The image's format is first translated into pixel
 * format flags and masks; a format without such a description ends the work before any output is
 * made. The header is then filled in field by field over zeroed bytes, using the offsets shared
 * with the reader. The pixel data follows unchanged, because the buffer already has the file's
 * order of faces and levels.
 */
#include "platform/gfx/images/dds_writer.h"

#include <cstddef>
#include <cstring>

#include "platform/gfx/images/dds_layout.h"
#include "platform/gfx/images/pixel_format.h"

namespace plat::gfx {
namespace {

// Writes the low byte first whatever the host's byte order. It does not grow the vector, so offset
// + 3 must already be inside it.
void Put32(std::vector<uint8_t>& out, uint32_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct PixelFormatFields {
    uint32_t flags, fourCc, bits, r, g, b, a;
};

// The flags and masks have to agree with those FormatOfMasks in the reader tests for, or a written
// file would not load back as the same format. *f is left alone when the result is false.
bool Describe(Format format, PixelFormatFields* f) {
    switch (format) {
        case kFmtA8R8G8B8:
            *f = {kDdpfRgb | kDdpfAlphaPixels, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
            return true;
        case kFmtX8R8G8B8:
            *f = {kDdpfRgb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
            return true;
        case kFmtR8G8B8:
            *f = {kDdpfRgb, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0};
            return true;
        case kFmtR5G6B5:
            *f = {kDdpfRgb, 0, 16, 0xF800, 0x7E0, 0x1F, 0};
            return true;
        case kFmtX1R5G5B5:
            *f = {kDdpfRgb, 0, 16, 0x7C00, 0x3E0, 0x1F, 0};
            return true;
        case kFmtA1R5G5B5:
            *f = {kDdpfRgb | kDdpfAlphaPixels, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000};
            return true;
        case kFmtA4R4G4B4:
            *f = {kDdpfRgb | kDdpfAlphaPixels, 0, 16, 0xF00, 0xF0, 0xF, 0xF000};
            return true;
        case kFmtL8:
            *f = {kDdpfLuminance, 0, 8, 0xFF, 0, 0, 0};
            return true;
        case kFmtA8L8:
            *f = {kDdpfLuminance | kDdpfAlphaPixels, 0, 16, 0xFF, 0, 0, 0xFF00};
            return true;
        case kFmtA8:
            *f = {kDdpfAlpha, 0, 8, 0, 0, 0, 0xFF};
            return true;
        case kFmtV8U8:
            *f = {kDdpfBumpDuDv, 0, 16, 0xFF, 0xFF00, 0, 0};
            return true;
        case kFmtDxt1:
        case kFmtDxt2:
        case kFmtDxt3:
        case kFmtDxt4:
        // The enum value is itself the four-character code, and the bit count and masks stay zero
        // for block formats.
        case kFmtDxt5:
            *f = {kDdpfFourCc, static_cast<uint32_t>(format), 0, 0, 0, 0, 0};
            return true;
        default:
            return false;
    }
}

}  // namespace

bool EncodeDds(const Image& image, std::vector<uint8_t>* out) {
    PixelFormatFields pf{};
    if (!Describe(image.format, &pf) || image.width == 0 || image.height == 0 || image.levels == 0)
        return false;
    if (image.faces != 1 && image.faces != 6) return false;
    // Asking for the face one past the last gives the end of the data: six faces with chains of 84
    // bytes give 504.
    const size_t total = image.levelOffset(image.faces, 0);
    if (image.data.size() < total) return false;
    std::vector<uint8_t> bytes(kDdsFileHeaderSize, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    const uint32_t h = 4;
    const bool compressed = IsCompressedFormat(image.format);
    uint32_t flags = kDdsdCaps | kDdsdHeight | kDdsdWidth | kDdsdPixelFormat;
    // One header field serves two meanings, and this flag tells which: the byte size of level 0
    // for compressed formats, or the bytes per row for the rest. The value written below must
    // follow the same choice.
    flags |= compressed ? kDdsdLinearSize : kDdsdPitch;
    if (image.levels > 1) flags |= kDdsdMipMapCount;
    Put32(bytes, h + kDdsOffSize, 124);
    Put32(bytes, h + kDdsOffFlags, flags);
    Put32(bytes, h + kDdsOffHeight, image.height);
    Put32(bytes, h + kDdsOffWidth, image.width);
    Put32(bytes, h + kDdsOffPitchOrLinearSize,
          compressed ? static_cast<uint32_t>(image.levelSize(0)) : image.levelPitch(0));
    Put32(bytes, h + kDdsOffMipMapCount, image.levels);
    const uint32_t p = h + kDdsOffPixelFormat;
    Put32(bytes, p, 32);
    Put32(bytes, p + 4, pf.flags);
    Put32(bytes, p + 8, pf.fourCc);
    Put32(bytes, p + 12, pf.bits);
    Put32(bytes, p + 16, pf.r);
    Put32(bytes, p + 20, pf.g);
    Put32(bytes, p + 24, pf.b);
    Put32(bytes, p + 28, pf.a);
    uint32_t caps = kDdsCapsTexture;
    // A cube map counts as complex even with a single level, because it still holds several
    // surfaces.
    if (image.levels > 1 || image.faces == 6) caps |= kDdsCapsComplex;
    if (image.levels > 1) caps |= kDdsCapsMipMap;
    Put32(bytes, h + kDdsOffCaps, caps);
    Put32(bytes, h + kDdsOffCaps2, image.faces == 6 ? kDdsCaps2Cubemap | kDdsCaps2AllFaces : 0);
    // Copies only the computed total, so surplus bytes at the end of the image's buffer are not
    // written.
    bytes.insert(bytes.end(), image.data.begin(), image.data.begin() + static_cast<std::ptrdiff_t>(total));
    *out = std::move(bytes);
    return true;
}

}  // namespace plat::gfx
