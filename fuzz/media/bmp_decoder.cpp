// The BMP reader over hostile bytes: a picture that reads holds exactly its texels, and it
// resizes and halves without leaving its rows.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gfx/images/image.h"
#include "platform/gfx/images/pixel_format.h"

namespace gfx = plat::gfx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::Image image;
    if (!gfx::DecodeBmp(data, size, &image, nullptr)) return 0;
    if (image.data.size() != static_cast<size_t>(image.width) * image.height * 4) std::abort();
    if (static_cast<uint64_t>(image.width) * image.height <= 128 * 128) {
        std::vector<uint8_t> half = gfx::HalveBgra(image.data.data(), image.width, image.height);
        std::vector<uint8_t> resized = gfx::ResizeBgra(image.data.data(), image.width, image.height,
                                                       image.width * 3 / 2 + 1, image.height / 3 + 1);
        if (half.empty() || resized.empty()) std::abort();
    }
    return 0;
}
