/*
 * Builds a 2D or cube texture from a picture and fills every level of every face. A file in memory
 * is decoded first and then takes the same path as a ready Image. Levels that already match the
 * texture are copied as they are; the others are made from B, G, R, A pixels that are halved from
 * level to level and converted to the texture's format. The caller's pointer is set only after the
 * last level is written, so a failure on the way leaves it as it was.
 */
#include "platform/gfx/texture_loader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/pixel_format.h"

namespace plat::gfx {
namespace {

// Writes one level's bytes (rows of srcPitch) into a locked level.
int32_t WriteLevel(Texture& texture, uint32_t face, uint32_t level, const uint8_t* src, uint32_t srcPitch,
                   uint32_t rows) {
    // The two pitches may differ, so rows are copied one by one, each cut to the shorter pitch; a
    // single block copy would shift every row after the first.
    LockedRect locked;
    const int32_t result = texture.lockRect(face, level, &locked, nullptr, 0);
    if (result < 0) return result;
    const uint32_t copy = std::min<uint32_t>(srcPitch, static_cast<uint32_t>(locked.pitch));
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(locked.bits + static_cast<size_t>(y) * locked.pitch,
                    src + static_cast<size_t>(y) * srcPitch, copy);
    return texture.unlockRect(face, level);
}

}  // namespace

int32_t CreateTextureFromImage(Device& device, const Image& image, const TextureLoadOptions& options,
                               std::shared_ptr<Texture>* out, std::string* error) {
    // A zero width or height takes the picture's own. A cube needs square faces, so its height
    // follows the width: a 256x128 picture gives 256x256 faces.
    const uint32_t width = options.width ? options.width : image.width;
    uint32_t height = options.height ? options.height : image.height;
    if (options.cube) height = width;
    Format format = options.format != kFmtUnknown ? options.format : image.format;
    const uint32_t fullChain = FullMipCount(width, height);
    // Zero asks for the full chain, and a larger request is cut to it: with a full chain of 7,
    // asking for 20 gives 7.
    const uint32_t levels = options.mipLevels == 0 ? fullChain : std::min(options.mipLevels, fullChain);

    std::shared_ptr<Texture> texture;
    auto create = [&](Format f) {
        return options.cube
                   ? device.createCubeTexture(width, levels, options.usage, f, options.pool, &texture)
                   : device.createTexture(width, height, levels, options.usage, f, options.pool, &texture);
    };
    int32_t result = create(format);
    // Only a format taken from the picture may be replaced; one the caller named fails as it is.
    // The variable format changes too, because the filling below must match the texture that was
    // really created.
    if (result < 0 && format != kFmtA8R8G8B8 && options.format == kFmtUnknown) {
        // The file's own format is not one the device takes: the nearest general one.
        format = kFmtA8R8G8B8;
        result = create(format);
    }
    if (result < 0) {
        if (error) *error = "texture creation failed";
        return result;
    }
    const uint32_t faces = options.cube ? 6 : 1;
    // Compared after the fallback above, so a replaced format rules out plain copying. A colour
    // key does as well, since it has to change pixels.
    const bool sameShape =
        image.format == format && image.width == width && image.height == height && options.colorKey == 0;
    // A format that cannot be converted to is still fine when the picture brings every level
    // needed. Checked before any level is written.
    if (!IsConvertibleFormat(format) && !(sameShape && image.levels >= levels)) {
        if (error) *error = "texture format cannot be filled";
        return kErrWrongTextureFormat;
    }
    for (uint32_t face = 0; face < faces; ++face) {
        // A 2D picture fills every face of a cube; a cube file gives its first face to a 2D texture.
        const uint32_t srcFace = face < image.faces ? face : 0;
        uint32_t level = 0;
        if (sameShape) {
            // The file's own levels, copied as they are.
            for (; level < levels && level < image.levels; ++level) {
                result = WriteLevel(*texture, face, level, image.levelData(srcFace, level),
                                    image.levelPitch(level), LevelRows(format, MipSize(height, level)));
                if (result < 0) return result;
            }
            // The picture gave this face all its levels, so nothing is left to generate.
            if (level >= levels) continue;
        }
        // The rest from the last level the file gave (or from the top), through B, G, R, A.
        const uint32_t from = level == 0 ? 0 : level - 1;
        // With 5 levels wanted and 2 in the picture, levels 0 and 1 are copied, level is 2 and
        // from is 1: level 1 is decoded here and halved below to make level 2.
        const uint32_t srcW = image.levelWidth(from), srcH = image.levelHeight(from);
        std::vector<uint8_t> bgra(static_cast<size_t>(srcW) * srcH * 4);
        if (!ConvertToBgra(image.format, image.levelData(srcFace, from), image.levelPitch(from), srcW, srcH,
                           bgra.data())) {
            if (error) *error = "picture format cannot be converted";
            return kErrWrongTextureFormat;
        }
        uint32_t curW = srcW, curH = srcH;
        if (level == 0) {
            if (options.colorKey != 0) {
                for (size_t i = 0; i < bgra.size(); i += 4) {
                    // The key is compared with all four channels, alpha included, so 0xFF00FF00
                    // matches only fully opaque green. Matches become transparent black. This runs
                    // before any resize, while the pixels still have the picture's own values.
                    const uint32_t argb = bgra[i] | (bgra[i + 1] << 8) | (bgra[i + 2] << 16) |
                                          (static_cast<uint32_t>(bgra[i + 3]) << 24);
                    if (argb == options.colorKey) std::memset(&bgra[i], 0, 4);
                }
            }
            if (curW != width || curH != height) {
                bgra = ResizeBgra(bgra.data(), curW, curH, width, height);
                curW = width, curH = height;
            }
        } else {
            bgra = HalveBgra(bgra.data(), curW, curH);
            curW = std::max(1u, curW / 2), curH = std::max(1u, curH / 2);
        }
        for (; level < levels; ++level) {
            const uint32_t lw = MipSize(width, level), lh = MipSize(height, level);
            // On entry bgra holds the pixels meant for this level. The conversion is told only lw
            // and lh, so a buffer of another size has to be brought to them first.
            if (curW != lw || curH != lh) {
                bgra = ResizeBgra(bgra.data(), curW, curH, lw, lh);
                curW = lw, curH = lh;
            }
            const uint32_t pitch = RowPitch(format, lw);
            std::vector<uint8_t> converted(static_cast<size_t>(LevelBytes(format, lw, lh)));
            ConvertFromBgra(format, bgra.data(), lw, lh, converted.data(), pitch);
            result = WriteLevel(*texture, face, level, converted.data(), pitch, LevelRows(format, lh));
            if (result < 0) return result;
            // The next level is halved from this one, not from the top; after the last level there
            // is nothing to prepare. A side stops at 1, so 8x1 becomes 4x1.
            if (level + 1 < levels) {
                bgra = HalveBgra(bgra.data(), curW, curH);
                curW = std::max(1u, curW / 2), curH = std::max(1u, curH / 2);
            }
        }
    }
    *out = std::move(texture);
    return kOk;
}

int32_t CreateTextureFromFileInMemory(Device& device, const uint8_t* data, size_t size,
                                      const TextureLoadOptions& options, ImageInfo* info,
                                      std::shared_ptr<Texture>* out, std::string* error) {
    Image image;
    if (!DecodeImage(data, size, &image, error)) return kErrInvalidData;
    // Describes the picture as decoded, not the texture: sizes and format from the options do not
    // show here, and the record is filled even if the creation below fails.
    if (info) {
        info->width = image.width;
        info->height = image.height;
        info->depth = 1;
        info->mipLevels = image.levels;
        info->format = image.format;
        info->resourceType = image.faces == 6 ? kRtypeCubeTexture : kRtypeTexture;
        info->fileFormat = image.fileFormat;
    }
    return CreateTextureFromImage(device, image, options, out, error);
}

}  // namespace plat::gfx
