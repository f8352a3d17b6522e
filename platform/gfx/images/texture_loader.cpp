/*
 * Turns pictures, still encoded or already decoded, into filled device textures, or into stored
 * level bytes that are uploaded later. ShapeFor settles the size, level count, format and faces,
 * and FillLevels then converts and scales the picture and hands each level to a callback. The
 * callback is where the two routes part: one locks the texture and copies, the other keeps a copy
 * in a PreparedTexture, which CreateTextureFromPrepared later writes through the same WriteLevel.
 * In each route the caller's output is assigned after the last level has succeeded, so a failure
 * leaves it as it was.
 */
#include "platform/gfx/images/texture_loader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/images/pixel_format.h"

namespace plat::gfx {
namespace {

// Writes one level's bytes (rows of srcPitch) into a locked level.
int32_t WriteLevel(Texture& texture, uint32_t face, uint32_t level, const uint8_t* src, uint32_t srcPitch,
                   uint32_t rows) {
    LockedRect locked;
    const int32_t result = texture.lockRect(face, level, &locked, nullptr, 0);
    if (result < 0) return result;
    // The two pitches can differ, so each side steps by its own and the copy takes the smaller.
    // With a source pitch of 100 and a locked pitch of 128, 100 bytes a row are copied and the
    // other 28 stay untouched.
    const uint32_t copy = std::min<uint32_t>(srcPitch, static_cast<uint32_t>(locked.pitch));
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(locked.bits + static_cast<size_t>(y) * locked.pitch,
                    src + static_cast<size_t>(y) * srcPitch, copy);
    // The unlock's result counts as part of the write, so a level whose unlock fails stops the
    // fill.
    return texture.unlockRect(face, level);
}

// The size, levels and format of the texture the options make of the picture.
struct TextureShape {
    uint32_t width = 0, height = 0, levels = 0, faces = 1;
    Format format = kFmtUnknown;
};

TextureShape ShapeFor(const Image& image, const TextureLoadOptions& options) {
    TextureShape shape;
    shape.width = options.width ? options.width : image.width;
    shape.height = options.height ? options.height : image.height;
    // Cube faces are square, so the height follows the width even when the options name another
    // height.
    if (options.cube) shape.height = shape.width;
    shape.format = options.format != kFmtUnknown ? options.format : image.format;
    const uint32_t fullChain = FullMipCount(shape.width, shape.height);
    // A request is capped at the full chain. If that is 9 levels, then 0 gives 9, 3 stays 3 and 12
    // gives 9.
    shape.levels = options.mipLevels == 0 ? fullChain : std::min(options.mipLevels, fullChain);
    shape.faces = options.cube ? 6 : 1;
    return shape;
}

// Every level of every face of the texture, converted from the picture, handed to `write`
// (face, level, bytes, pitch, rows) in order; the first failing write's result ends it.
template <typename Write>
int32_t FillLevels(const Image& image, const TextureShape& shape, uint32_t colorKey, Write&& write,
                   std::string* error) {
    const uint32_t width = shape.width, height = shape.height, levels = shape.levels;
    const Format format = shape.format;
    int32_t result = kOk;
    // The file's bytes can be used untouched when format and size both match and there is no
    // colour key, since keying has to change texels.
    const bool sameShape =
        image.format == format && image.width == width && image.height == height && colorKey == 0;
    // A format ConvertFromBgra cannot produce can still be copied, but then the file has to bring
    // every wanted level, because none could be generated. This is tested before the first write,
    // so a refusal leaves no level half filled.
    if (!IsConvertibleFormat(format) && !(sameShape && image.levels >= levels)) {
        if (error) *error = "texture format cannot be filled";
        return kErrWrongTextureFormat;
    }
    for (uint32_t face = 0; face < shape.faces; ++face) {
        // A 2D picture fills every face of a cube; a cube file gives its first face to a 2D texture.
        const uint32_t srcFace = face < image.faces ? face : 0;
        uint32_t level = 0;
        if (sameShape) {
            // The file's own levels, copied as they are.
            for (; level < levels && level < image.levels; ++level) {
                result = write(face, level, image.levelData(srcFace, level), image.levelPitch(level),
                               LevelRows(format, MipSize(height, level)));
                if (result < 0) return result;
            }
            // The file supplied the whole chain for this face, so nothing is left to convert.
            if (level >= levels) continue;
        }
        // The rest from the last level the file gave (or from the top), through B, G, R, A.
        const uint32_t from = level == 0 ? 0 : level - 1;
        // Here level counts the levels already copied. After copying 0, 1 and 2 it is 3, and from
        // is 2, the smallest one the file gave.
        const uint32_t srcW = image.levelWidth(from), srcH = image.levelHeight(from);
        std::vector<uint8_t> bgra(static_cast<size_t>(srcW) * srcH * 4);
        if (!ConvertToBgra(image.format, image.levelData(srcFace, from), image.levelPitch(from), srcW, srcH,
                           bgra.data())) {
            if (error) *error = "picture format cannot be converted";
            return kErrWrongTextureFormat;
        }
        uint32_t curW = srcW, curH = srcH;
        if (level == 0) {
            // The key is matched before any scaling, because scaling may change texel values and
            // an exact match would then miss them.
            if (colorKey != 0) {
                for (size_t i = 0; i < bgra.size(); i += 4) {
                    // The bytes lie as B, G, R, A, so alpha lands in the top eight bits. A key of
                    // 0xFF00FF00 matches the bytes 00 FF 00 FF, while the same green with a lower
                    // alpha does not match.
                    const uint32_t argb = bgra[i] | (bgra[i + 1] << 8) | (bgra[i + 2] << 16) |
                                          (static_cast<uint32_t>(bgra[i + 3]) << 24);
                    if (argb == colorKey) std::memset(&bgra[i], 0, 4);
                }
            }
            if (curW != width || curH != height) {
                bgra = ResizeBgra(bgra.data(), curW, curH, width, height);
                curW = width, curH = height;
            }
        } else {
            // The source is the level just above the one to make, so one halving brings it to the
            // missing level. Sides round down but not below 1: 5 becomes 2, and 1 stays 1.
            bgra = HalveBgra(bgra.data(), curW, curH);
            curW = std::max(1u, curW / 2), curH = std::max(1u, curH / 2);
        }
        // On entry to each pass bgra holds the picture meant for this level, at curW by curH.
        for (; level < levels; ++level) {
            const uint32_t lw = MipSize(width, level), lh = MipSize(height, level);
            // MipSize decides the size the texture level really has, so a picture that arrives at
            // another size is resized before conversion.
            if (curW != lw || curH != lh) {
                bgra = ResizeBgra(bgra.data(), curW, curH, lw, lh);
                curW = lw, curH = lh;
            }
            const uint32_t pitch = RowPitch(format, lw);
            std::vector<uint8_t> converted(static_cast<size_t>(LevelBytes(format, lw, lh)));
            // Each level is converted from the B, G, R, A copy and the next is halved from that
            // same copy, so the loss of a compressed or low-depth format does not build up down
            // the chain.
            ConvertFromBgra(format, bgra.data(), lw, lh, converted.data(), pitch);
            result = write(face, level, converted.data(), pitch, LevelRows(format, lh));
            if (result < 0) return result;
            if (level + 1 < levels) {
                bgra = HalveBgra(bgra.data(), curW, curH);
                curW = std::max(1u, curW / 2), curH = std::max(1u, curH / 2);
            }
        }
    }
    return kOk;
}

// A cube takes the width as its edge. The shape's format is passed rather than the options' one,
// which may be unknown or already replaced by the fallback.
int32_t CreateShaped(Device& device, const TextureShape& shape, const TextureLoadOptions& options,
                     std::shared_ptr<Texture>* texture) {
    return options.cube ? device.createCubeTexture(shape.width, shape.levels, options.usage, shape.format,
                                                   options.pool, texture)
                        : device.createTexture(shape.width, shape.height, shape.levels, options.usage,
                                               shape.format, options.pool, texture);
}

}  // namespace

int32_t CreateTextureFromImage(Device& device, const Image& image, const TextureLoadOptions& options,
                               std::shared_ptr<Texture>* out, std::string* error) {
    TextureShape shape = ShapeFor(image, options);
    std::shared_ptr<Texture> texture;
    int32_t result = CreateShaped(device, shape, options, &texture);
    // The retry applies when the format came from the file. A format the caller named is not
    // swapped for another, and the failure is returned instead. After a swap the formats no longer
    // match, so FillLevels converts the levels rather than copying them.
    if (result < 0 && shape.format != kFmtA8R8G8B8 && options.format == kFmtUnknown) {
        // The file's own format is not one the device takes: the nearest general one.
        shape.format = kFmtA8R8G8B8;
        result = CreateShaped(device, shape, options, &texture);
    }
    if (result < 0) {
        if (error) *error = "texture creation failed";
        return result;
    }
    result = FillLevels(
        image, shape, options.colorKey,
        [&](uint32_t face, uint32_t level, const uint8_t* bytes, uint32_t pitch, uint32_t rows) {
            return WriteLevel(*texture, face, level, bytes, pitch, rows);
        },
        error);
    // A failed lock or unlock arrives here with its own code and without a text in *error;
    // FillLevels sets a text for the format failures it finds itself.
    if (result < 0) return result;
    *out = std::move(texture);
    return kOk;
}

bool PrepareTexture(const Image& image, const TextureLoadOptions& options, PreparedTexture* out,
                    std::string* error) {
    if (options.format == kFmtUnknown) {
        if (error) *error = "no format asked for";
        return false;
    }
    const TextureShape shape = ShapeFor(image, options);
    PreparedTexture prepared;
    prepared.options = options;
    const int32_t result = FillLevels(
        image, shape, options.colorKey,
        [&](uint32_t face, uint32_t level, const uint8_t* bytes, uint32_t pitch, uint32_t rows) {
            PreparedTexture::Level made;
            made.face = face;
            made.level = level;
            made.pitch = pitch;
            made.rows = rows;
            // The bytes have to be copied, because the pointer leads into the picture or into a
            // buffer that lives for one level.
            made.bytes.assign(bytes, bytes + static_cast<size_t>(pitch) * rows);
            prepared.levels.push_back(std::move(made));
            return kOk;
        },
        error);
    if (result < 0) return false;
    prepared.width = shape.width;
    prepared.height = shape.height;
    prepared.levelCount = shape.levels;
    *out = std::move(prepared);
    return true;
}

int32_t CreateTextureFromPrepared(Device& device, const PreparedTexture& prepared, std::shared_ptr<Texture>* out,
                                  std::string* error) {
    TextureShape shape;
    shape.width = prepared.width;
    shape.height = prepared.height;
    shape.levels = prepared.levelCount;
    // The stored bytes are already in this format, so there is no fallback to another one here: a
    // device that refuses it makes the call fail.
    shape.format = prepared.options.format;
    shape.faces = prepared.options.cube ? 6 : 1;
    std::shared_ptr<Texture> texture;
    int32_t result = CreateShaped(device, shape, prepared.options, &texture);
    if (result < 0) {
        if (error) *error = "texture creation failed";
        return result;
    }
    for (const PreparedTexture::Level& level : prepared.levels) {
        // Each stored level carries its own face and level number, so the writes do not depend on
        // its place in the list.
        result = WriteLevel(*texture, level.face, level.level, level.bytes.data(), level.pitch, level.rows);
        if (result < 0) return result;
    }
    *out = std::move(texture);
    return kOk;
}

int32_t CreateTextureFromFileInMemory(Device& device, const uint8_t* data, size_t size,
                                      const TextureLoadOptions& options, ImageInfo* info,
                                      std::shared_ptr<Texture>* out, std::string* error) {
    Image image;
    if (!DecodeImage(data, size, &image, error)) return kErrInvalidData;
    // The info describes the file, not the texture made from it, and is filled before the texture
    // is created. It is therefore set even when creation then fails.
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
