// The fixed sizes of the combat stage's tables hold against inputs beyond them: fire slots,
// targets, candidate hexes, units per hex and aircraft per base.
#include <gtest/gtest.h>

#include "ai/tactics/fire/tactic_fire.h"
#include "ai/tactics/move_search/move_store.h"
#include "ai/tactics/tactic.h"
#include "ai/tactics/tactic_planes.h"
#include "ai/tactics/tactic_plans.h"
#include "ai/tests/tactics/no_tactic_plans.h"
#include "ai/tests/tactics/tactic_test_support.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/countries/country.h"

namespace {

// Puts more on a board than a table takes, runs the fire allocation, the whole stage, the
// destination assignment or the aircraft transfer on it, and checks that the surplus is dropped
// while the rest is served. Results are read back by index from records that follow the order of
// placement, so placing units in another order changes what the checks mean. The last test
// concerns a threshold of plan value instead of a size.
TEST(TacticBounds, TheFireAllocationTakesAtMostAThousandTargets) {
    tactictest::Board board(70, 70, 2);
    int32_t placed = 0;
    for (int32_t y = 10; y < 70 && placed < 1000; ++y) {
        // Hexes exist only where x and y have the same parity, which gives 35 to a row. The
        // thousand fill rows 10 to 37 and 20 hexes of row 38, all far from the shooter in row 2.
        for (int32_t x = y & 1; x < 70 && placed < 1000; x += 2, ++placed)
            board.Unit(13, {x, y}, false, 0, 1, 1);
    }
    board.Unit(13, {3, 3}, false, 0, 1, 1);
    board.Unit(0, {2, 2}, true, 4);  // reaches only the last one
    std::vector<ai2TacticUnit> units = board.Records();
    std::vector<ai2TacticEnemy> enemies = board.Enemies();
    ai2TacticFire fire(board.game, {});
    fire.AllocateTactical(units, enemies, 2000, true, false);
    EXPECT_EQ(fire.Targets().size(), 1000u);
    // -1 is an empty slot: the shooter's only reachable enemy has index 1000, one past the last
    // target taken.
    EXPECT_EQ(units[0].fireSlotTarget[0], -1) << "the thousand-and-first enemy is left out";
}

TEST(TacticBounds, ACarrierWithMoreThanFourAircraftGetsFourFireSlots) {
    tactictest::Board board(12, 12, 2);
    XUnit* carrier = board.Unit(12, {4, 4}, true, 0);
    carrier->type.transport = 6;
    for (int32_t i = 0; i < 6; ++i) gametest::AddCarried(board.game, 11, 100 + i, *carrier);
    ai2Tactic tactic;
    ai2NoTacticPlans plans;
    tactic.Setup(board.game, nullptr);
    tactic.Run(board.Own(), {}, plans);
    ASSERT_EQ(tactic.Units().size(), 1u);
    EXPECT_EQ(tactic.Units()[0].fireSlotCount, 4);
    EXPECT_EQ(tactic.Units()[0].totalDamage, 4);
}

TEST(TacticBounds, AUnitTakesAtMostAHundredAndFortyCandidatesAndAHexListsAtMostAHundredUnits) {
    tactictest::Board board(40, 40, 2);
    // Five full rows of 18 and one of 11, so no two units share a hex.
    for (int32_t i = 0; i < 101; ++i) board.Unit(0, {(i % 18) * 2 + 2, (i / 18) * 2 + 2}, true, 1);
    XByteGrid blocked(40, 40, 0);
    ai2MoveStorage store;
    ai2Move move(board.game.GetGrid(), blocked, store);
    move.open = board.Records();
    // All 101 units ask for (1,39), one more than a hex may list.
    std::vector<XPosList> lists(101, XPosList{{1, 39}});
    // Adds 39 rows of 20 hexes, so the first unit's list has 781 entries against the 140 it may
    // keep.
    for (int32_t y = 1; y < 40; ++y) {
        for (int32_t x = y & 1; x < 40; x += 2) lists[0].push_back({x, y});
    }
    std::vector<ai2AssignCell> out;
    ASSERT_TRUE(move.AssignDestinations(lists, out, kNoPos));
    EXPECT_EQ(move.variants[0].candidates.size(), ai2MoveVariant::kMaxCandidates);
    int32_t listing = 0;
    for (const ai2MoveVariant& v : move.variants) {
        // The first unit's list names (1,39) twice, at its head and again from the loop, so a unit
        // is counted once however often it holds the hex.
        listing += std::count(v.candidates.begin(), v.candidates.end(), XPOS{1, 39}) > 0 ? 1 : 0;
    }
    EXPECT_EQ(listing, static_cast<int32_t>(ai2Move::kMaxPerHex));
}

// Sends every aircraft that has a plan to one country. The plan pointer is only tested for null
// here, never read through.
class OneAirPlan : public ai2NoTacticPlans {
public:
    XCountry* GetAviaCountry(const ai2GenericPlan* plan) const override { return plan ? target : nullptr; }
    double GetPlanWorth(const ai2GenericPlan*) const override { return 10.0; }
    XCountry* target = nullptr;
};

TEST(TacticBounds, ABaseHoldsThreeAircraftAndAircraftAtNoBaseStayOut) {
    // Two own capitals a flight apart; four aircraft at the first, one over open ground, all with
    // a plan for the second: three may leave, the fourth is kept, the one at no base never moves.
    tactictest::Board board(10, 30, 2);
    logic_getUnitDescP(11)->MP = 30;
    XCountry* from = gametest::AddCountry(board.game, 1, 0, 0, 9, 5, {4, 2});
    // The capitals are six rows apart in one column, which is three hexes, the distance the 30
    // move points are meant to cover.
    XCountry* to = gametest::AddCountry(board.game, 2, 0, 6, 9, 11, {4, 8});
    from->capitalOwnerSide = to->capitalOwnerSide = 1;
    gametest::RebuildHexLists(board.game);
    std::vector<XUnit*> planes;
    for (int32_t i = 0; i < 4; ++i) {
        planes.push_back(board.Unit(11, from->capital, true, 1));
        // A base is named by its country's uid, not by the country's id.
        planes.back()->baseId = from->GetUid();
    }
    board.Unit(11, {4, 20}, true, 1)->baseId = 20000;
    OneAirPlan plans;
    plans.target = to;
    std::vector<ai2TacticUnit> units = board.Records();
    int marker = 0;
    for (ai2TacticUnit& u : units) u.plan = reinterpret_cast<ai2GenericPlan*>(&marker);
    std::vector<ai2TacticEnemy> enemies;
    ai2TacticPlanes stage(board.game, plans, [&](XBasicCmdPtr c) { return board.Sink(std::move(c)); });
    stage.TransferPlanes(units, enemies);
    std::vector<int32_t> moved;
    for (const XBasicCmdPtr& c : board.issued) moved.push_back(c->GetActiveUnit());
    // Compares order as well as membership: the aircraft leave in the order they were placed.
    EXPECT_EQ(moved, (std::vector<int32_t>{planes[0]->id, planes[1]->id, planes[2]->id}));
    EXPECT_EQ(units[3].currentStep, 0);
    EXPECT_EQ(units[4].currentStep, 0);
    EXPECT_EQ(board.refused, 0);
}

TEST(TacticBounds, ACountryPlanWorthSixClearsItsCountryFirst) {
    // Both shooters could kill the valuable target outside the country and one of the two in it;
    // a country plan of value 6 or more for that country makes them destroy both of its units.
    struct Case {
        // The two cases sit on either side of the threshold: 5 leaves the choice to target value,
        // 6 puts the country first.
        double planValue;
        int32_t countryKills;
    } cases[] = {{5.0, 1}, {6.0, 2}};
    for (const Case& c : cases) {
        tactictest::Board board(12, 20, 2);
        XCountry* country = gametest::AddCountry(board.game, 1, 0, 0, 11, 19, {1, 1});
        // Takes column 5 out of the first country, so the target at (5,3) lies outside the planned
        // country while (3,3) and (7,3) stay inside.
        gametest::AddCountry(board.game, 2, 5, 0, 5, 19, {5, 1});
        gametest::RebuildHexLists(board.game);
        // Each shooter stands beside the middle target and one outer target, and its 4 damage
        // equals one target's hit points, so two shooters make two kills at most.
        board.Unit(0, {4, 4}, true, 4);
        board.Unit(0, {6, 4}, true, 4);
        board.Unit(13, {3, 3}, false, 0, 1, 4)->type.value = 1;
        board.Unit(13, {7, 3}, false, 0, 1, 4)->type.value = 1;
        // At 50 against 1 this target draws one shooter unless the country plan overrides it,
        // which leaves a single kill inside the country.
        board.Unit(13, {5, 3}, false, 0, 1, 4)->type.value = 50;
        std::vector<ai2TacticUnit> units = board.Records();
        std::vector<ai2TacticEnemy> enemies = board.Enemies();
        ai2TacticFire fire(board.game, {{country, c.planValue, 0.0}});
        fire.AllocateTactical(units, enemies, 2000, true, false);
        // Only the two enemies inside the country count; the valuable one is index 2.
        const int32_t kills = (enemies[0].hpAfterFire <= 0 ? 1 : 0) + (enemies[1].hpAfterFire <= 0 ? 1 : 0);
        EXPECT_EQ(kills, c.countryKills) << "plan value " << c.planValue;
    }
}

}  // namespace
