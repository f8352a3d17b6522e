// The TGA reader over hostile bytes: a picture that reads holds exactly its texels, and its
// bytes go back through DXT compression and out again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gfx/images/image.h"
#include "platform/gfx/images/pixel_format.h"

namespace gfx = plat::gfx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::Image image;
    if (!gfx::DecodeTga(data, size, &image, nullptr)) return 0;
    if (image.data.size() != static_cast<size_t>(image.width) * image.height * 4) std::abort();
    if (static_cast<uint64_t>(image.width) * image.height <= 64 * 64) {
        std::vector<uint8_t> dxt(
            static_cast<size_t>(gfx::LevelBytes(gfx::kFmtDxt5, image.width, image.height)));
        gfx::ConvertFromBgra(gfx::kFmtDxt5, image.data.data(), image.width, image.height, dxt.data(),
                             gfx::RowPitch(gfx::kFmtDxt5, image.width));
        std::vector<uint8_t> back(image.data.size());
        gfx::ConvertToBgra(gfx::kFmtDxt5, dxt.data(), gfx::RowPitch(gfx::kFmtDxt5, image.width), image.width,
                           image.height, back.data());
    }
    return 0;
}
