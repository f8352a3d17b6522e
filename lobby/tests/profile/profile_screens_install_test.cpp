// What the lobby registers with the front end: each showing of a profile selection drops the
// clan-war store, whose next use reads the then current files again.
#include "lobby/profile/profile_screens_install.h"

#include <gtest/gtest.h>

#include "frontend/root/front_screens.h"
#include "net/tests/clan_war/clan_war_test_support.h"

namespace {

// Reads level 3 three times to tell the store's data from the file's: 300 from the standard
// levels, still 300 after the file is rewritten, and 21 once the selection has been shown.
TEST(ProfileScreensInstall, AProfileSelectionDropsTheClanWarStore) {
    cwtest::ClanWarScratch scratch;
    scratch.WriteRecords(kClanWarPlayersFile, std::vector{cwtest::Player(1, "Tester")});
    scratch.WriteRecords(kClanWarClansFile, std::vector{cwtest::Clan(7, "Alpha")});
    scratch.WriteRecords(kClanWarPlanetsFile, std::vector{cwtest::Planet(9, "Oru", 2)});
    scratch.WriteRecords(kClanWarClustersFile, std::vector{cwtest::Cluster(2, "Rim", 0)});
    scratch.WriteRecords(kClanWarQueueFile, std::vector{cwtest::Queue(9, 1, 0)});
    scratch.WriteStandardLevels();
    InstallProfileScreens();
    ASSERT_TRUE(gFrontScreens.profileSelectionShown);
    ASSERT_NE(GetClanWarStore(), nullptr);
    ASSERT_NE(GetClanWarStore()->GetLevelRecord(3), nullptr);
    EXPECT_EQ(GetClanWarStore()->GetLevelRecord(3)->raiseMoney, 300);
    std::string text;
    // The fourth column is the one read back as raiseMoney. Level 3 gets 7 * 3 = 21, which cannot
    // be confused with the standard 300.
    for (int level = 0; level <= 60; ++level)
        text += std::to_string(level) + ", 1.5, 7, " + std::to_string(7 * level) + ", 0, 0, 9\r\n";
    scratch.WriteLevels(text);
    EXPECT_EQ(GetClanWarStore()->GetLevelRecord(3)->raiseMoney, 300) << "the store keeps what it read";
    gFrontScreens.profileSelectionShown();
    // Fetched again, not kept in a variable across the call, since showing the selection drops the
    // old store.
    ASSERT_NE(GetClanWarStore(), nullptr);
    EXPECT_EQ(GetClanWarStore()->GetLevelRecord(3)->raiseMoney, 21);
    // The hook is global; left installed, it would stay set for the tests that follow.
    UninstallProfileScreens();
    EXPECT_FALSE(gFrontScreens.profileSelectionShown);
}

}  // namespace
