#pragma once
// Writes a picture as a DDS file: the header the reader expects, then the levels face by face.
#include <cstdint>
#include <vector>

#include "platform/gfx/images/image.h"

namespace plat::gfx {

// False when the format has no DDS description here or the image's data is shorter than its
// levels.
bool EncodeDds(const Image& image, std::vector<uint8_t>* out);

}  // namespace plat::gfx
