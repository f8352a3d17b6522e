#pragma once
// A decoded picture file: one face (or six for a cube) of one or more mip levels in one pixel
// format, and the decoders of the picture files the engine reads. Every decoder takes the
// whole file as bytes, checks every size, count and offset against what is there, and refuses
// a bad file with a reason instead of reading beyond it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/gfx_types.h"

namespace plat::gfx {

// Largest width or height of a picture and largest texel count of one level; bigger files are
// refused before anything is allocated.
constexpr uint32_t kMaxImageDimension = 8192;
constexpr uint64_t kMaxImageTexels = 16u * 1024u * 1024u;

enum class ImageFileFormat : uint32_t { kBmp = 0, kJpg = 1, kTga = 2, kPng = 3, kDds = 4 };

struct Image {
    Format format = kFmtUnknown;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 1;
    uint32_t faces = 1;  // 6 for a cube
    ImageFileFormat fileFormat = ImageFileFormat::kBmp;
    // Face by face, each face's levels from the largest, each level tightly packed (rows of
    // RowPitch bytes).
    std::vector<uint8_t> data;

    size_t levelOffset(uint32_t face, uint32_t level) const;
    uint32_t levelWidth(uint32_t level) const;
    uint32_t levelHeight(uint32_t level) const;
    uint32_t levelPitch(uint32_t level) const;
    size_t levelSize(uint32_t level) const;
    const uint8_t* levelData(uint32_t face, uint32_t level) const {
        return data.data() + levelOffset(face, level);
    }
    uint8_t* levelData(uint32_t face, uint32_t level) { return data.data() + levelOffset(face, level); }
};

// Stores text as the decoder's error and returns false, the decoders' one way to fail.
inline bool DecodeFailure(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

// DDS: uncompressed RGB, alpha, luminance and bump formats, DXT1 to DXT5, mip chains, cube maps.
bool DecodeDds(const uint8_t* data, size_t size, Image* out, std::string* error);
// TGA: colour-mapped, true-colour and grey, plain or run-length encoded; to B, G, R, A.
bool DecodeTga(const uint8_t* data, size_t size, Image* out, std::string* error);
// BMP: 1, 4, 8, 16, 24 and 32 bits, plain or with bit fields, bottom-up or top-down; to B, G, R, A.
bool DecodeBmp(const uint8_t* data, size_t size, Image* out, std::string* error);
// JPEG through libjpeg; a corrupt file is refused, never ends the process.
bool DecodeJpeg(const uint8_t* data, size_t size, Image* out, std::string* error);
// By the file's signature: DDS, BMP, JPEG, else TGA (which has none) when the header is that of
// a TGA picture; anything else is refused as "unknown picture format".
bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* error);

// Baseline JPEG of width x height pixels given as 32-bit words (B, G, R, A bytes in memory),
// rows of pitch bytes, at a quality 0..100. False with a reason when libjpeg reports an error.
bool EncodeJpeg(const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch, int quality,
                std::vector<uint8_t>* out, std::string* error);

}  // namespace plat::gfx
