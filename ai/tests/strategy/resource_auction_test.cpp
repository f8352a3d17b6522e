// The auction of resources among plans over hand-made value tables, its money blocks and
// purchases, and the country plans' factors.
#include "ai/strategy/resource_auction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "ai/base/kind_tables.h"
#include "ai/plans/generic_plan.h"
#include "ai/tests/plans/plan_board_fixture.h"
#include "model/game_data.h"

namespace {

using plantest::PlanBoard;

// A plan whose values are a table: resource -> value; money buys `buyKind`.
class TablePlan : public ai2GenericPlan {
public:
    using ai2GenericPlan::ai2GenericPlan;
    double RateResource(const ai2GenericUnit&) override { return 0.0; }
    // Looks the resource up by address, so a table entry fits one object and not equal ones; a
    // resource without an entry is worth 0, which is below the auction's threshold for a bid.
    double EvaluateResource(ai2Resource& r) override {
        auto it = values.find(&r);
        return it == values.end() ? 0.0 : it->second;
    }
    // Hands the wanted kind back through the reference and ignores the money offered, so a plan
    // wants its kind at any block size and the auction alone has to check the price.
    double EvaluatePurchase(int32_t& kind, const std::vector<ai2Resource*>&) override {
        kind = buyKind;
        return buyKind == kAiNoKind ? 0.0 : 1.0;
    }
    std::map<const ai2Resource*, double> values;
    int32_t buyKind = 0;
};

// Holds everything an auction needs, so that a test only fills the tables. The tests place units
// first, then call Analyse, then MakePlans, which builds the plans on the board, and last Run.
class Auction : public PlanBoard {
protected:
    // Own infantry units, one per resource, in a row of the own country.
    void MakeUnits(size_t count) {
        for (size_t j = 0; j < count; ++j) {
            // Three units to a line, two hexes apart: j = 4 gets id 104 at x = 2, y = 4.
            XUnit* u = gametest::AddUnit(game, plantest::kInfantry, 100 + static_cast<int32_t>(j),
                                         {static_cast<int32_t>(2 * (j % 3)), 2 + 2 * static_cast<int32_t>(j / 3)});
            units.push_back(std::make_unique<ai2RealUnit>(u, true, false));
            list.push_back(units.back().get());
        }
    }
    void MakePlans(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            plans.push_back(std::make_unique<TablePlan>(*board));
            planList.push_back(plans.back().get());
        }
    }
    // Builds a new auction from the lists as they stand at the call, so plans and resources must
    // be added before it.
    double Run(bool useProximity = false, bool moneyAsMoney = true) {
        ai2ResourceAuction auction(*board, planList, list, nullptr, store);
        return auction.Run(useProximity, moneyAsMoney);
    }
    // Gives the index of the owning plan, or -1 when the owner is null or is not one of the
    // current plans.
    int32_t OwnerOf(const ai2Resource& r) const {
        for (size_t i = 0; i < plans.size(); ++i)
            if (r.owner == plans[i].get()) return static_cast<int32_t>(i);
        return -1;
    }

    // Resources before plans: the plans go first and release what they hold.
    std::vector<std::unique_ptr<ai2RealUnit>> units;
    std::vector<std::unique_ptr<ai2MoneyResource>> money;
    // Declared before plans and so destroyed after them: what is kept here stays valid while the
    // plans go.
    std::vector<std::unique_ptr<ai2Resource>> store;
    ai2ResourceList list;
    std::vector<std::unique_ptr<TablePlan>> plans;
    std::vector<ai2GenericPlan*> planList;
};

TEST_F(Auction, TheWidestMarginGoesFirstAndTheFirstPlanWinsTies) {
    const struct {
        const char* what;
        std::vector<std::vector<double>> values;  // [plan][resource]
        std::vector<int32_t> owners;              // per resource, -1 for none
        std::vector<size_t> firstPlanOrder;       // resources in the order plan 0 received them
        double sum;
    } cases[] = {
        {"a single bidder takes it", {{5.0}, {0.0}}, {0}, {0}, 5.0},
        {"the higher bid wins", {{3.0}, {5.0}}, {1}, {}, 5.0},
        {"the first plan wins a tie", {{4.0}, {4.0}}, {0}, {0}, 4.0},
        {"a bid at the threshold is no bid", {{0.0001}, {0.0}}, {-1}, {}, 0.0},
        {"just above the threshold is", {{0.0002}, {0.0}}, {0}, {0}, 0.0002},
        // R0: 1.2 x 5 - 5 = 1; R1: 1.2 x 2 - 0 = 2.4: the unchallenged one goes first.
        {"an unchallenged resource goes before a contested one", {{5.0, 2.0}, {5.0, 0.0}}, {0, 0}, {1, 0}, 7.0},
        // Equal scores: the first in the list stays the best.
        {"equal scores keep the list's order", {{2.0, 2.0}, {0.0, 0.0}}, {0, 0}, {0, 1}, 4.0},
        // R0: 1.2 x 3 - 1 = 2.6 to plan 0; R1: 1.2 x 4 - 2 = 2.8 to plan 1, first.
        {"each resource goes to its best bidder", {{3.0, 2.0}, {1.0, 4.0}}, {0, 1}, {0}, 7.0},
    };
    MakeUnits(2);
    Analyse();
    for (const auto& c : cases) {
        MakePlans(c.values.size());
        for (size_t i = 0; i < c.values.size(); ++i)
            for (size_t j = 0; j < c.values[i].size(); ++j) plans[i]->values[units[j].get()] = c.values[i][j];
        const double sum = Run();
        // The sum is the total of the winning bids, 3 + 4 = 7 in the last case. The tolerance is
        // far below 0.0002, so the case just above the threshold cannot pass with a sum of 0.
        EXPECT_NEAR(sum, c.sum, 1e-9) << c.what;
        for (size_t j = 0; j < c.owners.size(); ++j) EXPECT_EQ(OwnerOf(*units[j]), c.owners[j]) << c.what << ", " << j;
        // Plan 0 lists its units in the order it received them; turning the pointers back into
        // indices shows which resource was auctioned first.
        std::vector<size_t> order;
        for (const ai2RealUnit* u : plans[0]->ownUnits)
            for (size_t j = 0; j < units.size(); ++j)
                if (units[j].get() == u) order.push_back(j);
        EXPECT_EQ(order, c.firstPlanOrder) << c.what;
        // The units are shared by all cases. Destroying the plans releases them, so the next case
        // starts with unowned resources, and the raw pointers in planList must go too.
        plans.clear();
        planList.clear();
    }
}

TEST_F(Auction, MoneyIsOfferedABlockAtATimeInReadyOrderAndBuysDearKindsAtOnce) {
    Analyse();
    MakePlans(1);
    TablePlan& plan = *plans[0];
    // Ready turns 3, 1, 2: the block offers turn 0 first, then 1, then 2.
    for (int32_t turn : {2, 0, 1}) {
        // The list holds turns 2, 0, 1, so receiving them as 0, 1, 2 can come only from sorting by
        // turn and not from the list's order.
        money.push_back(std::make_unique<ai2MoneyResource>(true, own, kAiSlotDeployment, turn));
        list.push_back(money.back().get());
        plan.values[money.back().get()] = 1.0;
    }
    plan.buyKind = 0;
    Run();
    ASSERT_EQ(plan.ownMoney.size(), 3u) << "a kind-0 buyer takes money one unit at a time";
    EXPECT_EQ(plan.ownMoney[0]->GetTurn(), 0);
    EXPECT_EQ(plan.ownMoney[1]->GetTurn(), 1);
    EXPECT_EQ(plan.ownMoney[2]->GetTurn(), 2);
    EXPECT_TRUE(plan.purchases.empty());
}

TEST_F(Auction, AWinnerOfADearKindTurnsTheBlockIntoAPurchase) {
    Analyse();
    int32_t kind = kAiNoKind;
    // The loop stops at the first kind that fits: not 12, with a value of at least 1, and not
    // forbidden to this country for deployment.
    for (int32_t k = 4; k < kAiKindCount && kind == kAiNoKind; ++k)
        if (k != 12 && ai2KindValue(k) >= 1 && !policy.IsPurchaseForbidden(k, own, kAiSlotDeployment)) kind = k;
    ASSERT_NE(kind, kAiNoKind) << "the test types give some dear kind a price";
    const int32_t price = ai2KindValue(kind);
    MakePlans(1);
    TablePlan& plan = *plans[0];
    plan.buyKind = kind;
    // The bound is inclusive, so there is one unit more than the price: at a price of 3, four are
    // offered, three pay and one is left. All have turn 0, so readiness does not set them apart.
    for (int32_t i = 0; i <= price; ++i) {
        money.push_back(std::make_unique<ai2MoneyResource>(true, own, kAiSlotDeployment, 0));
        list.push_back(money.back().get());
        plan.values[money.back().get()] = 1.0;
    }
    Run();
    ASSERT_EQ(plan.purchases.size(), 1u);
    const ai2MyVirtualUnit& bought = *plan.purchases[0];
    EXPECT_EQ(bought.GetKind(), kind);
    EXPECT_EQ(bought.GetCountry(), own);
    EXPECT_EQ(bought.GetPayments().size(), static_cast<size_t>(price));
    // Money that has paid belongs to the purchase and no longer to a plan, which is why ownMoney
    // below counts just the unit left over.
    for (const ai2MoneyResource* m : bought.GetPayments()) EXPECT_EQ(m->owner, nullptr);
    // The one unit left cannot buy the kind: it goes as money.
    EXPECT_EQ(plan.ownMoney.size(), 1u);
}

TEST(CountryFactors, FollowTheRatioAndTheCountrysState) {
    // Grows from exactly 1 at r = 1 towards s as r rises. With s = 5 and r = 2 it is 1 + 4 x (1 -
    // exp(-0.2)), about 1.725; then 2 / 1.725 - 1 is about 0.159, still above the floor of 0.1.
    auto m = [](double s, double r) { return 1.0 + (s - 1.0) * (1.0 - std::exp((1.0 - r) / 5.0)); };
    const struct {
        const char* what;
        // Below 1 the expected values use the reciprocal: 0.5 is worked out as r = 2, and for an
        // untouched country the own and enemy factors change places.
        double ratio;
        // The flags go by position. In the rows below the first marks a country held by the own
        // side, the second and fourth together one held by the opponent, the third an untouched
        // one, the fifth one disclosed now and the sixth an invasion.
        ai2CountryState state;
        double own;
        double enemy;
    } cases[] = {
        // Untouched, neither flag: own M, enemy max(0.1, 2/M - 1).
        {"untouched, stronger", 2.0, {false, false, true, false, false, false}, m(5, 2), std::max(0.1, 2.0 / m(5, 2) - 1.0)},
        {"untouched, weaker", 0.5, {false, false, true, false, false, false}, std::max(0.1, 2.0 / m(5, 2) - 1.0), m(5, 2)},
        {"untouched, invading", 2.0, {false, false, true, false, false, true}, m(5, 2), 1.0 / m(5, 2)},
        {"held by the own side", 0.5, {true, false, false, false, false, false}, 1.0, 1.0},
        {"held by the own side, stronger", 3.0, {true, false, false, false, false, false}, 1.0, 1.0 / m(15, 3)},
        {"untouched and disclosed now", 0.5, {false, false, true, false, true, false}, 1.0, 1.0},
        {"held by the opponent", 0.5, {false, true, false, true, false, false}, 1.0 / m(3, 2), 1.0},
        {"held by the opponent, stronger", 4.0, {false, true, false, true, false, false}, 1.0, 1.0},
        {"contested", 2.0, {false, false, false, false, false, false}, 1.0, 1.0},
        {"even", 1.0, {false, false, true, false, false, false}, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        const ai2CountryFactors f = ai2ComputeCountryFactors(c.ratio, c.state);
        EXPECT_NEAR(f.own, c.own, 1e-12) << c.what;
        EXPECT_NEAR(f.enemy, c.enemy, 1e-12) << c.what;
    }
}

}  // namespace
