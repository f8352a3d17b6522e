// The strip of a terrain patch's grid: every cell with ground near or above the water drawn once
// as two triangles turned upwards, the cells wholly under the water left out.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/maps/patch_ground_strip.h"

namespace {

constexpr int32_t kCellsX = 7, kCellsZ = 5;
constexpr float kWater = 0.0f;

struct StripCase {
    const char* name;
    std::function<float(int32_t row, int32_t column)> height;
    int32_t keptCells;
};

// x east, z north: vertex (row i, column j) stands at (j, -i).
std::array<float, 2> At(int32_t v) {
    return {static_cast<float>(v % (kCellsX + 1)), -static_cast<float>(v / (kCellsX + 1))};
}

class PatchGroundStripTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(PatchGroundStripTest, DrawsEachKeptCellOnceTurnedUp) {
    std::vector<float> heights;
    for (int32_t i = 0; i <= kCellsZ; ++i)
        for (int32_t j = 0; j <= kCellsX; ++j) heights.push_back(GetParam().height(i, j));
    const std::vector<uint16_t> strip = PatchGroundStrip(kCellsX, kCellsZ, heights, kWater);
    ASSERT_GE(strip.size(), 3u);
    std::multiset<std::array<int32_t, 2>> halves;  // each triangle's cell and which half of it
    for (size_t k = 0; k + 2 < strip.size(); ++k) {
        int32_t a = strip[k], b = strip[k + 1], c = strip[k + 2];
        ASSERT_LT(std::max({a, b, c}), (kCellsX + 1) * (kCellsZ + 1));
        if (a == b || b == c || a == c) continue;
        if (k % 2 != 0) std::swap(a, b);  // odd places of a strip are drawn turned back
        const auto pa = At(a), pb = At(b), pc = At(c);
        const float cross = (pb[0] - pa[0]) * (pc[1] - pa[1]) - (pb[1] - pa[1]) * (pc[0] - pa[0]);
        EXPECT_FLOAT_EQ(cross, -1.0f) << "triangle " << a << " " << b << " " << c;
        const float cx = (pa[0] + pb[0] + pc[0]) / 3, cz = (pa[1] + pb[1] + pc[1]) / 3;
        const int32_t column = static_cast<int32_t>(cx), row = static_cast<int32_t>(-cz);
        // The cell's diagonal runs from its north-west corner to its south-east one.
        const bool southWest = -cz - static_cast<float>(row) > cx - static_cast<float>(column);
        halves.insert({row * kCellsX + column, southWest ? 1 : 0});
    }
    int32_t kept = 0;
    for (int32_t i = 0; i < kCellsZ; ++i) {
        for (int32_t j = 0; j < kCellsX; ++j) {
            const float floor = kWater - XPatchGroundStrip::kDepthLeftOut;
            const bool under = GetParam().height(i, j) <= floor && GetParam().height(i, j + 1) <= floor &&
                               GetParam().height(i + 1, j) <= floor &&
                               GetParam().height(i + 1, j + 1) <= floor;
            const size_t expected = under ? 0 : 1;
            EXPECT_EQ(halves.count({i * kCellsX + j, 0}), expected) << "cell " << i << ", " << j;
            EXPECT_EQ(halves.count({i * kCellsX + j, 1}), expected) << "cell " << i << ", " << j;
            kept += under ? 0 : 1;
        }
    }
    EXPECT_EQ(kept, GetParam().keptCells);
    EXPECT_EQ(halves.size(), static_cast<size_t>(2 * kept));
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, PatchGroundStripTest,
    ::testing::Values(StripCase{"AllLand", [](int32_t, int32_t) { return 5.0f; }, kCellsX* kCellsZ},
                      StripCase{"AllSea", [](int32_t, int32_t) { return -14.0f; }, 0},
                      // Just under the water: the shallows' floor is drawn.
                      StripCase{"Shallows", [](int32_t, int32_t) { return -0.5f; }, kCellsX* kCellsZ},
                      // Sea to the west of column 3, land from column 4: the cells across the
                      // shore stay.
                      StripCase{"ShoreDownTheMiddle",
                                [](int32_t, int32_t j) { return j <= 3 ? -10.0f : 4.0f; }, 4 * kCellsZ},
                      // An island in the middle of a sea, and a lake in the middle of land.
                      StripCase{"Island",
                                [](int32_t i, int32_t j) { return i == 2 && j == 3 ? 3.0f : -8.0f; }, 4},
                      StripCase{"Lake", [](int32_t i, int32_t j) { return i == 2 && j == 3 ? -8.0f : 3.0f; },
                                kCellsX* kCellsZ}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

}  // namespace
