// Challenge presets, awards, versions, scenario names and the ranking order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/base/crc32.h"
#include "net/rules/lobby_helpers.h"
#include "net/rules/player_rank_order.h"
#include "net/tests/net_test_support.h"

TEST(LobbyHelpersTest, NewChallengePreset) {
    XChallengeRecord r;
    // A stale id is planted so that the check for 0 proves InitChallengeRecord resets the field.
    r.id = 9;
    InitChallengeRecord(r, ClientVersionCode());
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(r.clientVersion, 0x4F2F2005);
    EXPECT_EQ(r.Scenario(), "ridavezu");
    EXPECT_EQ(r.ingameLimit, 900);
    EXPECT_EQ(r.revenueRounds, 10);
    EXPECT_EQ(r.alliesDensity, 1);
    // A move limit is a date whose year 2000 and month 0 are fixed and whose day field counts the
    // days, so this one is seven days.
    EXPECT_EQ(r.turnLimit, nettest::Date(2000, 0, 7));
    EXPECT_EQ(r.kindFlags, 0x20u);
}

TEST(LobbyHelpersTest, Awards) {
    // Awards start at 25. One below that the index is -1 and the texture null, so callers need to
    // handle having no award.
    EXPECT_EQ(AwardIndex(24), -1);
    EXPECT_EQ(AwardIndex(25), 0);
    EXPECT_EQ(AwardIndex(1000), 5);
    EXPECT_EQ(AwardTexture(24), nullptr);
    int32_t w = 0, h = 0;
    EXPECT_STREQ(SmallAwardTexture(100, w, h), "small_victory_100.dds");
    EXPECT_EQ(w, 14);
    EXPECT_EQ(h, 24);
    // A value between two steps takes the lower step: 60 gets the picture for 50, and w changes
    // from 14 to 20.
    EXPECT_STREQ(SmallAwardTexture(60, w, h), "small_victory_50.dds");
    EXPECT_EQ(w, 20);
}

TEST(LobbyHelpersTest, VersionsAndScenarioInitials) {
    // The low 16 bits are compared before the high 16, so high part 5 with edition 1 is below high
    // part 1 with edition 2.
    EXPECT_TRUE(VersionLess((5 << 16) | 1, (1 << 16) | 2));  // edition first
    EXPECT_TRUE(VersionLess((1 << 16) | 2, (2 << 16) | 2));
    EXPECT_EQ(ScenarioInitials("new paradise"), "NP");
    EXPECT_EQ(ScenarioInitials("ridavezu"), "RID");
    EXPECT_EQ(NetScenarioPath("eden"), "./scenarios/net/eden.scl");
}

TEST(LobbyHelpersTest, AvatarRecordOfACachedPicture) {
    nettest::NetScratch scratch;
    MakeDirectory(FillUserPath(gUserPaths.avatarDir));
    const std::vector<uint8_t> picture{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    ASSERT_TRUE(nettest::WriteRaw(FillUserPath(gUserPaths.avatarDir) + AvatarFileName("Bob"), picture));
    AVATAR_INFO info;
    ASSERT_TRUE(FillAvatarRecord("Bob", &info));
    EXPECT_EQ(info.size, 9);
    // The character codes of '1' to '9' run from 49 to 57 and add up to 477; the next value is the
    // standard CRC-32 of the same nine digits.
    EXPECT_EQ(info.byteSum, 477);
    EXPECT_EQ(info.crc, 0xCBF43926u);
    EXPECT_STREQ(info.alias, "Bob");
    EXPECT_FALSE(FillAvatarRecord("Nobody", &info));
    EXPECT_FALSE(FillAvatarRecord("../x", nullptr));
}

TEST(PlayerRankOrderTest, ScoresThenGames) {
    XNetPlayerRecord a, b;
    a.classicScore = 1510.5f;
    b.classicScore = 1490.0f;
    EXPECT_TRUE(PlayerRankLess(a, b));
    EXPECT_FALSE(PlayerRankLess(b, a));
    b.classicScore = a.classicScore;
    a.victories = 10;
    b.victories = 12;
    // With equal scores the player with fewer victories sorts first, 10 before 12.
    EXPECT_TRUE(PlayerRankLess(a, b));
    b.victories = 10;
    EXPECT_FALSE(PlayerRankLess(a, b));
    EXPECT_FALSE(PlayerRankLess(b, a));
}

TEST(PlayerRankOrderTest, TotalWithScoresThatAreNotNumbers) {
    std::mt19937 random(7);
    std::vector<XNetPlayerRecord> players(300);
    for (size_t i = 0; i < players.size(); ++i) {
        players[i].classicScore = i % 5 == 0 ? NAN : static_cast<float>(random() % 7);
        players[i].victories = static_cast<int32_t>(random() % 4);
        players[i].counter2 = i % 11 == 0 ? INT32_MAX : 0;
    }
    // std::sort requires a strict weak order. Comparing NaN with a plain < would make it
    // equivalent to every score and break that, which is undefined behaviour.
    std::sort(players.begin(), players.end(), PlayerRankLess);
    EXPECT_TRUE(std::is_sorted(players.begin(), players.end(), PlayerRankLess));
    // Not-a-number scores come last.
    EXPECT_TRUE(std::isnan(players.back().classicScore));
    EXPECT_FALSE(std::isnan(players.front().classicScore));
    // Irreflexive and asymmetric on every pair.
    for (size_t i = 0; i < players.size(); i += 7) {
        EXPECT_FALSE(PlayerRankLess(players[i], players[i]));
        // Strides of 7 and 13 sample 43 x 24 = 1032 of the 90,000 pairs.
        for (size_t j = 0; j < players.size(); j += 13) {
            EXPECT_FALSE(PlayerRankLess(players[i], players[j]) && PlayerRankLess(players[j], players[i]));
        }
    }
}
