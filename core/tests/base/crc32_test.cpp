/*
 * Checks the checksum against known values, including empty input given as a null pointer, and its
 * response to a small change.
 */
#include "core/base/crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(Crc32, StandardCheckValues) {
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("", 0), 0u);
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
    const char* fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(Crc32(fox, std::strlen(fox)), 0x414FA339u);
    const std::vector<unsigned char> zeros(32, 0);
    EXPECT_EQ(Crc32(zeros.data(), zeros.size()), 0x190A55ADu);
}

TEST(Crc32, OneFlippedBitChangesTheSum) {
    std::vector<unsigned char> data(4096);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + 3);
    const uint32_t clean = Crc32(data.data(), data.size());
    // 0x10 has a single bit set, so exactly one bit flips; a CRC detects every single-bit change,
    // so the sums must differ.
    data[2000] ^= 0x10;
    EXPECT_NE(Crc32(data.data(), data.size()), clean);
}

}  // namespace
