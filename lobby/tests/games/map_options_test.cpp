/*
 * Checks the default in-game turn limit for a map's size and the keys of per-map settings.
 */
#include "lobby/games/map_options.h"

#include <gtest/gtest.h>

TEST(MapOptionsTest, IngameTurnLimitByMapSize) {
    const struct {
        int32_t size;
        int32_t minutes;
    } cases[] = {{4, 30}, {5, 30}, {3, 15}, {6, 15}, {0, 15}, {-4, 15}};
    for (const auto& tc : cases) EXPECT_EQ(DefaultIngameTurnLimit(tc.size), tc.minutes) << tc.size;
}

TEST(MapOptionsTest, ChallengeOptionKeys) {
    // The extension goes, the space becomes an underscore and the map name turns to capitals.
    EXPECT_EQ(MapSettingKey("My Map.scl", kMapSettingIngameTurnLimit), "MY_MAP_IngameTurnLimit");
    EXPECT_EQ(MapSettingKey("islands4", kMapSettingAlliesDensity), "ISLANDS4_SADensity");
    EXPECT_EQ(MapSettingKey("islands4", 6), "");
}
