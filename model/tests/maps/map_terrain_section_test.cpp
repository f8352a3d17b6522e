// The terrain section the map writer makes from a description's scenery lines.
#include <gtest/gtest.h>

#include <cstring>

#include "model/maps/map_description.h"
#include "model/maps/map_terrain_section.h"

namespace {

// A map of 4 by 4 with sea and hills in turn and no countries, ending in the given scenery lines.
// The parser takes even scenery that the section builder refuses, so the expectation holds for bad
// lines too. It is EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a
// value.
XMapDescription TerrainSectionMap(const std::string& scenery) {
    XMapDescription map;
    std::string error;
    const std::string text = "size 4 4\nterrain ~ 1\nterrain h 8\n[terrain]\n~ h\n h ~\n~ h\n h ~\n[countries]\n. .\n . "
                             ".\n. .\n . .\n[scenery]\n" + scenery;
    EXPECT_TRUE(ParseMapDescription(text, map, error)) << error;
    return map;
}

TEST(MapTerrainSectionTest, SceneryLinesSteerTheSection) {
    XTerrainSectionData s;
    std::string error;
    ASSERT_TRUE(BuildTerrainSection(TerrainSectionMap("patches 2 ; a comment\nwater 1.5\nheight 8 20\n"
                                                      "placement 7 1 1\n"),
                                    s, error))
        << error;
    EXPECT_EQ(s.patchColumns, 2u);
    EXPECT_EQ(s.patches.size(), 4u);
    EXPECT_FLOAT_EQ(s.waterLevel, 1.5f);
    ASSERT_EQ(s.placements.size(), 1u);
    EXPECT_EQ(s.placements[0].kind, 7);
    // Column 1 at a hex spacing of 62, plus two thirds of the spacing to the hex's centre: about
    // 103.33.
    EXPECT_FLOAT_EQ(s.placements[0].x, 62.0f + 124.0f / 3.0f);
    for (const auto& p : s.patches) {
        ASSERT_EQ(p.textures.size(), 1u);
        // DrawnGround passes over these tags without looking at them and takes the count from byte
        // 4.
        EXPECT_EQ(std::memcmp(p.vertices.data(), "VB00", 4), 0);
        EXPECT_EQ(std::memcmp(p.indices.data(), "IB00", 4), 0);
    }
    // The field: 6 samples a column and 4 a row, the sea below the water, the hills above it.
    ASSERT_EQ(s.heightField.size(), 4u + 4u * 24 * 16);
    float lowest = 1e9f, highest = -1e9f;
    // Four bytes come before the samples, then 24 * 16 = 384 floats, 1540 bytes in all. They are
    // copied out because the field is a plain byte vector.
    for (size_t i = 4; i < s.heightField.size(); i += 4) {
        float h = 0;
        std::memcpy(&h, &s.heightField[i], 4);
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    EXPECT_LT(lowest, s.waterLevel);
    EXPECT_GT(highest, s.waterLevel);
    EXPECT_FALSE(s.shoreLines.empty());
    // Serialised: the header fields in order.
    const std::vector<uint8_t> bytes = SerializeTerrainSection(s);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[20], 2);
    EXPECT_EQ(bytes[24], 2);
}

TEST(MapTerrainSectionTest, UnknownOrBadSceneryLinesAreRefused) {
    for (const char* line : {"patches 3", "patches 0", "patches", "height 13 4", "colour 1 300 0 0", "placement 5",
                             "water", "mountain 4"}) {
        XTerrainSectionData s;
        std::string error;
        EXPECT_FALSE(BuildTerrainSection(TerrainSectionMap(std::string(line) + "\n"), s, error)) << line;
        EXPECT_NE(error.find("scenery line 1"), std::string::npos) << error;
    }
}

}  // namespace
