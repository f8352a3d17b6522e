/*
 * Works out the position and size of each mip level in an image's pixel buffer, and routes picture
 * files to their decoders. DecodeImage tries the formats with a signature first, then a
 * plausibility check of the TGA header, and reports an error if nothing fits.
 */
#include "platform/gfx/images/image.h"

#include "platform/gfx/images/pixel_format.h"

namespace plat::gfx {

uint32_t Image::levelWidth(uint32_t level) const {
    return MipSize(width, level);
}

uint32_t Image::levelHeight(uint32_t level) const {
    return MipSize(height, level);
}

uint32_t Image::levelPitch(uint32_t level) const {
    return RowPitch(format, levelWidth(level));
}

size_t Image::levelSize(uint32_t level) const {
    return static_cast<size_t>(LevelBytes(format, levelWidth(level), levelHeight(level)));
}

// Passing face equal to faces with level 0 gives the total data size, which EncodeDds relies on.
size_t Image::levelOffset(uint32_t face, uint32_t level) const {
    size_t faceSize = 0;
    for (uint32_t l = 0; l < levels; ++l) faceSize += levelSize(l);
    size_t offset = faceSize * face;
    for (uint32_t l = 0; l < level; ++l) offset += levelSize(l);
    return offset;
}

namespace {

// TGA has no signature: a header whose colour map type (0 or 1) and image type (colour-mapped,
// true-colour or grey, plain or run-length) are those of a picture is taken for one.
bool LooksLikeTga(const uint8_t* data, size_t size) {
    // 18 bytes is the fixed TGA header, so both reads below are in bounds.
    if (size < 18) return false;
    const uint8_t mapType = data[1];
    const uint8_t type = data[2];
    return mapType <= 1 && ((type >= 1 && type <= 3) || (type >= 9 && type <= 11));
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* error) {
    // Null data counts as empty, so each length test fails before a byte is read and the call ends
    // in the error below.
    if (!data) size = 0;
    if (size >= 4 && data[0] == 'D' && data[1] == 'D' && data[2] == 'S' && data[3] == ' ')
        return DecodeDds(data, size, out, error);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, out, error);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return DecodeJpeg(data, size, out, error);
    if (LooksLikeTga(data, size)) return DecodeTga(data, size, out, error);
    // The message is optional, and *out is not touched on this path.
    if (error) *error = "unknown picture format";
    return false;
}

}  // namespace plat::gfx
