// The games offered against the built-in AI opponents: pools by map size, distinct draws from the
// whole of each pool (small pools included), the fourteen records and the record that starts a game.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/base/user_data/user_folders.h"
#include "lobby/challenges/play_now/ai_game_offers.h"
#include "model/player.h"

namespace {

std::vector<std::string> Names(const char* prefix, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

TEST(AIGameOffersTest, PoolsHoldTheScenariosOfMapSizesTwoToFour) {
    const XAIOfferPools pools = BuildOfferPools(
        {{"Alpha.scl", 2}, {"v6 demo.scl", 2}, {"beta", 3}, {"gamma.scl", 4}, {"huge", 5}, {"tiny", 1}, {"delta", 2}});
    EXPECT_EQ(pools[0], (std::vector<std::string>{"alpha", "delta"}));
    EXPECT_EQ(pools[1], (std::vector<std::string>{"beta"}));
    EXPECT_EQ(pools[2], (std::vector<std::string>{"gamma"}));
}

TEST(AIGameOffersTest, DrawsAreDistinctComeFromTheWholePoolAndAlwaysEnd) {
    XAIOfferPools pools = {Names("a", 5), Names("b", 3), Names("c", 2)};
    std::map<std::string, int> seen;
    XSrand(7);
    for (int rebuild = 0; rebuild < 400; ++rebuild) {
        const std::vector<std::string> offered = DrawOfferedScenarios(pools);
        ASSERT_EQ(offered.size(), 7u);
        EXPECT_EQ(offered[0], "v6 demo");
        EXPECT_NE(offered[1], offered[2]);
        EXPECT_NE(offered[3], offered[4]);
        EXPECT_NE(offered[5], offered[6]);
        for (const std::string& name : offered) ++seen[name];
    }
    // The last entry of each pool is drawn too.
    for (const char* last : {"a4", "b2", "c1", "c0"}) EXPECT_GT(seen[last], 0) << last;

    // Pools of one entry and of none: what there is, without dividing by zero or looping.
    pools = {Names("a", 1), {}, Names("c", 2)};
    const std::vector<std::string> small = DrawOfferedScenarios(pools);
    const std::set<std::string> got(small.begin(), small.end());
    EXPECT_EQ(got, (std::set<std::string>{"v6 demo", "a0", "c0", "c1"}));
}

TEST(AIGameOffersTest, EveryScenarioIsOfferedAgainstBothOpponents) {
    const std::string saved = gOwnAlias;
    gOwnAlias = "me";
    const std::vector<XChallengeRecord> games = OfferedAIGames({"v6 demo", "alpha", "beta"});
    gOwnAlias = saved;
    ASSERT_EQ(games.size(), 6u);
    for (size_t i = 0; i < games.size(); i += 2) {
        EXPECT_EQ(games[i].Alias1(), "me");
        EXPECT_EQ(games[i].Alias2(), kAIOpponentNames[0]);
        EXPECT_EQ(games[i + 1].Alias1(), kAIOpponentNames[1]);
        EXPECT_EQ(games[i + 1].Alias2(), "me");
        EXPECT_EQ(games[i].Scenario(), games[i + 1].Scenario());
        EXPECT_EQ(games[i].clientVersion, ClientVersionCode());
    }
    EXPECT_EQ(games[0].kindFlags & 0x7au, 2u);   // the starter plays units set 2
    EXPECT_EQ(games[2].kindFlags & 0x7au, 0x20u);
    EXPECT_EQ(games[5].kindFlags & 0x7au, 0x20u);

    // Starting: a built-in scenario's own set wins; a set-2 record of any other moves to 32.
    EXPECT_EQ(PrepareAIGame(games[0], 2).kindFlags & 0x7au, 2u);
    EXPECT_EQ(PrepareAIGame(games[0], 0).kindFlags & 0x7au, 0x20u);
    EXPECT_EQ(PrepareAIGame(games[2], 8).kindFlags & 0x7au, 8u);
    EXPECT_EQ(PrepareAIGame(games[2], 0).kindFlags & 0x7au, 0x20u);
}

}  // namespace
