/*
 * Locates each mip level of each face inside one contiguous pixel buffer, and picks a decoder for
 * a picture file from its leading bytes. Level dimensions feed the pitch and byte size, and the
 * byte sizes add up to the offsets.
 */
#include "platform/gfx/image.h"

#include "platform/gfx/pixel_format.h"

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

// Faces are stored as whole mip chains: with levels of 64, 16 and 4 bytes, face 2 level 1 starts
// at 84 * 2 + 64 = 232.
size_t Image::levelOffset(uint32_t face, uint32_t level) const {
    size_t faceSize = 0;
    for (uint32_t l = 0; l < levels; ++l) faceSize += levelSize(l);
    size_t offset = faceSize * face;
    for (uint32_t l = 0; l < level; ++l) offset += levelSize(l);
    return offset;
}

bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* error) {
    if (size >= 4 && data[0] == 'D' && data[1] == 'D' && data[2] == 'S' && data[3] == ' ')
        return DecodeDds(data, size, out, error);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, out, error);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return DecodeJpeg(data, size, out, error);
    // Data with no known signature ends up here.
    return DecodeTga(data, size, out, error);
}

}  // namespace plat::gfx
