// The plan base: the strength sums a plan keeps as resources come and go, payments for planned
// purchases, the cheapest purchase, the saturation query and the groupings of units.
#include "ai/plans/generic_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ai/plans/dummy_plan.h"
#include "ai/plans/target.h"
#include "ai/plans/unit_grouping.h"
#include "ai/tests/plans/plan_board_fixture.h"
#include "model/units/unit_desc.h"

namespace {

using plantest::kEnemyInfantry;
using plantest::kInfantry;
using plantest::PlanBoard;

// The sums start at 0.0001 instead of 0, and that remainder stays in the totals checked by the
// other tests, such as 10.0001 for one infantry unit. With no purchase to offer, the search
// returns 10000 and leaves the pointer null.
TEST_F(PlanBoard, ANewPlanHoldsAlmostNothingButNeverZero) {
    ai2DummyPlan plan(Analyse());
    EXPECT_DOUBLE_EQ(plan.GetOwnStrength(), 0.0001);
    EXPECT_DOUBLE_EQ(plan.GetEnemyStrength(), 0.0001);
    EXPECT_DOUBLE_EQ(plan.GetOwnKindWorth(3), 0.0001);
    ai2MyVirtualUnit* none = nullptr;
    EXPECT_DOUBLE_EQ(plan.FindCheapestPurchase(none, own, kAiSlotDeployment), 10000.0);
    EXPECT_EQ(none, nullptr);
}

// Each removal must undo its own addition, even if the unit has changed meanwhile or is not held
// at all.
TEST_F(PlanBoard, StrengthTakesBackExactlyWhatAResourceAdded) {
    // An unarmed enemy (the land transport of the other faction is missing: an aura unit).
    gametest::AddUnit(game, 31, 4097, {16, 4});
    gametest::AddUnit(game, kEnemyInfantry, 4098, {16, 6});
    logic_getUnitDescP(12)->value = 100;  // the aircraft carrier's worth
    XUnit* carrier = gametest::AddUnit(game, 12, 7, {1, 1});
    ai2PlanBoard& b = Analyse();
    ai2DummyPlan plan(b);
    ai2RealUnit* unarmed = Enemy(4097);
    ai2RealUnit* armed = Enemy(4098);
    plan.AddResource(*unarmed);
    EXPECT_NEAR(plan.GetEnemyStrength(), 0.1001, 1e-12) << "an unarmed unit counts 0.1";
    // The unarmed unit's 0.1 goes into the total enemy strength but not into the armed sum, which
    // stays at its starting value.
    EXPECT_NEAR(plan.enemyArmedStrength, 0.0001, 1e-12);
    plan.AddResource(*armed);
    EXPECT_NEAR(plan.enemyArmedStrength, 10.0001, 1e-12);
    plan.RemoveResource(*unarmed);
    EXPECT_NEAR(plan.GetEnemyStrength(), 10.0001, 1e-12);
    // This is a deliberate second removal of the same unit. Taking off another 0.1 would leave
    // 9.9001.
    plan.RemoveResource(*unarmed);
    EXPECT_NEAR(plan.GetEnemyStrength(), 10.0001, 1e-12) << "a resource the plan does not hold takes nothing";
    EXPECT_EQ(plan.enemyUnits.size(), 1u);

    // A carrier counts its air wing: five aboard, 100 x 5 / 2.5.
    ai2RealUnit carried(carrier, true, false);
    std::vector<std::unique_ptr<ai2RealUnit>> wing;
    for (int32_t i = 0; i < 6; ++i) {
        wing.push_back(std::make_unique<ai2RealUnit>(gametest::AddUnit(game, 11, 20 + i, {1, 1}, false), true, false));
    }
    // The sixth aircraft is kept back so that it can come aboard later, while the plan already
    // holds the carrier.
    for (int32_t i = 0; i < 5; ++i) carried.AddCargo(wing[static_cast<size_t>(i)].get());
    plan.AddResource(carried);
    EXPECT_NEAR(plan.GetOwnStrength(), 200.0001, 1e-9);
    EXPECT_NEAR(plan.ownKindTotals[11], 200.0, 1e-9);
    EXPECT_EQ(carried.owner, &plan);
    carried.AddCargo(wing[5].get());  // the wing grew while the plan held the carrier
    // By the same formula six aircraft are worth 100 x 6 / 2.5 = 240. Subtracting that from the
    // 200 added would leave about -40, so the plan has to take back the amount it added and not a
    // newly computed one.
    plan.RemoveResource(carried);
    EXPECT_NEAR(plan.GetOwnStrength(), 0.0001, 1e-9);
    EXPECT_NEAR(plan.ownKindTotals[11], 0.0, 1e-9);
    EXPECT_EQ(carried.owner, nullptr);
}

// The unit is held by a plan and a target at once. The target lists it among its units, but the
// owner pointer keeps naming the plan.
TEST_F(PlanBoard, ATargetHoldsResourcesWithoutOwningThem) {
    gametest::AddUnit(game, kInfantry, 5, {2, 2});
    ai2PlanBoard& b = Analyse();
    ai2DummyPlan holder(b);
    ai2RealUnit* unit = Own(5);
    holder.AddResource(*unit);
    {
        ai2Target target(b, *neutral);
        target.AddResource(*unit);
        EXPECT_EQ(unit->owner, &holder);
        EXPECT_EQ(target.ownUnits.size(), 1u);
    }
    // The inner block has ended the target by now, so this covers its destructor as well as
    // AddResource.
    EXPECT_EQ(unit->owner, &holder) << "the target's end leaves the owner";
}

TEST_F(PlanBoard, APaymentTakesMoneyOfTheSameCountryAndSlotNotLaterThanThePurchase) {
    ai2PlanBoard& b = Analyse();
    ai2DummyPlan plan(b);
    // The plan keeps pointers to the money, so each piece is allocated separately and keeps its
    // address while the vector grows.
    std::vector<std::unique_ptr<ai2MoneyResource>> money;
    auto give = [&](XCountry* c, int32_t slot, int32_t turn, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            money.push_back(std::make_unique<ai2MoneyResource>(true, c, slot, turn));
            plan.AddResource(*money.back());
        }
    };
    // The three unsuitable lots go in first, so a payment that simply took the earliest money
    // would be caught. Together with the 40 suitable pieces the plan holds 55.
    give(own, kAiSlotDeployment, 2, 5);    // later than the purchase
    give(neutral, kAiSlotDeployment, 0, 5);  // another country
    give(own, kAiSlotGuerilla, 0, 5);      // another slot
    give(own, kAiSlotDeployment, 0, 40);
    // A price of 30 takes 30 pieces, so one piece of money pays one unit of worth.
    logic_getUnitDescP(0)->value = 30;
    ai2MyVirtualUnit purchase(game, 0, own, kAiSlotDeployment, 1, false);
    plan.AddResource(purchase);
    plan.AssignPaymentToPurchase(purchase, -1);
    EXPECT_EQ(purchase.GetPayments().size(), 30u);
    for (const ai2MoneyResource* m : purchase.GetPayments()) {
        EXPECT_EQ(m->GetCountry(), own);
        EXPECT_EQ(m->GetSlot(), kAiSlotDeployment);
        EXPECT_EQ(m->GetTurn(), 0);
    }
    // 55 - 30 = 25 are left: the 15 unsuitable pieces and 10 of the 40 suitable ones.
    EXPECT_EQ(plan.ownMoney.size(), 25u);
    ai2MyVirtualUnit* cheapest = nullptr;
    EXPECT_DOUBLE_EQ(plan.FindCheapestPurchase(cheapest, own, kAiSlotDeployment), 0.0)
        << "paid now, armed and with candidates: its (unset) value 0";
    EXPECT_EQ(cheapest, &purchase);
    // Returning the payment puts the 30 pieces back into the plan's money, which again counts 55.
    plan.ReturnPurchasePayment(purchase);
    EXPECT_TRUE(purchase.GetPayments().empty());
    EXPECT_EQ(plan.ownMoney.size(), 55u);
    plan.ReleaseAllResources();  // before the resources go
}

// The saturation of a plan: 1 while it holds less than t times its need, t = 1.75 + e^(-0.3 need).
TEST_F(PlanBoard, SaturationFallsOnlyBeyondTheNeed) {
    ai2DummyPlan plan(Analyse());
    struct Case {
        const char* what;
        double assigned, needed, reserve, expected;
    };
    // For a need of 4, t is 1.75 + 0.301 = 2.051, so the threshold lies at 4 x 2.051 = 8.205
    // assigned. There the factor drops at once from 1 to e^(-0.526), about 0.591.
    const double t4 = 1.75 + std::exp(-1.2);
    const Case cases[] = {
        {"nothing assigned, nothing needed", 0.0, 0.0, 0.0, 1.0},
        {"nothing assigned", 0.0, 5.0, 0.0, 1.0},
        {"just below the threshold", 4.0 * t4 - 1e-9, 4.0, 0.0, 1.0},
        {"at the threshold", 4.0 * t4, 4.0, 0.0, std::exp(0.5 * (1.0 - t4))},
        {"the reserve adds to the need", 4.0 * t4, 2.0, 2.0, std::exp(0.5 * (1.0 - t4))},
        {"something assigned, nothing needed", 1.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // The sums are overwritten directly, which allows an exact 0 that a plan built through
        // AddResource does not start from. Need is enemy strength plus reserve, so 2 + 2 gives the
        // same t as 4 + 0.
        plan.ownStrength = c.assigned;
        plan.enemyStrength = c.needed;
        plan.reserve = c.reserve;
        const double s = plan.SaturationFactor();
        // A zero need would make the ratio of assigned to needed 0 / 0 or 1 / 0, so those rows
        // must be settled without dividing.
        EXPECT_FALSE(std::isnan(s)) << c.what;
        EXPECT_NEAR(s, c.expected, 1e-9) << c.what;
    }
    plan.ownStrength = 1e6;
    plan.enemyStrength = 1e5;
    plan.reserve = 0.0;
    // Beyond the threshold a second factor, e^(1.5 (t - r)), joins in. It is 1 at r = t, which is
    // why the table's threshold rows omit it. Here the product is e^(-16.875), about 4.7e-8.
    EXPECT_NEAR(plan.SaturationFactor(), std::exp(1.5 * (1.75 - 10.0)) * std::exp(0.5 * (1.0 - 10.0)), 1e-12)
        << "a large need: t is 1.75, r = 10";
}

TEST_F(PlanBoard, UnitsReachableThroughAThirdAreOneGroup) {
    // Kind 1's movement is that of the test's missing type: give it the infantry's.
    *logic_getUnitDescP(2) = *logic_getUnitDescP(0);
    // The copy also overwrote the type's own number, so it is put back.
    logic_getUnitDescP(2)->type = 2;
    gametest::AddUnit(game, kEnemyInfantry, 4097, {14, 10});
    gametest::AddUnit(game, kEnemyInfantry, 4098, {16, 12});  // 2 hexes from the first
    gametest::AddUnit(game, kEnemyInfantry, 4099, {18, 14});  // 2 from the second, 4 from the first
    gametest::AddUnit(game, kEnemyInfantry, 4100, {16, 2});   // far off
    // With two steps a turn the first and third units, 4 hexes apart, cannot reach each other
    // directly. They share a group solely through the second.
    logic_getUnitDescP(2)->MP = 20;  // two steps of 10 a turn
    ai2PlanBoard& b = Analyse();
    std::vector<ai2GenericUnit*> units{Enemy(4097), Enemy(4098), Enemy(4099), Enemy(4100)};
    std::vector<ai2UnitGroup> groups;
    std::vector<XPosList> hexes;
    ai2GroupUnits(game, b.situation, units, XPosList{{16, 4}}, true, groups, hexes);
    // Groups and hexes are parallel lists: hexes[i] belongs to groups[i]. The assertion on the
    // size guards the indexing below.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (ai2UnitGroup{Enemy(4097), Enemy(4098), Enemy(4099)}));
    EXPECT_EQ(groups[1], (ai2UnitGroup{Enemy(4100)}));
    EXPECT_TRUE(hexes[0].empty());
    EXPECT_EQ(hexes[1], (XPosList{{16, 4}})) << "the hex one step from the far unit joins its group";
}

}  // namespace
