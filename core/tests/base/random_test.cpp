#include "core/base/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FollowsTheRuntimeSequence) {
    // The first values of the Windows runtime's rand() after srand(1) and srand(1234).
    XSrand(1);
    const int expectedSeed1[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int v : expectedSeed1) EXPECT_EQ(XRand(), v);
    XSrand(1234);
    const int expectedSeed1234[] = {4068, 213, 12761, 8758};
    for (int v : expectedSeed1234) EXPECT_EQ(XRand(), v);
}

TEST(Random, StaysInFifteenBits) {
    XSrand(0xDEADBEEF);
    for (int i = 0; i < 100000; ++i) {
        int v = XRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kRandMax);
    }
}

}  // namespace
