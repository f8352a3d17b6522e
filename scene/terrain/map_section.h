#pragma once
// The terrain section of a map file, checked before anything is made from it. The section is
// outside input: every count and blob length is checked against the bytes left and the reader's
// blob limit, and the shape rules the map needs (a height field with samples, a square
// power-of-two patch grid, at least one texture and whole buffer blocks per patch) are checked
// here, so that a section that passes can be installed without further surprises.
//
// Layout (little-endian, u32 unless said): hex columns, hex rows, hex spacing f32, row spacing
// f32, water level f32, patch columns W, patch rows H; W x H patch records column by column
// (vertex blob "VB00", index blob "IB00", texture count t, t texture blobs); the height-field
// blob; four environment texture blobs; diffuse light 4 x f32; light position 3 x f32; light,
// terrain and water materials (17 x f32 each); background colour 4 x f32; m placement records of
// 148 bytes; k shore lines of n points (3 x f32). A blob is a u32 length and its bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_math.h"
#include "scene/terrain/map.h"

struct enByteSpan {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

struct enTerrainSection {
    // The reader's one scratch buffer: no blob may be longer.
    static constexpr uint32_t kMaxBlobBytes = 4202500;
    // A whole section read from a stream may not be longer than this.
    static constexpr int64_t kMaxSectionBytes = 256ll * 1024 * 1024;

    struct Patch {
        enByteSpan vertices;  // the whole "VB00" block
        enByteSpan indices;   // the whole "IB00" block
        std::vector<enByteSpan> textures;
    };

    uint32_t hexColumns = 0;
    uint32_t hexRows = 0;
    float hexSpacing = 0.0f;
    float rowSpacing = 0.0f;
    float waterLevel = 0.0f;
    int32_t patchColumns = 0;
    int32_t patchRows = 0;
    std::vector<Patch> patches;  // file order: column by column
    enByteSpan heightField;
    enByteSpan environment[4];
    float diffuseLight[4] = {0, 0, 0, 0};
    plat::gfx::Vec3 lightPosition;
    plat::gfx::Material lightMaterial;
    plat::gfx::Material terrainMaterial;
    plat::gfx::Material waterMaterial;
    float backgroundColour[4] = {0, 0, 0, 0};
    std::vector<enMapPlacement> placements;
    std::vector<std::vector<plat::gfx::Vec3>> shoreLines;  // as stored: fractions of the world size
};

// Reads and checks the whole section. False with the reason in error (nothing logged).
bool ParseTerrainSection(const uint8_t* data, size_t size, enTerrainSection& out, std::string& error);
