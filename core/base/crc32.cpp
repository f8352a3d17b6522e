#include "core/base/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

uint32_t Crc32(const void* data, size_t length) {
    // zlib computes exactly this CRC; it takes lengths as uInt, so large blocks go in slices.
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* bytes = static_cast<const Bytef*>(data);
    while (bytes && length > 0) {
        const size_t slice = std::min<size_t>(length, std::numeric_limits<uInt>::max());
        crc = crc32(crc, bytes, static_cast<uInt>(slice));
        bytes += slice;
        length -= slice;
    }
    return static_cast<uint32_t>(crc);
}
