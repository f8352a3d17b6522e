// The ground the map writer builds for the sample planet agrees with its hex grid: every land hex
// stands above the water and every sea hex below it, and the surf lines run where the drawn
// ground crosses the water. Heights are read from the patches' triangles, the ground on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "model/maps/map_description.h"
#include "model/maps/map_terrain_section.h"
#include "model/maps/patch_ground_strip.h"
#include "model/tests/maps/drawn_ground.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"

namespace {

constexpr int32_t kSea = 1;
// A hex's corners lie this far from its centre (two thirds of the hex spacing of 62).
constexpr float kHexReach = 41.4f;

class SampleGroundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto bytes = plat::ReadWholeFile(qrvtest::SourcePath("content/maps/sample_planet.txt").string());
        ASSERT_TRUE(bytes);
        std::string error;
        map_ = new XMapDescription;
        ASSERT_TRUE(ParseMapDescription(std::string(bytes->begin(), bytes->end()), *map_, error)) << error;
        section_ = new XTerrainSectionData;
        ASSERT_TRUE(BuildTerrainSection(*map_, *section_, error)) << error;
        drawn_ = new groundtest::DrawnGround(*section_);
    }
    static void TearDownTestSuite() {
        delete map_;
        delete section_;
        delete drawn_;
    }

    float width() const { return section_->hexSpacing * static_cast<float>(map_->width); }
    float depth() const { return section_->rowSpacing * static_cast<float>(map_->height); }

    // The ground at a world point as it is drawn; none off the map (the last row's hexes reach
    // past its edge). A shore point off the map fails the test.
    // The patches leave out the cells that lie wholly a unit or more under the water (the water is
    // drawn over them): read there as that depth.
    std::optional<float> drawnGround(float x, float z) const {
        if (drawn_->leftOut(x, z)) return section_->waterLevel - XPatchGroundStrip::kDepthLeftOut;
        return drawn_->height(x, z);
    }
    float ground(float x, float z) const {
        const std::optional<float> h = drawnGround(x, z);
        EXPECT_TRUE(h.has_value()) << "no drawn ground at " << x << ", " << z;
        return h.value_or(0.0f);
    }

    // The terrain of the hex whose centre is nearest the point (the grid's own hex test), -1
    // where the nearest hex of the grid lies too far for the point to be inside it (off the map).
    int32_t terrainAt(float x, float z) const {
        const float s = section_->hexSpacing, r = section_->rowSpacing;
        const float xs = x - 2.0f * s / 3.0f, zs = -z - r;
        int32_t best = -1;
        float bestD = 1e30f;
        const int32_t c0 = static_cast<int32_t>(std::floor(xs / s)), r0 = static_cast<int32_t>(std::floor(zs / r));
        for (int32_t c = c0 - 1; c <= c0 + 2; ++c) {
            for (int32_t w = r0 - 1; w <= r0 + 2; ++w) {
                if (((c ^ w) & 1) != 0 || c < 0 || w < 0 || c >= map_->width || w >= map_->height) continue;
                const float dx = xs - s * static_cast<float>(c), dz = zs - r * static_cast<float>(w);
                if (dx * dx + dz * dz < bestD) {
                    bestD = dx * dx + dz * dz;
                    best = map_->terrain[static_cast<size_t>(c + w * map_->width)];
                }
            }
        }
        return bestD <= kHexReach * kHexReach ? best : -1;
    }

    static XMapDescription* map_;
    static XTerrainSectionData* section_;
    static groundtest::DrawnGround* drawn_;
};

XMapDescription* SampleGroundTest::map_ = nullptr;
XTerrainSectionData* SampleGroundTest::section_ = nullptr;
groundtest::DrawnGround* SampleGroundTest::drawn_ = nullptr;

TEST_F(SampleGroundTest, EveryHexStandsOnItsSideOfTheWater) {
    const float s = section_->hexSpacing, r = section_->rowSpacing, water = section_->waterLevel;
    int land = 0, sea = 0;
    for (int32_t row = 0; row < map_->height; ++row) {
        for (int32_t col = row & 1; col < map_->width; col += 2) {
            const int32_t terrain = map_->terrain[static_cast<size_t>(col + row * map_->width)];
            const float x = s * static_cast<float>(col) + 2.0f * s / 3.0f, z = -(r * static_cast<float>(row + 1));
            // A small ring round the centre too: the whole middle of the hex is on its side.
            for (float a = 0.0f; a < 6.3f; a += 1.0472f) {
                for (float reach : {0.0f, 12.0f}) {
                    const std::optional<float> at = drawnGround(x + reach * std::cos(a), z + reach * std::sin(a));
                    if (!at) continue;
                    const float h = *at;
                    if (terrain == kSea) {
                        EXPECT_LT(h, water) << "sea hex " << col << ", " << row;
                    } else {
                        EXPECT_GT(h, water) << "land hex " << col << ", " << row << " (terrain " << terrain << ")";
                    }
                }
            }
            ++(terrain == kSea ? sea : land);
        }
    }
    EXPECT_GT(land, 200);
    EXPECT_GT(sea, 200);
}

// The surf's points lie on the shore the player sees: where the blended ground goes down into
// the water, not on the grid's hex corners, which the blending rounds off (grey strips of surf
// lay in open water off the drawn shore, and in the straits).
TEST_F(SampleGroundTest, EveryPointOfTheSurfLiesOnTheDrawnWaterline) {
    const float water = section_->waterLevel;
    int points = 0, onShore = 0;
    for (const auto& line : section_->shoreLines)
        for (const auto& p : line) {
            ++points;
            const float h = ground(p[0] * width(), p[2] * depth());
            onShore += std::fabs(h - water) < 0.5f ? 1 : 0;
        }
    ASSERT_GT(points, 100);
    EXPECT_EQ(onShore, points) << onShore << " of " << points << " points on the waterline";
}

TEST_F(SampleGroundTest, TheSurfRunsWhereTheGroundMeetsTheWater) {
    // Across the middle of the stretches of a shore line: the drawn ground above the water on one
    // side and below it on the other, a few units away, never the world outside the map. A stretch
    // cuts across the rounded shore where it bends, so a few may lie wholly on one side.
    ASSERT_FALSE(section_->shoreLines.empty());
    const float water = section_->waterLevel;
    int stretches = 0, across = 0;
    int alongTheEdge = 0;
    for (const auto& line : section_->shoreLines) {
        for (size_t i = 1; i < line.size(); ++i) {
            const float ax = line[i - 1][0] * width(), az = line[i - 1][2] * depth();
            const float bx = line[i][0] * width(), bz = line[i][2] * depth();
            const float mx = (ax + bx) / 2, mz = (az + bz) / 2;
            const float len = std::hypot(bx - ax, bz - az);
            ASSERT_GT(len, 1.0f);
            const float nx = -(bz - az) / len, nz = (bx - ax) / len;
            constexpr float kReach = 9.0f;
            const float px = mx + nx * kReach, pz = mz + nz * kReach, qx = mx - nx * kReach, qz = mz - nz * kReach;
            if (terrainAt(px, pz) < 0 || terrainAt(qx, qz) < 0) {
                ++alongTheEdge;
                continue;
            }
            ++stretches;
            across += (ground(px, pz) < water) != (ground(qx, qz) < water) ? 1 : 0;
        }
    }
    EXPECT_GT(stretches, 100);
    EXPECT_GE(across * 100, stretches * 90) << across << " of " << stretches << " stretches across the shore";
    // The water goes on past the map's edge: no surf runs along it.
    EXPECT_EQ(alongTheEdge, 0);
}

}  // namespace
