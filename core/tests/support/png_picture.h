/*
 * Turns a block of 32-bit pixels into a PNG file, for looking at by eye. The pixels become rows of
 * RGB bytes, zlib packs all rows as one stream, and a small helper frames the header, the packed
 * data and the end mark as chunks. The vector overload checks the size and hands on to the pointer
 * one, which does the work.
 */
#pragma once
// A frame read back from a device, written as an 8-bit RGB PNG file so that a person can look at
// what a test drew. Header-only, for every library's tests.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace qrvtest {

// Pixels as A8R8G8B8 words, row by row, top row first.
inline bool WritePng(const std::string& path, const uint32_t* argb, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw;
    // Each row takes one filter byte and three bytes a pixel; a 128 x 96 frame needs 96 x 385 =
    // 36960.
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * width + x];
            // Red, green and blue in the order PNG stores them. The alpha in the top byte is
            // dropped.
            raw.insert(raw.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                   static_cast<uint8_t>(p)});
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    // compress reads packedSize as the room it has and sets it to the length it used, hence the
    // resize afterwards.
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&out](const char* type, const std::vector<uint8_t>& body) {
        // The length is big-endian and counts the body only, while the checksum further down
        // covers type and body but not the length.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(body.size() >> shift));
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), body.begin(), body.end());
        const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
    };
    std::vector<uint8_t> header;
    for (int32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<uint8_t>(v >> shift));
    // The three zeros are the compression method, the filter method and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

inline bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width,
                     uint32_t height) {
    // The pointer overload cannot know how many pixels there are, so a vector that is too short
    // must be stopped here. Extra pixels are ignored.
    if (argb.size() < static_cast<size_t>(width) * height) return false;
    return WritePng(path, argb.data(), static_cast<int32_t>(width), static_cast<int32_t>(height));
}

}  // namespace qrvtest
