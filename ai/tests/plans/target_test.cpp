// A country plan's target: what it needs, the fields it gives each kind in its two modes, and how
// it rates a unit.
#include "ai/plans/target.h"

#include <gtest/gtest.h>

#include "ai/base/turn_discount.h"
#include "ai/tests/plans/plan_board_fixture.h"

namespace {

using plantest::kEnemyInfantry;
using plantest::PlanBoard;

// Enemy strength adds the enemy unit's worth, a tenth for each of the three hexes (two area, one
// enemy) and the minimum: 10.0001 + 0.3 + 3.0 = 13.3001. Needed value and reserve are checked only
// as a sum, 16.3001, so how they split it is left open.
TEST_F(PlanBoard, ATargetNeedsItsEnemiesItsMinimumAndATenthPerHex) {
    gametest::AddUnit(game, kEnemyInfantry, 4097, {16, 4});
    ai2Target target(Analyse(), *opponent);
    target.AddResource(*Enemy(4097));  // worth 10
    target.AddAreaHex({14, 2});
    target.AddAreaHex({14, 4});
    target.AddEnemyHex({16, 4});
    target.SetMinValue(3.0);
    EXPECT_NEAR(target.GetEnemyStrength(), 10.0001 + 0.3 + 3.0, 1e-9);
    EXPECT_NEAR(target.GetNeededValue() + target.reserve, 10.0001 + 0.3 + 6.0, 1e-9)
        << "the saturation adds the minimum once more";
    EXPECT_DOUBLE_EQ(target.EvaluateResource(*Enemy(4097)), 20.0 * target.RateResourceFor(*Enemy(4097)));
}

TEST_F(PlanBoard, AnAreaTargetLeadsLandKindsAndGivesTheOthersAFieldOfZeros) {
    // No carriers for the own side: every cell is MP x the turns of the walk alone.
    game.SetPurchaseRestriction(1, 0, 6, 0);
    game.SetPurchaseRestriction(1, 0, 10, 0);
    ai2PlanBoard& b = Analyse();
    ai2Target target(b, *opponent);
    target.AddAreaHex({16, 10});
    XByteGrid mask(20, 20, 0);
    target.Evaluate(mask);
    ASSERT_TRUE(target.GetKindEntry(9)->HasSize(20, 20)) << "every kind's field has the map's size";
    EXPECT_EQ(target.GetKindEntry(9)->At(16, 10), 0) << "a sea kind is led nowhere";
    // Zero is also the value on arrival, as the land field shows below, so the empty approach list
    // is what tells a kind that is not led from one that has arrived.
    EXPECT_TRUE(target.approachHexes[9].empty());
    const ai2Grid& walk = *target.GetKindEntry(0);
    ASSERT_TRUE(walk.HasSize(20, 20));
    EXPECT_EQ(walk.At(16, 10), 0) << "on the area itself";
    EXPECT_EQ(target.approachHexes[0], (XPosList{{16, 10}}));
    const int32_t mp = ai2KindMovePoints(0);
    XIntGrid cost;
    // The walk is computed again from the single approach hex, under the same mask, so the
    // expected values do not come from the field under test.
    game.GetGrid().ComputeCostMap(cost, 0, XPosSpan(target.approachHexes[0].data(), 1), mp, kAiUnreached, true, &mask);
    for (XPOS p : {XPOS{12, 10}, XPOS{2, 2}}) {
        // The cost over the move points gives the turns, which pass through the discount and back
        // before being scaled by the move points and cut to an integer.
        const double turns = ai2TurnsForDiscount(ai2TurnDiscount(static_cast<double>(cost.At(p)) / mp));
        EXPECT_EQ(walk.At(p), static_cast<int32_t>(mp * turns)) << p.x << "," << p.y;
    }
}

TEST_F(PlanBoard, ACountryTargetSeedsFromTheOpponentsPressureAndZeroesOtherKinds) {
    // No area hex is added here, which is what separates this mode from the area target above.
    ai2Target target(Analyse(), *opponent);
    XByteGrid mask(20, 20, 0);
    target.Evaluate(mask);
    const ai2Grid& sea = *target.GetKindEntry(9);
    ASSERT_TRUE(sea.HasSize(20, 20));
    EXPECT_EQ(sea.At(16, 10), 0);
    EXPECT_EQ(target.GetKindEntry(0)->At(16, 10), 0) << "no pressure: every start cost is 0";
    EXPECT_GT(target.GetKindEntry(0)->At(2, 10), 0);
}

}  // namespace
