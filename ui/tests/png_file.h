/*
 * Builds the complete PNG in memory: packed rows are compressed with zlib, then wrapped in chunks
 * behind the signature. The file is opened only after compression has succeeded, so a failure
 * there leaves an existing file as it was.
 */
#pragma once
// Writes a frame read back from the device as an 8-bit RGB PNG, so that what a test drew can be
// looked at.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace uitest {

// pixels: rows of A8R8G8B8 values, top row first.
inline bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, uint32_t width,
                     uint32_t height) {
    std::vector<uint8_t> raw;
    // Each row takes one filter byte and three bytes a pixel: 2 x 2 pixels need 2 x 7 = 14.
    raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (uint32_t x = 0; x < width; ++x) {
            // The caller must supply at least width x height values. The alpha byte is dropped.
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            raw.insert(raw.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                   static_cast<uint8_t>(p)});
        }
    }
    // Holds the worst case first; compress then overwrites it with the real size, to which the
    // buffer is cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&out](const char* type, const std::vector<uint8_t>& body) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(body.size() >> shift));
        // Taken after the length is written, because the checksum covers the type and body but not
        // the length.
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), body.begin(), body.end());
        const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
    };
    std::vector<uint8_t> header;
    // PNG numbers have their highest byte first, whatever the machine's order: 320 becomes 0, 0,
    // 1, 64.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<uint8_t>(v >> shift));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file.good();
}

}  // namespace uitest
