// Purchase placement on the authored map: planned units never share a set-up hex, a hex with a
// unit on it is never chosen, and aircraft wait at a capital, at most three, outside the grid.
#include "ai/strategy/distributor.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "ai/base/kind_tables.h"
#include "ai/strategy/plan_manager.h"
#include "ai/tests/plans/plan_board_fixture.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/units/unit.h"
#include "model/units/unit_desc.h"

namespace {

using plantest::PlanBoard;

// Holds what a distributor works on. Members are destroyed in reverse order of declaration, so
// `plans` goes first, then `store`, then `money`; adding or moving a member has to keep that
// order.
class Distributor : public PlanBoard {
protected:
    // Adds `amount` separate resources of one money unit each, because a purchase is paid with as
    // many resources as its price. The plan keeps only a reference to each, while the fixture's
    // `money` owns them; growing that vector moves the owning pointers, not the resources, so
    // earlier references stay valid.
    void GiveMoney(ai2GenericPlan& plan, XCountry* country, int32_t slot, int32_t amount) {
        for (int32_t i = 0; i < amount; ++i) {
            money.push_back(std::make_unique<ai2MoneyResource>(true, country, slot, 0));
            plan.AddResource(*money.back());
        }
    }
    // The planned units of the plan and their hexes.
    static std::vector<XPOS> Hexes(const ai2GenericPlan& plan) {
        // The order of `purchases` is kept, so hex i belongs to purchase i; the first test relies
        // on this when it compares the grid with the plan.
        std::vector<XPOS> out;
        for (const ai2MyVirtualUnit* u : plan.purchases) out.push_back(u->position);
        return out;
    }

    // Resources before the plans, which release them.
    std::vector<std::unique_ptr<ai2MoneyResource>> money;
    std::vector<std::unique_ptr<ai2Resource>> store;
    ai2PlanSet plans;
};

TEST_F(Distributor, PlannedUnitsNeverShareAHexNorTakeOneWithAUnit) {
    // Own units on part of the country's front.
    for (int32_t y = 2; y <= 18; y += 4) gametest::AddUnit(game, plantest::kInfantry, 50 + y, {4, y});
    // The five units (ids 52, 56, 60, 64 and 68) are on the map before the analysis, so the plan
    // made after it starts from a front that is already partly occupied.
    Analyse();
    plans.countryPlans.push_back(std::make_unique<ai2Plan>(*board, *own));
    ai2Plan& plan = *plans.countryPlans.back();
    plan.BuildKindGrids();
    const int32_t price = ai2KindValue(0);
    // With a price of zero GiveMoney would add nothing, and the count of six below would prove
    // nothing.
    ASSERT_GE(price, 1);
    GiveMoney(plan, own, kAiSlotGuerilla, 6 * price);
    ai2Distributor distributor(*board, plans, store);
    // However the purchases split between the two calls, the second has to respect the hexes the
    // first reserved and together they must spend all the money.
    distributor.BuyForCountryPlans(0, 3);
    distributor.BuyForCountryPlans(0, 3);
    const std::vector<XPOS> hexes = Hexes(plan);
    ASSERT_EQ(hexes.size(), 6u) << "the money buys six units, each placed";
    std::set<std::pair<int32_t, int32_t>> seen;
    for (size_t i = 0; i < hexes.size(); ++i) {
        const XPOS p = hexes[i];
        EXPECT_TRUE(seen.insert({p.x, p.y}).second) << "two purchases share " << p.x << "," << p.y;
        // A unit has to be set up in the country whose money paid for it, not merely on some free
        // hex.
        EXPECT_EQ(game.GetGrid().GetCountryIdAt(p), plantest::kOwnCountry);
        EXPECT_EQ(game.GetUnitAt(p), nullptr) << "a unit stands on " << p.x << "," << p.y;
        EXPECT_EQ(board->planGrid.At(p), plan.purchases[i]) << "the hex is reserved for its unit";
        EXPECT_EQ(plan.purchases[i]->GetPayments().size(), static_cast<size_t>(price));
    }
    // Six units at the full price use up exactly the 6 * price resources given, so none may be
    // left over.
    EXPECT_TRUE(plan.ownMoney.empty());
}

// Choosing a hex only reads the board, and it is Place that reserves it. The second choice is
// never placed, so releasing the one reservation is enough to make the first hex win again.
TEST_F(Distributor, AReservedHexIsNotChosenAgain) {
    Analyse();
    plans.countryPlans.push_back(std::make_unique<ai2Plan>(*board, *own));
    ai2Plan& plan = *plans.countryPlans.back();
    plan.BuildKindGrids();
    ai2Distributor distributor(*board, plans, store);
    const XPOS first = distributor.ChooseSetupHex(plan, nullptr, *own, 0, 3);
    ASSERT_NE(first, kNoPos);
    ai2MyVirtualUnit* unit = distributor.NewUnit(0, own, kAiSlotGuerilla, 0);
    distributor.Place(*unit, first);
    const XPOS second = distributor.ChooseSetupHex(plan, nullptr, *own, 0, 3);
    ASSERT_NE(second, kNoPos);
    EXPECT_NE(second, first);
    distributor.Unreserve(*unit);
    EXPECT_EQ(distributor.ChooseSetupHex(plan, nullptr, *own, 0, 3), first) << "freed, the best hex is chosen again";
}

TEST_F(Distributor, AircraftWaitAtTheCapitalAtMostThreeAndOutsideTheGrid) {
    Analyse();
    plans.aviaPlans.push_back(std::make_unique<ai2AviaPlan>(*board, *own));
    plans.aviaPlans.push_back(std::make_unique<ai2AviaPlan>(*board, *opponent));
    ai2AviaPlan& ownAir = *plans.aviaPlans[0];
    ai2AviaPlan& otherAir = *plans.aviaPlans[1];
    const int32_t price = ai2KindValue(12);
    ASSERT_GE(price, 1);
    // Enough for five aircraft, so the limit of three at the capital stops the buying, not a lack
    // of money.
    GiveMoney(ownAir, own, kAiSlotDeployment, 5 * price);
    // Money of a country whose capital the opponent holds buys no aircraft there.
    GiveMoney(otherAir, opponent, kAiSlotDeployment, 2 * price);
    ai2Distributor distributor(*board, plans, store);
    distributor.BuyAirUnits();
    const std::vector<XPOS> hexes = Hexes(ownAir);
    ASSERT_EQ(hexes.size(), 3u) << "at most three aircraft at one capital";
    for (XPOS p : hexes) EXPECT_EQ(p, own->capital);
    // All three aircraft stand on the same hex, while a grid cell refers to a single unit, so a
    // reservation here would also block the capital for ground purchases.
    EXPECT_EQ(board->planGrid.At(own->capital), nullptr) << "aircraft stay out of the reservation grid";
    // Of five prices three are spent, and the other two stay with the plan as unspent money.
    EXPECT_EQ(ownAir.ownMoney.size(), static_cast<size_t>(2 * price));
    EXPECT_TRUE(otherAir.purchases.empty());
}

TEST_F(Distributor, GuerillaMoneyBuysAStrikeWithinRangeOfAnEnemyOneShotDestroys) {
    // The strike kind's type (kind 4), cheaper than the wounded enemy is worth.
    UNIT* strike = logic_getUnitDescP(ai2KindTypeForSide(4, 0));
    // The figures are pinned so the results below can be worked out: WR 2 and min_WR 1 give a
    // firing distance of one or two hexes, and value 3 is the price.
    strike->ability = 0;
    strike->HP = 8;
    strike->MP = 30;
    strike->WR = 2;
    strike->min_WR = 1;
    strike->WD = 4;
    strike->value = 3;
    strike->race = 1;
    // The opponent invaded the neutral country: the own side raises its guerillas.
    neutral->invaderSide = 2;
    XUnit* wounded = gametest::AddUnit(game, plantest::kEnemyInfantry, 5000, {10, 10});
    wounded->hitPoints = 1;
    Analyse();
    std::vector<ai2RealUnit*> enemies;
    for (const auto& u : opponentUnits) enemies.push_back(u.get());
    ai2ResourceList pool;
    ai2Distributor::UnitList bought;
    ai2Distributor distributor(*board, plans, store);
    distributor.PlanGuerillaPurchases(pool, bought, {}, enemies);
    EXPECT_TRUE(bought.empty()) << "no guerilla money, no strike";

    // Twice the price, six resources, goes into the pool: three pay for the strike and three must
    // remain, which shows that a second strike was affordable but had no goal.
    for (int32_t i = 0; i < 2 * strike->value; ++i) {
        money.push_back(std::make_unique<ai2MoneyResource>(true, neutral, kAiSlotGuerilla, 0));
        pool.push_back(money.back().get());
    }
    distributor.PlanGuerillaPurchases(pool, bought, {}, enemies);
    ASSERT_EQ(bought.size(), 1u) << "one goal, one strike";
    const ai2MyVirtualUnit& unit = *bought[0];
    EXPECT_EQ(unit.GetKind(), 4);
    EXPECT_EQ(unit.GetCountry(), neutral);
    EXPECT_EQ(game.GetGrid().GetCountryIdAt(unit.position), plantest::kNeutralCountry);
    // The bounds are the min_WR and WR set above, so the strike can fire from where it is set up
    // without moving first.
    const int32_t d = HexDistanceBetween(unit.position, XPOS{10, 10});
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 2);
    EXPECT_EQ(board->planGrid.At(unit.position), &unit);
    EXPECT_EQ(unit.GetPayments().size(), static_cast<size_t>(strike->value));
    EXPECT_EQ(pool.size(), static_cast<size_t>(strike->value)) << "the price left the pool";
    EXPECT_DOUBLE_EQ(unit.lust, 10.0);
    EXPECT_DOUBLE_EQ(unit.fear, 0.1);

    // Healthy, the enemy survives a shot: no goal.
    wounded->hitPoints = 10;
    // The analysis is repeated so that it sees the changed hit points, and `enemies` is refilled
    // because it holds plain pointers to the units in `opponentUnits`.
    Analyse();
    enemies.clear();
    for (const auto& u : opponentUnits) enemies.push_back(u.get());
    bought.clear();
    ai2Distributor again(*board, plans, store);
    // The pool still holds three resources, the price of one more strike, so an empty result comes
    // from the enemy's health and not from missing money.
    again.PlanGuerillaPurchases(pool, bought, {}, enemies);
    EXPECT_TRUE(bought.empty());
}

}  // namespace
