/*
 * Builds the whole PNG in memory: the rows are repacked, deflated in one call and wrapped in
 * chunks, and the path is touched only once that has succeeded.
 */
#include "tools/png_file.h"

#include <zlib.h>

#include <vector>

#include "platform/sys/files.h"

bool WritePng(const std::string& path, const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch) {
    std::vector<uint8_t> raw;
    // Each row takes one filter byte plus three per pixel, so 7 bytes at width 2.
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by pitch, so padding after the last pixel is skipped.
            const uint8_t* p = bgra + static_cast<size_t>(y) * pitch + x * 4;
            raw.insert(raw.end(), {p[2], p[1], p[0]});
        }
    }
    // packedSize goes into compress as the buffer's capacity and comes back as the length used,
    // hence the resize after it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The big-endian length counts the body alone, while the CRC covers type and body, so start is
    // taken after the length.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& body) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(body.size() >> shift));
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), body.begin(), body.end());
        const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
    };
    std::vector<uint8_t> header;
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<uint8_t>(v >> shift));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return plat::WriteFileAtomically(path, out.data(), out.size());
}
