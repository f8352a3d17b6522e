// The rating estimates of both systems.
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/user_data/settings.h"
#include "net/rules/rating_estimates.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"

TEST(RatingEstimatesTest, ClassicPointsTable) {
    struct Case {
        int32_t kind, ownRank, opponentRank, sizeIndex;
        bool ai;
        int32_t points;
    } cases[] = {
        {1, 1, 1, 0, false, 40},                                   // 100 x 40 / 100 x 100 / 100
        {1, 1, 1, 2, true, 72},                                    // 40 x 180 / 100
        {1, 11, 11, 4, false, 40 * (250 + 1000 + 200 + 100) / 100},  // 620
        {3, 1, 1, 0, false, 15},
        {2, 1, 1, 0, false, 0},                                    // not a counted kind
        {1, 0, 1, 0, false, kNoEstimate},                          // ranks outside 1..11 give no estimate
        {1, 12, 1, 0, false, kNoEstimate},
        {1, 1, 12, 0, false, kNoEstimate},
        {1, 1, -3, 0, true, 40},                                   // against the AI the opponent's rank is not read
        {1, 1, 1, 9, false, 40},                                   // an unknown map size has no bonus
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassicRatingPoints(c.kind, c.ownRank, c.opponentRank, c.sizeIndex, c.ai, SizeFactor(c.sizeIndex)),
                  c.points)
            << c.kind << " " << c.ownRank << " " << c.opponentRank << " " << c.sizeIndex;
    }
}

TEST(RatingEstimatesTest, TablesAndScales) {
    EXPECT_EQ(SizeFactor(0), 5);
    EXPECT_EQ(SizeFactor(4), 10);
    EXPECT_EQ(SizeFactor(7), 7);
    // The scale is a percentage: the size's own factor gives 100, a factor of 3 gives 50, and a
    // negative factor ends at 0 instead of a negative scale.
    EXPECT_FLOAT_EQ(SizeScale(1, SizeFactor(1)), 100.0f);
    EXPECT_FLOAT_EQ(SizeScale(1, 3), 50.0f);
    EXPECT_FLOAT_EQ(SizeScale(1, -4), 0.0f);
    EXPECT_EQ(RankThreshold(5), 4000);
    // Ranks outside 1..11 have the threshold 0.
    EXPECT_EQ(RankThreshold(12), 0);
    EXPECT_EQ(RankThreshold(0), 0);
    EXPECT_FLOAT_EQ(ScenarioRatingFactor("Twin Islands"), 4.7f);
    EXPECT_FLOAT_EQ(ScenarioRatingFactor("nowhere"), 1.0f);
    EXPECT_TRUE(IsNovice(9));
    EXPECT_FALSE(IsNovice(10));
}

TEST(RatingEstimatesTest, SettingOutsideTheSystemsIsReset) {
    nettest::NetScratch scratch;
    // The systems are 0 and 1. The 2 is replaced by 0, and the gain of 40 is the classic result
    // for two players of rank 1 on size 0.
    SetSettingInt("network", "RatingSystem", 2);
    GetNetDataStore()->SetPlayers({nettest::Player("Tester", 1), nettest::Player("Bob", 1)});
    EXPECT_EQ(RatingGainEstimate("Tester", "Bob", 0, SizeFactor(0), 1.0f), 40);
    // The default of 9 differs from the expected 0, so a 0 can only be the stored value.
    EXPECT_EQ(GetSettingInt("network", "RatingSystem", 9), 0);
    EXPECT_EQ(RatingGainEstimate("Tester", "Zed", 0, SizeFactor(0), 1.0f), kNoEstimate);
}

TEST(RatingEstimatesTest, GlickoNeverNegativeAndRaisesTheScale) {
    nettest::NetScratch scratch;
    SetSettingInt("network", "RatingSystem", 1);
    GetNetDataStore()->SetPlayers({nettest::Player("Tester", 3, 1500), nettest::Player("Bob", 3, 1500),
                                   nettest::Player("Weak", 1, 600)});
    // Set after SetPlayers, so nothing the store does to this global can change the starting 700.
    // One estimate then lifts it by 100 to 800, not straight to the 1500 of the two players.
    gMaxPlayerRating = 700.0;
    const int32_t even = RatingGainEstimate("Tester", "Bob", 0, 5, 3.0f);
    EXPECT_EQ(gMaxPlayerRating, 800.0);
    EXPECT_GT(even, 0);
    EXPECT_GE(GlickoGainEstimate("Tester", "Weak", 0.0, 3.0f), 0);  // a loss shows as 0
    // An AI opponent is worth 0, while an empty alias gives kNoEstimate; callers have to tell the
    // two apart.
    EXPECT_EQ(GlickoGainEstimate("Tester", "Tavi_AI", 1.0, 3.0f), 0);
    EXPECT_EQ(GlickoGainEstimate("", "Bob", 1.0, 3.0f), kNoEstimate);
}

TEST(RatingEstimatesTest, GlickoUpdateByHand) {
    // Equal ratings of deviation 350 at no elapsed time: E = 0.5, and the gain follows the formula.
    gMaxPlayerRating = 1500.0;
    GlickoState s;
    GlickoUpdate(1500, 350, 1500, 350, 1.0, 0, 3.0f, s);
    const double q = std::log(10.0) / 400.0;
    const double g = 1.0 / std::sqrt(1.0 + 3.0 * q * q * 350.0 * 350.0 / (M_PI * M_PI));
    // With E = 0.5 the factor E * (1 - E) is 0.25. The usual Glicko term q * q * g * g * E * (1 -
    // E) is doubled here, so the textbook form would not match.
    const double d = 2.0 * q * q * g * g * 0.25;
    const double sum = 1.0 / (350.0 * 350.0) + d;
    // A win scores 1, so score minus E is 0.5, and the gain comes to about 124 points.
    EXPECT_NEAR(s.rating, 1500.0 + q * g * 0.5 / sum, 1e-9);
    // The deviation is kept at 90 or more; here it falls from 350 to about 253, so the floor does
    // not act.
    EXPECT_NEAR(s.deviation, std::max(90.0, std::sqrt(1.0 / sum)), 1e-9);
    // A deviation that is not a number from a hostile record gives no gain.
    GlickoUpdate(1500, NAN, NAN, 350, 1.0, 0, 3.0f, s);
    EXPECT_FALSE(s.rating > 1.0e9);
}
