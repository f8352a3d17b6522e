/*
 * Checks that a file container copies its bytes from a moving cursor, keeps a zero behind them and
 * swaps its block on each further fill, down to an empty one.
 */
#include "core/files/resource_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ResourceFileContainer, FillCopiesTheBytesAndAdvancesTheCursor) {
    // The length 7 keeps the embedded zero, so the first fill takes "ab", the zero and "c", and
    // leaves "def" for the second.
    const std::string source("ab\0cdef", 7);
    const uint8_t* cursor = reinterpret_cast<const uint8_t*>(source.data());
    auto* container = new enResourceFileContainer();
    container->fill(cursor, 4);
    EXPECT_EQ(cursor, reinterpret_cast<const uint8_t*>(source.data()) + 4);
    EXPECT_EQ(container->size(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(container->bytes()), 4), source.substr(0, 4));
    EXPECT_NE(container->bytes(), reinterpret_cast<const uint8_t*>(source.data()));  // an own copy
    EXPECT_EQ(container->bytes()[4], 0);                                             // readable as text

    // A second fill (a reload) replaces the block.
    container->fill(cursor, 3);
    EXPECT_EQ(container->size(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(container->bytes()), 3), "def");
    container->fill(cursor, 0);
    EXPECT_EQ(container->size(), 0);
    // Even a fill of 0 bytes leaves a block, which holds just the closing zero.
    ASSERT_NE(container->bytes(), nullptr);
    EXPECT_EQ(container->bytes()[0], 0);
    EXPECT_EQ(container->typeCode, 0);
    EXPECT_EQ(container->clone(), nullptr);
    EXPECT_EQ(container->restoreDeviceObjects(), 0);
    container->Release();
}

}  // namespace
