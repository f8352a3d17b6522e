// The support plan: the demands of the supported units, the ships that cover them and the
// weights of the naval kinds it would buy.
#include "ai/plans/support_plan.h"

#include <gtest/gtest.h>

#include "ai/tests/plans/plan_board_fixture.h"
#include "model/units/unit_desc.h"

namespace {

using plantest::kEnemyInfantry;
using plantest::PlanBoard;

// Plains everywhere (the fixture's harbour takes ships), and sea from column `sea` on.
void PlainsAndSea(XGameData& game, int32_t sea) {
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = y & 1; x < 20; x += 2) game.GetGrid().SetTerrain(x, y, x >= sea ? 1 : 3);
}

TEST_F(PlanBoard, ASupportedUnitMakesOneDemandPerStartedUnitOfWorth) {
    PlainsAndSea(game, 20);
    logic_getUnitDescP(kEnemyInfantry)->value = 2;  // worth 2.43 after the healing below
    XUnit* far = gametest::AddUnit(game, kEnemyInfantry, 4097, {10, 10});
    far->hitPoints = 13;  // (13 + 4) / (10 + 4) x 2 = 2.43
    ai2PlanBoard& b = Analyse();
    ai2SupportPlan plan(b, 1);
    plan.AddSupportedUnit(*Enemy(4097));
    plan.PrepareDemands();
    ASSERT_EQ(plan.demandWeights.size(), 3u) << "ceil(2.43)";
    EXPECT_EQ(plan.demandWeights[0], plan.demandWeights[2]);
    EXPECT_EQ(plan.demandRanges, (std::vector<int32_t>{10, 10, 10})) << "no water near: range 10";
    EXPECT_TRUE(plan.HasResource(*Enemy(4097)) == false);
    EXPECT_DOUBLE_EQ(plan.ownPriority, 0.6);
}

TEST_F(PlanBoard, ADemandIsCoveredByShipsOfItsRangeOrMore) {
    PlainsAndSea(game, 14);
    gametest::AddUnit(game, kEnemyInfantry, 4097, {12, 10});  // water two hexes away
    gametest::AddUnit(game, 8, 5, {18, 10});                  // an own gunboat, kind 9, range 3
    ai2PlanBoard& b = Analyse();
    ai2SupportPlan plan(b, 1);
    plan.AddSupportedUnit(*Enemy(4097));
    plan.PrepareDemands();
    ASSERT_EQ(plan.demandRanges.front(), 2);
    EXPECT_TRUE(plan.HasResource(*Own(5))) << "any ship is the plan's business";
    const double open = plan.ownKindWeights[9];
    EXPECT_DOUBLE_EQ(open, plan.demandWeights.front()) << "the first uncovered demand in range";
    plan.AddResource(*Own(5));  // worth 30 in range slot 3 covers every demand
    plan.PreparePurchaseWeights();
    for (int32_t covered : plan.demandCovered) EXPECT_EQ(covered, 1);
    const double n = static_cast<double>(plan.demandWeights.size());
    EXPECT_DOUBLE_EQ(plan.ownKindWeights[9], plan.demandWeights.back() / ((plan.GetOwnStrength() + n) / n));
    plan.BuildTargetGrids();
    EXPECT_FALSE(plan.firingHexes[9].empty());
    plan.ReleaseAllResources();
}

}  // namespace
