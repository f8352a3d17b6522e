// The naval plan: its fields toward the hexes from which it can fire at its ships, its purchase
// weights and its choice between attacking and keeping away.
#include "ai/plans/naval_plan.h"

#include <gtest/gtest.h>

#include "ai/tests/plans/plan_board_fixture.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"

namespace {

using plantest::PlanBoard;

constexpr int32_t kEnemyGunboat = 21;  // kind 9 of the other faction, range 3

// Without ships the firing lists stay empty, but the field still gets the map's size and reads 0,
// so callers can look up a hex without a special case.
TEST_F(PlanBoard, ANavalPlanWithoutShipsHasNothingToFireAt) {
    ai2NavalPlan plan(Analyse(), 1);
    plan.BuildTargetGrids();
    for (int32_t k = 0; k < kAiKindCount; ++k) EXPECT_TRUE(plan.firingHexes[static_cast<size_t>(k)].empty());
    const ai2Grid& field = *plan.GetKindGrid(9);
    ASSERT_TRUE(field.HasSize(20, 20));
    EXPECT_EQ(field.At(10, 10), 0);
    XDoubleGrid near(20, 20, 0.0);
    EXPECT_EQ(plan.RateKindAt(9, near, 0), 0.0) << "x = 1000 discounts to 0";
    EXPECT_DOUBLE_EQ(plan.ownPriority, 10.0);
}

TEST_F(PlanBoard, ANavalPlanFiresFromTheWaterWithinRangeOfItsShips) {
    // Hexes exist where x and y are both even or both odd, so odd rows start at 15. The terrain is
    // set before Analyse, which builds its maps from the grid as it stands.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 14 + (y & 1); x < 20; x += 2) game.GetGrid().SetTerrain(x, y, 1);  // the east is sea
    gametest::AddUnit(game, kEnemyGunboat, 4097, {18, 10});
    ai2PlanBoard& b = Analyse();
    ai2NavalPlan plan(b, 1);
    plan.AddResource(*Enemy(4097));
    plan.BuildTargetGrids();
    const XPosList& firing = plan.firingHexes[9];
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(firing.empty());
    for (XPOS h : firing) {
        EXPECT_LE(HexDistanceBetween(h, {18, 10}), 3);
        EXPECT_EQ(game.GetGrid().GetTerrainAt(h), 1) << "a ship's class enters only water";
    }
    // The ship's own hex is water at distance 0, inside the range of 3, so the field is 0 there.
    EXPECT_EQ(plan.GetKindGrid(9)->At(18, 10), 0);
}

TEST_F(PlanBoard, NavalPurchaseWeightsFollowTheStrengths) {
    gametest::AddUnit(game, kEnemyGunboat, 4097, {18, 10});
    ai2PlanBoard& b = Analyse();
    ai2NavalPlan plan(b, 1);
    plan.PreparePurchaseWeights();
    EXPECT_EQ(plan.ownKindWeight, 0.0) << "nothing to fight";
    std::vector<std::unique_ptr<ai2MoneyResource>> money;
    std::vector<ai2Resource*> block;
    for (int32_t i = 0; i < 50; ++i) {
        money.push_back(std::make_unique<ai2MoneyResource>(true, own, kAiSlotDeployment, 0));
        block.push_back(money.back().get());
    }
    int32_t kind = 0;
    // Money alone does not make a purchase worthwhile: with a weight of 0, even 50 pieces rate 0.
    EXPECT_EQ(plan.EvaluatePurchase(kind, block), 0.0);
    plan.AddResource(*Enemy(4097));
    // The weights are prepared again because the enemy ship joined the plan after the first call.
    plan.PreparePurchaseWeights();
    EXPECT_EQ(plan.ownKindWeight, 1.0) << "2 x 1 enemy unit exceeds an own strength of 0.0001";
    plan.ReleaseAllResources();
}

TEST_F(PlanBoard, TheScriptForbiddingDefenceMakesANavalPlanAttack) {
    enLuaVM* host = EnsureGameLuaVM();
    ASSERT_NE(host, nullptr);
    host->doString("function aiDefence(c) if c == 0 then aiMustNot() end end");
    // The policy runs after the function is defined and before the plan chooses its mode, so the
    // ban is known to ChooseMode.
    policy.Run({});
    ai2NavalPlan plan(Analyse(), 1);
    // The fields are built first because avoidance would be added on top of them. An unchanged 0
    // at {10, 10} shows that none was.
    plan.BuildTargetGrids();
    plan.ChooseMode();
    EXPECT_EQ(plan.attackMode, 1);
    EXPECT_EQ(plan.GetKindGrid(9)->At(10, 10), 0) << "no avoidance added";
    // The Lua machine is not a member of the fixture, so the function is cleared and the machine
    // deleted here to keep the ban out of later tests.
    host->doString("aiDefence = nil");
    DeleteGameLuaVM();
}

}  // namespace
