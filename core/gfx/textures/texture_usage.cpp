/*
 * Picks the pixel formats that textures and surfaces get on the current adapter and keeps them in
 * two global tables. The build functions walk fixed candidate lists, ask the device system about
 * one format after another and store the first accepted one, separately for the 16-bit and the
 * 32-bit column. The two lookup functions then read one column, chosen by a global flag. Until a
 * table is built its formats are kFmtUnknown, so building has to come before the first lookup.
 */
#include "core/gfx/textures/texture_usage.h"

#include <vector>

#include "core/gfx/video_mode.h"

using namespace plat::gfx;

enTextureUsage gTextureUsages[kTextureUsageCount];
enSurfaceFormat gSurfaceFormats[kSurfaceKindCount];

namespace {

// Input for one entry of gTextureUsages. The candidates stand in order of preference, because the
// search stops at the first accepted one.
struct UsageRow {
    bool cube;
    Pool pool;
    uint32_t usage;
    bool mipChain;
    bool scaled;
    uint32_t colorKey;
    std::vector<Format> candidates16;
    std::vector<Format> candidates32;
};

// A row's position is its usage type number, so rows cannot be reordered freely, and there must be
// at least kTextureUsageCount of them because the build loop indexes without a bounds check. The
// list is built on the first call and reused afterwards.
const std::vector<UsageRow>& UsageRows() {
    static const std::vector<UsageRow> rows = {
        {false,
         kPoolManaged,
         0,
         true,
         true,
         0,
         {kFmtDxt1, kFmtR5G6B5, kFmtX1R5G5B5, kFmtX4R4G4B4},
         {kFmtDxt1, kFmtR8G8B8, kFmtX8R8G8B8}},
        {false,
         kPoolManaged,
         0,
         true,
         true,
         0,
         {kFmtDxt5, kFmtA4R4G4B4, kFmtA1R5G5B5, kFmtA8R3G3B2},
         {kFmtDxt5, kFmtA8R8G8B8, kFmtA2B10G10R10}},
        {false,
         kPoolManaged,
         0,
         true,
         false,
         0xFFFF00FFu,
         {kFmtA4R4G4B4, kFmtA1R5G5B5, kFmtA8R3G3B2},
         {kFmtA8R8G8B8, kFmtA2B10G10R10}},
        {false,
         kPoolDefault,
         kUsageRenderTarget,
         false,
         true,
         0,
         {kFmtX1R5G5B5, kFmtR5G6B5, kFmtX8R8G8B8, kFmtA8R8G8B8},
         {kFmtX8R8G8B8, kFmtA8R8G8B8, kFmtX1R5G5B5, kFmtR5G6B5}},
        {false,
         kPoolDefault,
         kUsageDepthStencil,
         false,
         false,
         0,
         {kFmtD16, kFmtD16Lockable, kFmtD24S8, kFmtD24S8},
         {kFmtD32, kFmtD24X8}},
        {false, kPoolDefault, kUsageDepthStencil, false, false, 0, {kFmtD15S1}, {kFmtD24S8, kFmtD24X4S4}},
        {false,
         kPoolManaged,
         0,
         true,
         false,
         0,
         {kFmtA4R4G4B4, kFmtA1R5G5B5, kFmtA8R3G3B2},
         {kFmtA8R8G8B8, kFmtA2B10G10R10}},
        {false, kPoolManaged, 0, false, false, 0xFFFF00FFu, {kFmtA8R8G8B8}, {kFmtA8R8G8B8}},
        {false,
         kPoolDefault,
         kUsageRenderTarget,
         false,
         false,
         0,
         {kFmtX1R5G5B5, kFmtR5G6B5, kFmtX8R8G8B8, kFmtA8R8G8B8},
         {kFmtX8R8G8B8, kFmtA8R8G8B8, kFmtX1R5G5B5, kFmtR5G6B5}},
        {true,
         kPoolManaged,
         0,
         true,
         true,
         0,
         {kFmtDxt1, kFmtR5G6B5, kFmtX1R5G5B5, kFmtX4R4G4B4},
         {kFmtDxt1, kFmtR8G8B8, kFmtX8R8G8B8}},
    };
    return rows;
}

// A result of 0 or above counts as accepted. For usage type 0 in the 16-bit column, an adapter
// that refuses DXT1 but takes R5G6B5 yields R5G6B5, and the two formats after it are not asked
// about.
Format FirstSupported(System& system, uint32_t adapter, DeviceType type, Format display, uint32_t usage,
                      ResourceType resourceType, const std::vector<Format>& candidates) {
    for (Format f : candidates) {
        if (system.checkDeviceFormat(adapter, type, display, usage, resourceType, f) >= 0) return f;
    }
    return kFmtUnknown;
}

bool IsGreyClearFormat(Format f) {
    return f == kFmtA8R8G8B8 || f == kFmtX8R8G8B8 || f == kFmtR5G6B5 || f == kFmtX1R5G5B5;
}

}  // namespace

void BuildTextureFormatTable(System& system, uint32_t adapter, DeviceType type, Format displayFormat) {
    const std::vector<UsageRow>& rows = UsageRows();
    for (int i = 0; i < kTextureUsageCount; ++i) {
        const UsageRow& row = rows[i];
        enTextureUsage& u = gTextureUsages[i];
        // Support is asked per resource type, so a cube row has to be checked as a cube texture:
        // the answer for a flat texture need not hold for it.
        const ResourceType rt = row.cube ? kRtypeCubeTexture : kRtypeTexture;
        u.format16 = FirstSupported(system, adapter, type, displayFormat, row.usage, rt, row.candidates16);
        u.format32 = FirstSupported(system, adapter, type, displayFormat, row.usage, rt, row.candidates32);
        u.pool = row.pool;
        u.usage = row.usage;
        u.mipChain = row.mipChain;
        u.scaled = row.scaled;
        u.colorKey = row.colorKey;
        u.cube = row.cube;
        // Reset on every build, so a rebuild with another display format leaves no old clear
        // colour behind.
        u.clearColor16 = u.clearColor32 = 0;
    }
    // Has to follow the loop, which chooses the two formats tested here and zeroes the clear
    // colours. Formats outside the grey list, kFmtUnknown included, clear to 0.
    enTextureUsage& target = gTextureUsages[8];
    target.clearColor16 = IsGreyClearFormat(target.format16) ? 0x808080u : 0;
    target.clearColor32 = IsGreyClearFormat(target.format32) ? 0x808080u : 0;
}

void BuildSurfaceFormatTable(System& system, uint32_t adapter, DeviceType type, Format displayFormat) {
    const std::vector<Format> c16[kSurfaceKindCount] = {
        {kFmtR5G6B5, kFmtX1R5G5B5}, {kFmtD16, kFmtD16Lockable, kFmtD24X8, kFmtD24S8}, {kFmtD15S1}};
    const std::vector<Format> c32[kSurfaceKindCount] = {
        {kFmtA8R8G8B8, kFmtX8R8G8B8}, {kFmtD32, kFmtD24X8, kFmtD24S8, kFmtD16}, {kFmtD24S8, kFmtD24X4S4}};
    for (int k = 0; k < kSurfaceKindCount; ++k) {
        enSurfaceFormat& s = gSurfaceFormats[k];
        // Kind 0 is the colour render target; kinds 1 and 2 are depth-stencil surfaces.
        s.depthStencil = k != 0;
        s.usage = k == 0 ? kUsageRenderTarget : kUsageDepthStencil;
        s.format16 = FirstSupported(system, adapter, type, displayFormat, s.usage, kRtypeSurface, c16[k]);
        s.format32 = FirstSupported(system, adapter, type, displayFormat, s.usage, kRtypeSurface, c32[k]);
    }
}

Format ChosenTextureFormat(int usageType) {
    // This also catches kUsageTypeNotSet, which is 10 and so one past the last row.
    if (usageType < 0 || usageType >= kTextureUsageCount) return kFmtUnknown;
    return g32BitTextures ? gTextureUsages[usageType].format32 : gTextureUsages[usageType].format16;
}

Format ChosenSurfaceFormat(int kind) {
    if (kind < 0 || kind >= kSurfaceKindCount) return kFmtUnknown;
    // The flag is read at each call and both columns are kept, so switching it needs no rebuild.
    return g32BitSurfaces ? gSurfaceFormats[kind].format32 : gSurfaceFormats[kind].format16;
}
