// The JPEG reader (pictures of the game's data and of mods) over hostile bytes: libjpeg's errors
// come back as a refusal, never as an end of the process, and a picture that reads holds exactly
// its texels, each opaque.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gfx/images/image.h"

namespace gfx = plat::gfx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::Image image;
    std::string error;
    if (!gfx::DecodeJpeg(data, size, &image, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (image.width == 0 || image.height == 0) std::abort();
    if (image.data.size() != static_cast<size_t>(image.width) * image.height * 4) std::abort();
    for (size_t i = 3; i < image.data.size(); i += 4)
        if (image.data[i] != 255) std::abort();
    return 0;
}
