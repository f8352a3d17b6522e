// A whole management pass on the authored map: the own transport ends with a plan, the own money
// buys units on free hexes of the paying country, and nothing is planned twice on one hex.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "ai/base/kind_tables.h"
#include "ai/strategy/plan_manager.h"
#include "ai/tests/plans/plan_board_fixture.h"
#include "model/game_data.h"
#include "model/game_phases.h"

namespace {

using plantest::PlanBoard;

constexpr int32_t kPassLandTransport = 6;

TEST_F(PlanBoard, APassHandsEveryTransportToAPlanAndPlacesItsPurchasesApart) {
    gametest::AddUnit(game, plantest::kInfantry, 10, {4, 10});
    gametest::AddUnit(game, kPassLandTransport, 11, {2, 8});
    // The opponent's infantry at the border: the own country's plan wants defenders.
    gametest::AddUnit(game, plantest::kEnemyInfantry, 5000, {7, 11});
    gametest::AddUnit(game, plantest::kEnemyInfantry, 5001, {7, 13});
    gametest::AddUnit(game, plantest::kEnemyInfantry, 5002, {16, 12});
    own->bank = 5 * ai2KindValue(0);
    game.SetPhase(kPhaseDeployment);
    Analyse();
    ai2PlanManager manager(game);
    manager.Attach(*helpers, *situation, pathFinder, policy);
    manager.PreparePlans();
    log.clear();
    manager.RunManagement();
    EXPECT_NE(log.find("Main Calculation("), std::string::npos);
    ASSERT_NE(manager.GetDummyPlan(), nullptr);
    for (ai2Resource* r : manager.GetResources()) {
        const ai2RealUnit* u = r->AsRealUnit();
        if (u && u->IsOwn() && ai2KindIsTransport(u->GetKind())) {
            EXPECT_NE(u->owner, nullptr) << "transport " << u->GetUnitId() << " belongs to no plan";
        }
    }
    std::set<std::pair<int32_t, int32_t>> taken;
    size_t placed = 0;
    ai2PlanList plans;
    manager.GetPlans().Collect(plans);
    for (const ai2GenericPlan* plan : plans) {
        for (const ai2MyVirtualUnit* u : plan->purchases) {
            if (u->position == kNoPos || u->GetKind() == 12) continue;
            ++placed;
            EXPECT_TRUE(taken.insert({u->position.x, u->position.y}).second) << "two purchases share a hex";
            EXPECT_EQ(game.GetUnitAt(u->position), nullptr);
            EXPECT_EQ(game.GetCountryAt(u->position), u->GetCountry());
        }
    }
    EXPECT_GT(placed, 0u) << "the bank buys units";
}

}  // namespace
