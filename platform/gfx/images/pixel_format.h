#pragma once
// Sizes of pixel formats and conversion of pixels between them. The working form of every
// conversion is 32-bit B, G, R, A bytes in memory (the A8R8G8B8 layout).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_types.h"

namespace plat::gfx {

bool IsCompressedFormat(Format format);
bool IsDepthFormat(Format format);
// Bits per pixel of an uncompressed colour, depth or index format; 0 for compressed or unknown ones.
uint32_t FormatBits(Format format);
// Bytes of one 4 x 4 block of a compressed format (8 or 16), else 0.
uint32_t BlockBytes(Format format);
// Whether ConvertToBgra / ConvertFromBgra handle the format.
bool IsConvertibleFormat(Format format);
// Whether the format carries an alpha channel (DXT1 counts: its blocks may hold transparent texels).
bool FormatHasAlpha(Format format);

// Bytes of one row (of blocks, for compressed formats) and of a whole level of a given size;
// 0 when the format has no size.
uint32_t RowPitch(Format format, uint32_t width);
uint64_t LevelBytes(Format format, uint32_t width, uint32_t height);
// Rows of pitch bytes in a level (rows of blocks for compressed formats).
uint32_t LevelRows(Format format, uint32_t height);
// Size of mip level n of a size (at least 1).
inline uint32_t MipSize(uint32_t size, uint32_t level) {
    const uint32_t s = level >= 32 ? 0 : size >> level;
    return s ? s : 1;
}
// Levels of a full chain down to 1 x 1.
uint32_t FullMipCount(uint32_t width, uint32_t height);

// Pixels of a width x height level in format (rows of srcPitch bytes) to B, G, R, A bytes
// (width x 4 per row, tightly packed). False for a format it cannot read.
bool ConvertToBgra(Format format, const uint8_t* src, uint32_t srcPitch, uint32_t width, uint32_t height,
                   uint8_t* dst);
// B, G, R, A bytes to format (rows of dstPitch bytes); compressed formats are encoded block by block.
bool ConvertFromBgra(Format format, const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst,
                     uint32_t dstPitch);

// One DXT block to 16 B, G, R, A texels (row by row).
void DecodeDxtBlock(Format format, const uint8_t* block, uint8_t out[64]);
// 16 B, G, R, A texels to one block; DXT1 keeps texels of alpha below 128 transparent.
void EncodeDxtBlock(Format format, const uint8_t texels[64], uint8_t* block);

// A level halved with a 2 x 2 box filter (odd sizes repeat their last row or column).
std::vector<uint8_t> HalveBgra(const uint8_t* src, uint32_t width, uint32_t height);
// A resampled level: each target pixel is the average of the source pixels it covers (a
// triangle-like filter for shrinking, nearest-neighbour blending for growing).
std::vector<uint8_t> ResizeBgra(const uint8_t* src, uint32_t width, uint32_t height, uint32_t newWidth,
                                uint32_t newHeight);

}  // namespace plat::gfx
