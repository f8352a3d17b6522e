#pragma once
// Field offsets and flag bits of the DDS header, shared by the reader and the writer.
#include <cstdint>

namespace plat::gfx {

// Magic (4) + header (124).
constexpr uint32_t kDdsFileHeaderSize = 128;

// Offsets inside the 124-byte header (after the magic).
constexpr uint32_t kDdsOffSize = 0;
constexpr uint32_t kDdsOffFlags = 4;
constexpr uint32_t kDdsOffHeight = 8;
constexpr uint32_t kDdsOffWidth = 12;
constexpr uint32_t kDdsOffPitchOrLinearSize = 16;
constexpr uint32_t kDdsOffDepth = 20;
constexpr uint32_t kDdsOffMipMapCount = 24;
constexpr uint32_t kDdsOffPixelFormat = 72;
constexpr uint32_t kDdsOffCaps = 104;
constexpr uint32_t kDdsOffCaps2 = 108;

constexpr uint32_t kDdsdCaps = 0x1;
constexpr uint32_t kDdsdHeight = 0x2;
constexpr uint32_t kDdsdWidth = 0x4;
constexpr uint32_t kDdsdPitch = 0x8;
constexpr uint32_t kDdsdPixelFormat = 0x1000;
constexpr uint32_t kDdsdMipMapCount = 0x20000;
constexpr uint32_t kDdsdLinearSize = 0x80000;

constexpr uint32_t kDdpfAlphaPixels = 0x1;
constexpr uint32_t kDdpfAlpha = 0x2;
constexpr uint32_t kDdpfFourCc = 0x4;
constexpr uint32_t kDdpfRgb = 0x40;
constexpr uint32_t kDdpfLuminance = 0x20000;
constexpr uint32_t kDdpfBumpDuDv = 0x80000;

constexpr uint32_t kDdsCapsComplex = 0x8;
constexpr uint32_t kDdsCapsTexture = 0x1000;
constexpr uint32_t kDdsCapsMipMap = 0x400000;
constexpr uint32_t kDdsCaps2Cubemap = 0x200;
constexpr uint32_t kDdsCaps2AllFaces = 0xFC00;
constexpr uint32_t kDdsCaps2Volume = 0x200000;

}  // namespace plat::gfx
