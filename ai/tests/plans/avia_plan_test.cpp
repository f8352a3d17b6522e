// The air plan: its priorities by alliance, what an aircraft and money are worth to it, the money
// blocks it counts and the room it has.
#include "ai/plans/avia_plan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ai/tests/plans/plan_board_fixture.h"
#include "model/units/unit_desc.h"

namespace {

using plantest::PlanBoard;

constexpr int32_t kFighter = 11;  // kind 12 in the test's unit types

TEST_F(PlanBoard, AnAirPlanValuesItsOwnAircraftAtHomeAboveOne) {
    gametest::AddUnit(game, kFighter, 5, {2, 10}, false);  // in the own capital
    ai2PlanBoard& b = Analyse();
    ai2AviaPlan home(b, *own);
    EXPECT_DOUBLE_EQ(home.ownPriority, 0.01) << "no enemy near the capital";
    EXPECT_DOUBLE_EQ(home.enemyPriority, 0.0) << "not the opponent's country";
    ai2AviaPlan theirs(b, *opponent);
    EXPECT_DOUBLE_EQ(theirs.ownPriority, 0.0);
    EXPECT_DOUBLE_EQ(theirs.enemyPriority, 0.01);
    // The priority is set by hand because the floor of 0.01 found above would make the aircraft's
    // worth vanishingly small.
    home.ownPriority = 2.0;
    ai2RealUnit* aircraft = Own(5);
    ASSERT_NE(aircraft, nullptr);
    // The worth is the turn discount taken at -1.5 turns, times the priority: about 1.455 x 2 =
    // 2.91. An aircraft already in place thus beats the undiscounted priority of 2.
    EXPECT_NEAR(home.EvaluateResource(*aircraft), std::exp(1.5 / 4) * 2.0, 1e-12) << "hop 0 counts as -1.5";
    EXPECT_NEAR(std::exp(1.5 / 4), 1.455, 1e-3);
    EXPECT_DOUBLE_EQ(home.RateResource(*aircraft), 1.0) << "the rating does not lower hop 0";
}

TEST_F(PlanBoard, AnAirPlanCountsMoneyBlocksAndKeepsThreeItemsASide) {
    logic_getUnitDescP(kFighter)->value = 20;
    ai2PlanBoard& b = Analyse();
    ai2AviaPlan plan(b, *own);
    plan.ownPriority = 2.0;
    std::vector<std::unique_ptr<ai2MoneyResource>> money;
    for (int32_t i = 0; i < 21; ++i) {
        money.push_back(std::make_unique<ai2MoneyResource>(true, own, kAiSlotDeployment, 0));
        plan.AddResource(*money.back());
        // One purchase costs 20, and a block counts as soon as its first unit of money arrives:
        // units 1 to 20 make one block, unit 21 opens the second.
        EXPECT_EQ(plan.ownAffordable, i < 20 ? 1 : 2) << "after " << i + 1;
    }
    ai2MoneyResource guerilla(true, own, kAiSlotGuerilla, 0);
    // Money of the guerilla slot cannot buy aircraft, whatever the priority.
    EXPECT_EQ(plan.EvaluateResource(guerilla), 0.0);
    ai2MoneyResource deployment(true, own, kAiSlotDeployment, 0);
    EXPECT_GT(plan.EvaluateResource(deployment), 0.0);
    plan.ownPriority = 0.001;
    EXPECT_EQ(plan.EvaluateResource(deployment), 0.0) << "a priority below 1 buys nothing";
    // The plan has room for three items. The 21 units held fill one block and begin another, so a
    // 22nd still belongs to the second.
    EXPECT_TRUE(plan.HasRoomFor(deployment)) << "2 blocks, and the 22nd unit starts none";
    plan.ReleaseAllResources();
    EXPECT_EQ(plan.ownAffordable, 0);

    gametest::AddUnit(game, kFighter, 5, {2, 10}, false);
    gametest::AddUnit(game, kFighter, 6, {2, 10}, false);
    ai2PlanBoard& again = Analyse();
    ai2AviaPlan full(again, *own);
    full.AddResource(*Own(5));
    EXPECT_TRUE(full.HasRoomFor(*Own(6)));
    full.AddResource(*Own(6));
    // A planned purchase takes one of the three places just like an existing aircraft.
    ai2MyVirtualUnit planned(game, 12, own, kAiSlotDeployment, 0, true);
    full.AddResource(planned);
    EXPECT_FALSE(full.HasRoomFor(*Own(6))) << "two aircraft and a purchase";
    // The planned unit is declared after the plan and so destroyed before it; the plan lets go of
    // it first.
    full.ReleaseAllResources();
}

TEST_F(PlanBoard, AnAirPlanBuysAtTheFirstTurnItsMoneyReachesThePrice) {
    logic_getUnitDescP(kFighter)->value = 4;
    ai2AviaPlan plan(Analyse(), *own);
    plan.ownPriority = 2.0;
    std::vector<std::unique_ptr<ai2MoneyResource>> money;
    std::vector<ai2Resource*> block;
    // Against a price of 4, the three units of turn 0 are not enough. The fourth, block[3],
    // belongs to turn 1 and completes the price, and its slot adds one more turn.
    for (int32_t turn : {0, 0, 0, 1, 1}) {
        money.push_back(std::make_unique<ai2MoneyResource>(true, own, kAiSlotDeployment, turn));
        block.push_back(money.back().get());
    }
    int32_t kind = 0;
    // The whole block is worth what its deciding unit of money is worth, not the sum over its
    // units.
    EXPECT_DOUBLE_EQ(plan.EvaluatePurchase(kind, block), plan.EvaluateResource(*block[3])) << "ready in turn 2";
    EXPECT_EQ(kind, 12);
    // Five units of money never reach a price of 6, so the purchase is worth nothing.
    logic_getUnitDescP(kFighter)->value = 6;
    EXPECT_EQ(plan.EvaluatePurchase(kind, block), 0.0);
}

}  // namespace
