#pragma once
// The ground of a terrain patch baked into one texture: the patch's colour texture times the
// detail that repeats over the whole map, doubled as the detail's texture stage doubles it. The
// patch program draws the colour and the detail in two texture stages, so every pixel of the
// ground took two filtered lookups and their blend each frame; with the bake it takes one, which
// on a software rasteriser is a good part of a frame. The bake is made again whenever the
// patch's textures are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct enGroundBakeInput {
    // The patch's colour texture and the map's detail texture, as picture files (DDS).
    const uint8_t* patchFile = nullptr;
    size_t patchSize = 0;
    const uint8_t* detailFile = nullptr;
    size_t detailSize = 0;
    // The patch's place in the grid and its extent in world units; the patch's texture spans it
    // once, the detail repeats (mirrored) every 1 / detailScale world units from the map's corner.
    int32_t column = 0;
    int32_t row = 0;
    float patchWidth = 0.0f;
    float patchDepth = 0.0f;
    float detailScale = 0.01f;
};

// The bake as a DDS picture in 32-bit colour with every smaller level, the size of the patch's
// texture; false with the reason when either picture cannot be read.
bool BakeGround(const enGroundBakeInput& input, std::vector<uint8_t>* dds, std::string* error);
