// Aircraft in combat on an authored map: five own capitals in a column, each three hexes from the
// next, aircraft of 30 move points.
#include "ai/tactics/tactic_planes.h"

#include <gtest/gtest.h>

#include <map>

#include "ai/base/kind_tables.h"
#include "ai/tactics/fire/tactic_fire.h"
#include "ai/tactics/tactic_plans.h"
#include "ai/tests/tactics/no_tactic_plans.h"
#include "ai/tests/tactics/tactic_test_support.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/countries/country.h"

namespace {

constexpr int32_t kPlaneType = 11;  // the aircraft kind's type of the side-1 faction

// Air plans named by their base country; every plan is worth the same.
class FakePlans : public ai2NoTacticPlans {
public:
    XCountry* GetAviaCountry(const ai2GenericPlan* plan) const override {
        auto it = avia.find(plan);
        return it == avia.end() ? nullptr : it->second;
    }
    double GetPlanWorth(const ai2GenericPlan* plan) const override { return avia.count(plan) ? 10.0 : 0.0; }
    std::vector<ai2CountryPlanWorth> GetCountryPlans() const override { return {}; }
    void RebuildAviaPlans(const std::vector<ai2RealUnit*>& f, const std::vector<int32_t>& t) override {
        firing = f;
        threatened = t;
    }
    ai2GenericPlan* BindAirUnit(const ai2RealUnit&) const override { return nullptr; }
    // A plan handle for a country (any distinct address serves).
    ai2GenericPlan* PlanFor(XCountry* country) {
        auto* plan = reinterpret_cast<ai2GenericPlan*>(&handles[country]);
        avia[plan] = country;
        return plan;
    }
    std::map<const ai2GenericPlan*, XCountry*> avia;
    std::map<XCountry*, int> handles;
    std::vector<ai2RealUnit*> firing;
    std::vector<int32_t> threatened;
};

class TacticPlanes : public ::testing::Test {
protected:
    void SetUp() override {
        logic_getUnitDescP(kPlaneType)->MP = 30;
        // Countries 1..5 in the column order 1, 2, 4, 3, 5: country k's capital sits at slot[k].
        const int32_t slot[6] = {0, 0, 1, 3, 2, 4};
        for (int32_t id = 1; id <= 5; ++id) {
            const int32_t row = 2 + 6 * slot[id];
            XCountry* c = gametest::AddCountry(board.game, id, 0, row - 2, 9, row + 3, {4, row});
            c->capitalOwnerSide = 1;
        }
        gametest::RebuildHexLists(board.game);
    }
    XCountry* Country(int32_t id) { return board.game.GetCountry(id); }
    XUnit* Plane(int32_t country) {
        XUnit* u = board.Unit(kPlaneType, Country(country)->capital, true, 5);
        u->baseId = Country(country)->GetUid();
        return u;
    }
    tactictest::Board board{10, 30, 2};
    FakePlans plans;
};

TEST_F(TacticPlanes, TheHopMatrixIsOneSweepInBaseOrder) {
    // Bases by country id 0..4, linked in the chain 0-1-3-2-4. The one sweep finds every hop
    // count except from base 0 to base 4 (four flights), which it never reaches.
    ai2TacticPlanes planes(board.game, plans, nullptr);
    ASSERT_EQ(planes.Bases().size(), 5u);
    const int32_t U = ai2TacticPlanes::kNotConnected;
    const int32_t expected[5][5] = {
        {0, 1, 3, 2, U}, {1, 0, 2, 1, 3}, {3, 2, 0, 1, 1}, {2, 1, 1, 0, 2}, {U, 3, 1, 2, 0},
    };
    for (int32_t a = 0; a < 5; ++a) {
        for (int32_t b = 0; b < 5; ++b) EXPECT_EQ(planes.Hops(a, b), expected[a][b]) << a << "," << b;
    }
}

TEST_F(TacticPlanes, AnAircraftFliesOneHopTowardsItsPlansBaseAndTheRulesTakeTheTransfer) {
    XUnit* plane = Plane(1);
    std::vector<ai2TacticUnit> units = board.Records();
    units[0].plan = plans.PlanFor(Country(3));  // base 2, three flights away: 0 -> 1 -> 3 -> 2
    units[0].stepCode[0] = kCodeNoFire;
    std::vector<ai2TacticEnemy> enemies;
    ai2TacticPlanes planes(board.game, plans, [&](XBasicCmdPtr c) { return board.Sink(std::move(c)); });
    planes.MarkBaseThreats(enemies, XByteGrid(10, 30, 0));
    planes.TransferPlanes(units, enemies);
    ASSERT_EQ(board.issued.size(), 1u) << "one transfer a pass, and the moved aircraft is fixed";
    const auto* transfer = dynamic_cast<const XTransferCmd*>(board.issued[0].get());
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->Destination(), Country(2)->GetUid());
    EXPECT_EQ(transfer->PlaneId(), plane->id);
    EXPECT_EQ(board.refused, 0);
    EXPECT_EQ(plane->pos, Country(2)->capital) << "the game moved it";
    EXPECT_EQ(units[0].currentStep, 1);
    EXPECT_EQ(units[0].path[1], Country(2)->capital);
}

TEST_F(TacticPlanes, AircraftThatFireOrHaveNoPlanNeverTransfer) {
    Plane(1);
    Plane(1);
    Plane(2);
    std::vector<ai2TacticUnit> units = board.Records();
    units[0].plan = plans.PlanFor(Country(3));
    units[0].fireTarget = 0;                    // fires this turn
    units[1].plan = nullptr;                    // no air plan
    units[2].plan = plans.PlanFor(Country(2));  // already at its plan's base
    std::vector<ai2TacticEnemy> enemies;
    ai2TacticPlanes planes(board.game, plans, [&](XBasicCmdPtr c) { return board.Sink(std::move(c)); });
    planes.TransferPlanes(units, enemies);
    EXPECT_TRUE(board.issued.empty());
}

TEST_F(TacticPlanes, AThreatenedBaseIsDefendedOnlyWhenEveryAttackerDies) {
    // An enemy two hexes from base 0's capital (and one from base 1's); the aircraft of base 0
    // may fire only when the fire destroys it: 5 points of damage against 4 hit points do, against
    // 6 they do not, and both bases stay threatened.
    struct Case {
        int32_t hp;
        int32_t code;
        std::vector<int32_t> threatened;
    } cases[] = {{4, kCodeApplied, {}}, {6, kCodeNoFire, {1, 2}}};
    for (const Case& c : cases) {
        board.ownUnits.clear();
        board.enemyUnits.clear();
        Plane(1)->range = 2;
        XUnit* enemy = board.Unit(13, {4, 6}, false, 0, 1, c.hp);
        std::vector<ai2TacticUnit> units = board.Records();
        units[0].plan = plans.PlanFor(Country(1));
        std::vector<ai2TacticEnemy> enemies = board.Enemies();
        ai2TacticPlanes planes(board.game, plans, nullptr);
        planes.MarkBaseThreats(enemies, XByteGrid(10, 30, 0));
        EXPECT_TRUE(planes.Threatens(0, 0));
        ai2TacticFire fire(board.game, {});
        planes.DefendBases(units, enemies, fire);
        EXPECT_EQ(units[0].stepCode[0], c.code) << c.hp << " hit points";
        std::vector<ai2RealUnit*> firing;
        std::vector<int32_t> threatened;
        planes.ReportToPlans(units, enemies, firing, threatened);
        EXPECT_EQ(threatened, c.threatened) << c.hp << " hit points";
        EXPECT_EQ(firing.size(), c.threatened.empty() ? 1u : 0u);
        enemy->MoveTo(-1, -1);
    }
}

}  // namespace
