// The options remembered per scenario: defaults of a new scenario, values read back, and writes
// made only for values that changed (the page stores them every frame).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/user_data/settings.h"
#include "lobby/challenges/send/scenario_settings.h"
#include "net/tests/net_test_support.h"

namespace {

TEST(ScenarioSettingsTest, ANewScenarioGetsTheDefaults) {
    nettest::NetScratch scratch;
    // One scenario per size: the settings cache keeps the first default read for a key.
    for (auto [size, minutes] : {std::pair{4, 30}, {5, 30}, {3, 15}, {0, 15}}) {
        const std::string name = "fresh" + std::to_string(size) + ".scl";
        const XScenarioOptionValues values = LoadScenarioOptionValues(name, size);
        EXPECT_EQ(values.turnLimitDays, 7);
        EXPECT_EQ(values.ingameMinutes, minutes) << size;
        EXPECT_EQ(values.alliesDensity, 1);
        EXPECT_EQ(values.revenueRounds, 10);
        EXPECT_EQ(values.weeksPerPlayer, 1);
        EXPECT_FALSE(values.turnLimitOnly);
    }
    EXPECT_TRUE(LoadScenarioOptionValues("fresh", 4).turnLimitOnly);
}

TEST(ScenarioSettingsTest, StoredValuesComeBackAndAreWrittenOnlyWhenChanged) {
    nettest::NetScratch scratch;
    const std::string file = GetSettingsPath();
    XScenarioOptionValues values;
    values.turnLimitDays = 3;
    values.ingameMinutes = 121;
    values.alliesDensity = 4;
    values.revenueRounds = 25;
    values.weeksPerPlayer = 2;
    StoreScenarioOptionValues("Red Sand.scl", values, false);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(GetSettingInt("maps", "RED_SAND_TurnLimit", 0), 3);
    const XScenarioOptionValues back = LoadScenarioOptionValues("Red Sand.scl", 2);
    EXPECT_EQ(back.turnLimitDays, 3);
    EXPECT_EQ(back.ingameMinutes, 121);
    EXPECT_EQ(back.alliesDensity, 4);
    EXPECT_EQ(back.revenueRounds, 25);
    EXPECT_EQ(back.weeksPerPlayer, 2);

    // Frame after frame with the same values: the file is not written again.
    std::filesystem::remove(file);
    for (int frame = 0; frame < 3; ++frame) StoreScenarioOptionValues("Red Sand.scl", values, false);
    EXPECT_FALSE(std::filesystem::exists(file));
    // One value changed: written.
    values.revenueRounds = 5;
    StoreScenarioOptionValues("Red Sand.scl", values, false);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(GetSettingInt("maps", "RED_SAND_RevenueRounds", 0), 5);

    // The AI page has no turn-limit list; a missing list stores nothing.
    values.turnLimitDays = 14;
    values.alliesDensity = kNoOptionList;
    StoreScenarioOptionValues("Red Sand.scl", values, true);
    EXPECT_EQ(GetSettingInt("maps", "RED_SAND_TurnLimit", 0), 3);
    EXPECT_EQ(GetSettingInt("maps", "RED_SAND_SADensity", 0), 4);
}

}  // namespace
