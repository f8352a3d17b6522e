// A country plan's answers about transports: the factor of carrying kind 4 on kind 18, the
// estimate for a transport it already holds, and what each transport carries for it.
#include <gtest/gtest.h>

#include "ai/analysis/path_finder.h"
#include "ai/plans/country_plan.h"
#include "ai/plans/trip_memo.h"
#include "ai/tests/plans/plan_board_fixture.h"

namespace {

using plantest::kInfantry;
using plantest::PlanBoard;

constexpr int32_t kLandTransport = 6;  // kind 6, room for 2

// The four figures fit 3 - 2(n + 0.1) / 24 with a floor of 1.1, where n is the argument. For n = 1
// that is 3 - 2.2 / 24 = 2.9083.
TEST_F(PlanBoard, TheKind18FactorFallsAsSuchTransportsBecomeCommon) {
    ai2Plan plan(Analyse(), *own);
    ASSERT_TRUE(game.GetGrid().Resize(100, 100));  // 10000 cells
    EXPECT_NEAR(plan.Kind18Factor(0), 2.9917, 1e-4);
    EXPECT_NEAR(plan.Kind18Factor(1), 2.9083, 1e-4);
    EXPECT_NEAR(plan.Kind18Factor(22), 3.0 - 44.2 / 24.0, 1e-12);
    // Without the floor, 23 would give 3 - 46.2 / 24 = 1.075. The row before it, at about 1.158,
    // is still above the floor.
    EXPECT_DOUBLE_EQ(plan.Kind18Factor(23), 1.1);
}

// The plan holds both infantry units, but just one is assigned to the transport. The record has to
// follow the assignment, not the plan's holdings.
TEST_F(PlanBoard, ATransportThePlanHoldsIsWorthAtLeastOneAndListsWhatItCarries) {
    gametest::AddUnit(game, kLandTransport, 5, {2, 4});
    gametest::AddUnit(game, kInfantry, 6, {2, 8});
    gametest::AddUnit(game, kInfantry, 7, {4, 8});
    ai2Plan plan(Analyse(), *own);
    ai2RealUnit& transport = *Own(5);
    plan.AddResource(transport);
    plan.AddResource(*Own(6));
    plan.AddResource(*Own(7));
    EXPECT_GE(plan.RateTransport(transport), 1.0);
    EXPECT_GE(plan.EvaluateTransport(transport, 0), 1.0);
    // The assignment is written straight into the map, so the expected cargo does not depend on
    // how the plan would choose.
    plan.transportOf[Own(7)] = &transport;
    std::vector<ai2TransportRecord> records;
    plan.ArrangeTransports(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].transport, &transport);
    EXPECT_EQ(records[0].units, (std::vector<ai2RealUnit*>{Own(7)}));
    EXPECT_TRUE(records[0].purchases.empty());
    // Resetting drops the assignment made by hand above, while the plan still holds its units.
    plan.ResetTransportChoices();
    EXPECT_EQ(plan.GetTransportOf(*Own(7)), nullptr);
    plan.ReleaseAllResources();
}

// The cargo is aboard before the analysis, and nothing here writes transportOf. The link from unit
// 15 to transport 5 that is checked at the end must therefore come from CommitTransport.
TEST_F(PlanBoard, ACommittedTransportTakesItsCargoAndLogsIt) {
    XUnit* carrier = gametest::AddUnit(game, kLandTransport, 5, {2, 4});
    gametest::AddCarried(game, kInfantry, 15, *carrier);
    ai2Plan plan(Analyse(), *own);
    plan.AddResource(*Own(5));
    plan.AddResource(*Own(15));
    plan.BuildKindGrids();
    // The sink has been appending since SetUp, so earlier lines must go before the log can be
    // compared as a whole.
    log.clear();
    plan.CommitTransport(*Own(5), board->planGrid, 0);
    EXPECT_EQ(log, " LB(15)\n");
    EXPECT_EQ(plan.GetTransportOf(*Own(15)), Own(5));
    plan.ReleaseAllResources();
}

// With nobody to carry, the extra turns passed in (2.0) come back unchanged as the single figure
// of both lists, and the trip ends on the one position given, the transport's own hex.
TEST_F(PlanBoard, ATripWithoutPassengersEndsWhereTheTransportIs) {
    gametest::AddUnit(game, kLandTransport, 5, {2, 4});
    ai2Plan plan(Analyse(), *own);
    std::vector<double> first;
    std::vector<double> second;
    std::vector<XPOS> positions{{2, 4}};
    XPOS end = kNoPos;
    plan.PlanTransportTrip(first, second, *Own(5), {}, positions, end, 2.0);
    EXPECT_EQ(end, (XPOS{2, 4}));
    EXPECT_EQ(first, (std::vector<double>{2.0}));
    EXPECT_EQ(second, (std::vector<double>{2.0}));
}

// While the transports are handed out a trip asked again is answered without a new search, with
// the figures the search gave; outside that window every trip searches.
TEST_F(PlanBoard, ATripAskedAgainWhileTheMemoIsOpenIsNotSearchedAgain) {
    gametest::AddUnit(game, kLandTransport, 5, {2, 4});
    gametest::AddUnit(game, kInfantry, 6, {2, 8});
    ai2Plan plan(Analyse(), *own);
    plan.AddResource(*Own(5));
    plan.AddResource(*Own(6));
    plan.BuildKindGrids();
    const std::vector<ai2GenericUnit*> passengers{Own(6)};
    struct Answer {
        std::vector<double> first, second;
        // The passenger's hex comes first, then the transport's. The trip takes this list by
        // reference and may change it, so a repeated question needs a fresh Answer with the
        // starting list.
        std::vector<XPOS> positions{{2, 8}, {2, 4}};
        XPOS end = kNoPos;
    };
    auto plan_trip = [&](Answer& a) {
        plan.PlanTransportTrip(a.first, a.second, *Own(5), passengers, a.positions, a.end, 0.0);
    };
    Answer searched;
    plan_trip(searched);
    // The count is taken after the first search, so the checks below measure differences. That
    // search ran with the memo closed and leaves nothing for the open memo to reuse.
    const int32_t searches = pathFinder.GetSearchCount();

    board->trips.Open();
    Answer first, again;
    plan_trip(first);
    plan_trip(again);
    // Two calls cost one search: the first searches and stores its trip, the second is answered
    // from the memo.
    EXPECT_EQ(pathFinder.GetSearchCount(), searches + 1);
    for (const Answer* a : {&first, &again}) {
        EXPECT_EQ(a->first, searched.first);
        EXPECT_EQ(a->second, searched.second);
        EXPECT_EQ(a->positions, searched.positions);
        EXPECT_EQ(a->end, searched.end);
    }
    Answer longer;
    // Just the extra turns differ, 1.0 instead of 0.0. They are part of the key, so the kept trip
    // does not answer this call.
    plan.PlanTransportTrip(longer.first, longer.second, *Own(5), passengers, longer.positions, longer.end, 1.0);
    EXPECT_EQ(pathFinder.GetSearchCount(), searches + 2);  // another question
    board->trips.Close();

    Answer closed;
    plan_trip(closed);
    // The question is the same as the first one, yet it searches again because the memo is closed.
    EXPECT_EQ(pathFinder.GetSearchCount(), searches + 3);
    EXPECT_EQ(closed.first, searched.first);
    plan.ReleaseAllResources();
}

// A kept trip holds only while every set-up hex it looked at is reserved as it was.
TEST(TripMemo, AKeptTripIsGivenBackOnlyWhileTheReservationsItReadHold) {
    ai2ReservationGrid grid;
    grid.Reset(8, 8);
    // These two integers merely provide distinct non-null addresses to serve as holders. No unit
    // lies behind them, so the grid and the memo may compare the pointers but must not follow
    // them.
    const int planned[2] = {0, 0};
    const auto* a = reinterpret_cast<const ai2MyVirtualUnit*>(&planned[0]);
    const auto* b = reinterpret_cast<const ai2MyVirtualUnit*>(&planned[1]);
    grid.Set({3, 3}, a);
    const ai2TripKey key{&grid, nullptr, {}, {{1, 1}, {2, 2}}, 0.5};
    ai2TripMemo memo;
    memo.Store(key, ai2Trip{{1.0}, {2.0}, {}, {4, 4}, {}});
    EXPECT_EQ(memo.Find(key, grid), nullptr);  // kept only while open

    memo.Open();
    // The last list records what the search read: {3, 3} reserved by a and {5, 5} free. Find
    // compares these entries with the grid as it stands now.
    memo.Store(key, ai2Trip{{1.0}, {2.0}, {}, {4, 4}, {{{3, 3}, a}, {{5, 5}, nullptr}}});
    ASSERT_NE(memo.Find(key, grid), nullptr);
    EXPECT_EQ(memo.Find(key, grid)->end, (XPOS{4, 4}));
    ai2TripKey other = key;
    other.extraTurns = 1.5;
    EXPECT_EQ(memo.Find(other, grid), nullptr);
    grid.Set({5, 5}, b);  // a hex it read free is reserved now
    EXPECT_EQ(memo.Find(key, grid), nullptr);
    grid.Set({5, 5}, nullptr);
    grid.Set({3, 3}, b);  // another unit holds the hex it read
    EXPECT_EQ(memo.Find(key, grid), nullptr);
    // With both hexes as they were read, the trip is found again. A mismatch thus hides a kept
    // trip without deleting it.
    grid.Set({3, 3}, a);
    EXPECT_NE(memo.Find(key, grid), nullptr);
    memo.Close();
    EXPECT_EQ(memo.Find(key, grid), nullptr);
}

}  // namespace
