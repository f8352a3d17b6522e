/*
 * Checks adding and subtracting whole counter tables: each element's result, output written over
 * either input, and wrap-around at the 32-bit limits.
 */
#include "core/base/counter_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using Table = std::array<int32_t, kCounterTableSize>;

TEST(CounterTables, SumAndDifferenceOverwriteEveryCounter) {
    Table a{}, b{}, out{};
    for (int i = 0; i < kCounterTableSize; ++i) {
        a[i] = i * 3;
        b[i] = 100 - i;
    }
    // No expected value falls below -100, so a counter left unwritten shows up as -999.
    out.fill(-999);
    AddCounterTables(a.data(), b.data(), out.data());
    // 3i + (100 - i) is 2i + 100; the difference below, 3i - (100 - i), is 4i - 100.
    for (int i = 0; i < kCounterTableSize; ++i) EXPECT_EQ(out[i], 2 * i + 100) << i;
    out.fill(-999);
    SubtractCounterTables(a.data(), b.data(), out.data());
    for (int i = 0; i < kCounterTableSize; ++i) EXPECT_EQ(out[i], 4 * i - 100) << i;
}

TEST(CounterTables, OutputMayBeAnInput) {
    Table a{}, b{};
    a.fill(5);
    b.fill(2);
    AddCounterTables(a.data(), b.data(), a.data());
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(a[99], 7);
    // The output is now the second operand, and a still holds the sums: 7 - 2 = 5.
    SubtractCounterTables(a.data(), b.data(), b.data());
    EXPECT_EQ(b[0], 5);
    EXPECT_EQ(b[99], 5);
}

TEST(CounterTables, CountersWrapInsteadOfOverflowing) {
    Table a{}, b{}, out{};
    a[0] = INT32_MAX;
    b[0] = 1;
    a[1] = INT32_MIN;
    b[1] = 1;
    AddCounterTables(a.data(), b.data(), out.data());
    EXPECT_EQ(out[0], INT32_MIN);
    SubtractCounterTables(a.data(), b.data(), out.data());
    EXPECT_EQ(out[1], INT32_MAX);
}

}  // namespace
