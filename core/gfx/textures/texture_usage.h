#pragma once
// The texture usage types and surface kinds: per row, the memory pool, the usage, the mip chain,
// whether the texture size divisor shrinks it, its colour key and the pixel formats to try for
// 16-bit and for 32-bit textures. The device rebuilds the chosen formats after it is created and
// after every reset.
#include <cstdint>

#include "platform/gfx/gfx_device.h"

constexpr int kTextureUsageCount = 10;
// A texture whose usage type is not set yet; the caller's default replaces it.
constexpr int kUsageTypeNotSet = 10;
constexpr int kSurfaceKindCount = 3;

struct enTextureUsage {
    plat::gfx::Format format16 = plat::gfx::kFmtUnknown;
    plat::gfx::Format format32 = plat::gfx::kFmtUnknown;
    plat::gfx::Pool pool = plat::gfx::kPoolManaged;
    uint32_t usage = 0;
    bool mipChain = true;
    bool scaled = false;
    uint32_t colorKey = 0;
    uint32_t clearColor16 = 0;
    uint32_t clearColor32 = 0;
    bool cube = false;
};

struct enSurfaceFormat {
    bool depthStencil = false;
    uint32_t usage = 0;
    plat::gfx::Format format16 = plat::gfx::kFmtUnknown;
    plat::gfx::Format format32 = plat::gfx::kFmtUnknown;
};

extern enTextureUsage gTextureUsages[kTextureUsageCount];
extern enSurfaceFormat gSurfaceFormats[kSurfaceKindCount];

// For every usage type and both columns, the first candidate the adapter takes (unknown when
// none does), then the clear colours of usage type 8.
void BuildTextureFormatTable(plat::gfx::System& system, uint32_t adapter, plat::gfx::DeviceType type,
                             plat::gfx::Format displayFormat);
void BuildSurfaceFormatTable(plat::gfx::System& system, uint32_t adapter, plat::gfx::DeviceType type,
                             plat::gfx::Format displayFormat);

// The chosen format of a usage type for the current 32-bit-textures flag.
plat::gfx::Format ChosenTextureFormat(int usageType);
// The chosen format of a surface kind for the current 32-bit-surfaces flag.
plat::gfx::Format ChosenSurfaceFormat(int kind);
