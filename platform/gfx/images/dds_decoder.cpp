// DDS files: a 4-byte magic, a 124-byte header with a 32-byte pixel format, then every level of
// every face, face by face.
#include <cstring>

#include "platform/gfx/images/dds_layout.h"
#include "platform/gfx/images/image.h"
#include "platform/gfx/images/pixel_format.h"
#include "platform/sys/byte_order.h"

namespace plat::gfx {
namespace {


// Members follow the order of the fields in the file, because DecodeDds fills the struct by
// position.
struct Masks {
    uint32_t bits, r, g, b, a;
};

// The format of an uncompressed pixel format by its bit count and masks; A8B8G8R8 and X8B8G8R8
// come back as their A8R8G8B8 and X8R8G8B8 twins with swap set.
Format FormatOfMasks(uint32_t flags, const Masks& m, bool* swap) {
    *swap = false;
    const bool alpha = (flags & kDdpfAlphaPixels) != 0;
    // The flag groups are tried in order and the first match decides: a header with the RGB flag
    // never reaches the luminance, alpha or bump tests, even when its masks match nothing.
    if (flags & kDdpfRgb) {
        switch (m.bits) {
            case 32:
                if (m.r == 0xFF0000 && m.g == 0xFF00 && m.b == 0xFF)
                    return alpha ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
                if (m.r == 0xFF && m.g == 0xFF00 && m.b == 0xFF0000) {
                    *swap = true;
                    return alpha ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
                }
                // Red is in the low bits here too, but this format is defined that way, so no swap
                // is asked for.
                if (m.r == 0x3FF && m.g == 0xFFC00 && m.b == 0x3FF00000) return kFmtA2B10G10R10;
                return kFmtUnknown;
            case 24:
                if (m.r == 0xFF0000 && m.g == 0xFF00 && m.b == 0xFF) return kFmtR8G8B8;
                return kFmtUnknown;
            case 16:
                if (m.r == 0xF800 && m.g == 0x7E0 && m.b == 0x1F) return kFmtR5G6B5;
                if (m.r == 0x7C00 && m.g == 0x3E0 && m.b == 0x1F)
                    return alpha && m.a == 0x8000 ? kFmtA1R5G5B5 : kFmtX1R5G5B5;
                if (m.r == 0xF00 && m.g == 0xF0 && m.b == 0xF)
                    return alpha && m.a == 0xF000 ? kFmtA4R4G4B4 : kFmtX4R4G4B4;
                // No opaque twin is offered for this layout, so without the exact alpha mask it is
                // unknown.
                if (m.r == 0xE0 && m.g == 0x1C && m.b == 0x3 && alpha && m.a == 0xFF00) return kFmtA8R3G3B2;
                return kFmtUnknown;
            case 8:
                if (m.r == 0xE0 && m.g == 0x1C && m.b == 0x3) return kFmtR3G3B2;
                return kFmtUnknown;
            default:
                return kFmtUnknown;
        }
    }
    if (flags & kDdpfLuminance) {
        if (m.bits == 8 && !alpha) return kFmtL8;
        if (m.bits == 8 && alpha && m.a == 0xF0) return kFmtA4L4;
        if (m.bits == 16 && alpha && m.a == 0xFF00) return kFmtA8L8;
        return kFmtUnknown;
    }
    if ((flags & kDdpfAlpha) && m.bits == 8) return kFmtA8;
    if ((flags & kDdpfBumpDuDv) && m.bits == 16) return kFmtV8U8;
    return kFmtUnknown;
}

}  // namespace

// Validates the header, reduces its pixel format to one Format, then copies the levels as stored;
// compressed blocks stay compressed. *out is assigned only on success.
bool DecodeDds(const uint8_t* data, size_t size, Image* out, std::string* error) {
    // With these 128 bytes present, every header read below is in bounds, and size -
    // kDdsFileHeaderSize cannot wrap.
    if (!data || size < kDdsFileHeaderSize) return DecodeFailure(error, "DDS file shorter than its header");
    if (std::memcmp(data, "DDS ", 4) != 0) return DecodeFailure(error, "DDS magic missing");
    // The header offsets count from after the magic, so reads go through h and not data.
    const uint8_t* h = data + 4;
    if (plat::LoadLe32(h + kDdsOffSize) != 124) return DecodeFailure(error, "DDS header size is not 124");
    const uint32_t height = plat::LoadLe32(h + kDdsOffHeight);
    const uint32_t width = plat::LoadLe32(h + kDdsOffWidth);
    const uint32_t flags = plat::LoadLe32(h + kDdsOffFlags);
    // The count field means something only when its flag is set. A flagged count of 0 is taken as
    // a single level.
    uint32_t levels = (flags & kDdsdMipMapCount) ? plat::LoadLe32(h + kDdsOffMipMapCount) : 1;
    if (levels == 0) levels = 1;
    const uint8_t* pf = h + kDdsOffPixelFormat;
    if (plat::LoadLe32(pf) != 32) return DecodeFailure(error, "DDS pixel format size is not 32");
    const uint32_t pfFlags = plat::LoadLe32(pf + 4);
    const uint32_t caps2 = plat::LoadLe32(h + kDdsOffCaps2);

    if (width == 0 || height == 0 || width > kMaxImageDimension || height > kMaxImageDimension)
        return DecodeFailure(error, "DDS size out of range");
    if (static_cast<uint64_t>(width) * height > kMaxImageTexels) return DecodeFailure(error, "DDS picture too large");
    if (caps2 & kDdsCaps2Volume) return DecodeFailure(error, "DDS volume textures are not supported");
    // Also bounds the loop that sums the level sizes, since the count comes straight from the
    // file.
    if (levels > FullMipCount(width, height)) return DecodeFailure(error, "DDS mip count beyond the full chain");

    uint32_t faces = 1;
    if (caps2 & kDdsCaps2Cubemap) {
        // The offsets in Image assume that each face is present, so a partial cube map would put
        // later faces in the wrong place.
        if ((caps2 & kDdsCaps2AllFaces) != kDdsCaps2AllFaces)
            return DecodeFailure(error, "DDS cube map without all six faces");
        if (width != height) return DecodeFailure(error, "DDS cube map faces are not square");
        faces = 6;
    }

    Format format = kFmtUnknown;
    bool swap = false;
    if (pfFlags & kDdpfFourCc) {
        const uint32_t fourCc = plat::LoadLe32(pf + 8);
        // The compressed Format values equal their four-character codes, which is why the code can
        // be compared and then cast directly.
        if (fourCc == kFmtDxt1 || fourCc == kFmtDxt2 || fourCc == kFmtDxt3 || fourCc == kFmtDxt4 ||
            fourCc == kFmtDxt5) {
            format = static_cast<Format>(fourCc);
        } else {
            return DecodeFailure(error, "DDS four-character code not supported");
        }
    } else {
        const Masks m{plat::LoadLe32(pf + 12), plat::LoadLe32(pf + 16), plat::LoadLe32(pf + 20), plat::LoadLe32(pf + 24), plat::LoadLe32(pf + 28)};
        format = FormatOfMasks(pfFlags, m, &swap);
        if (format == kFmtUnknown) return DecodeFailure(error, "DDS pixel format not supported");
    }

    Image image;
    image.format = format;
    image.width = width;
    image.height = height;
    image.levels = levels;
    image.faces = faces;
    image.fileFormat = ImageFileFormat::kDds;
    // Summed in 64 bits, then multiplied by the faces, since each face carries its own full chain.
    // Bytes beyond the total are ignored.
    uint64_t total = 0;
    for (uint32_t l = 0; l < levels; ++l) total += LevelBytes(format, MipSize(width, l), MipSize(height, l));
    total *= faces;
    if (total > size - kDdsFileHeaderSize) return DecodeFailure(error, "DDS data shorter than its levels");
    image.data.assign(data + kDdsFileHeaderSize, data + kDdsFileHeaderSize + total);
    if (swap) {
        // Exchanges the first and third byte of each pixel, so 11 22 33 44 becomes 33 22 11 44.
        // The stride of 4 fits because swap is set only for 32-bit formats.
        for (size_t i = 0; i + 3 < image.data.size(); i += 4) std::swap(image.data[i], image.data[i + 2]);
    }
    *out = std::move(image);
    return true;
}

}  // namespace plat::gfx
