// A terrain patch's ground bake over hostile bytes: the first byte splits the rest into the
// patch's colour texture and the detail texture (DDS files), the next four give the patch's grid
// place and extent; a bake that succeeds has the colour texture's size and reads back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/images/image.h"
#include "scene/terrain/ground_bake.h"

namespace gfx = plat::gfx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const int8_t column = static_cast<int8_t>(data[1]), row = static_cast<int8_t>(data[2]);
    const float width = static_cast<float>(data[3]) * 8.0f, depth = static_cast<float>(data[4]) * 8.0f;
    const uint8_t* rest = data + 5;
    const size_t left = size - 5;
    const size_t split = left == 0 ? 0 : (static_cast<size_t>(data[0]) * left) / 255;
    enGroundBakeInput in;
    in.patchFile = rest;
    in.patchSize = split;
    in.detailFile = rest + split;
    in.detailSize = left - split;
    in.column = column;
    in.row = row;
    in.patchWidth = width;
    in.patchDepth = depth;
    std::vector<uint8_t> dds;
    std::string error;
    if (!BakeGround(in, &dds, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    gfx::Image patch, baked;
    if (!gfx::DecodeDds(rest, split, &patch, nullptr) || !gfx::DecodeDds(dds.data(), dds.size(), &baked, nullptr))
        std::abort();
    if (baked.width != patch.width || baked.height != patch.height || baked.format != gfx::kFmtA8R8G8B8)
        std::abort();
    return 0;
}
