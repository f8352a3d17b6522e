#pragma once
// The terrain section of a plain map file, made from a map description: the 3D view's hex
// terrain (patch strips, patch textures painted with each terrain type's look, the height field
// holding every hex on its side of the water), four environment
// textures, lights, materials, placements of effects and the coasts' shore lines. The section is
// built as a record first, so that tests can bend it (truncate it, break a count) before it is
// written.
//
// The description's [scenery] lines steer it (';' starts a comment):
//   patches <side>                       patch grid side, a power of two (default 1)
//   water <level>                        water level (default 0)
//   height <terrain 0..12> <height>      ground height of a terrain type
//   colour <terrain 0..12> <r> <g> <b>   base colour of a terrain type's look (0..255)
//   placement <kind> <column> <row>      an effect of that kind on the hex
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct XMapDescription;

struct XTerrainSectionData {
    // Spacings of the hex grid, as for script-built maps.
    static constexpr float kHexSpacing = 62.0f;
    static constexpr float kRowSpacing = 35.0f;

    struct Patch {
        std::vector<uint8_t> vertices;  // "VB00" block
        std::vector<uint8_t> indices;   // "IB00" block
        std::vector<std::vector<uint8_t>> textures;
    };
    struct Placement {
        int32_t kind = 0;
        float x = 0, y = 0, z = 0;
    };

    uint32_t hexColumns = 0;
    uint32_t hexRows = 0;
    float hexSpacing = kHexSpacing;
    float rowSpacing = kRowSpacing;
    float waterLevel = 0.0f;
    uint32_t patchColumns = 1;
    uint32_t patchRows = 1;
    std::vector<Patch> patches;  // column by column
    std::vector<uint8_t> heightField;
    std::vector<uint8_t> environment[4];
    float diffuseLight[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    float lightPosition[3] = {1500.0f, 3000.0f, -1500.0f};
    // Light, terrain and water materials: diffuse, ambient, specular, emissive (r, g, b, a), power.
    std::array<float, 17> materials[3] = {};
    // A hazy sky: the clear colour beyond the map and what the water mirrors.
    float backgroundColour[4] = {0.56f, 0.68f, 0.80f, 0.0f};
    std::vector<Placement> placements;
    // Points as fractions of the world's width and depth (z negative).
    std::vector<std::vector<std::array<float, 3>>> shoreLines;
};

// False with the reason when a scenery line is not understood.
bool BuildTerrainSection(const XMapDescription& map, XTerrainSectionData& out, std::string& error);
std::vector<uint8_t> SerializeTerrainSection(const XTerrainSectionData& section);
// A little-endian blob: its u32 length, then the bytes.
void AppendBlob(std::vector<uint8_t>& out, const std::vector<uint8_t>& blob);
