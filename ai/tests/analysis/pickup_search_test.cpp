// The transport pickup search on a plain board: a land transport (kind 6, 30 points a turn) and
// infantry passengers (kind 0, 30 points a turn).
#include <gtest/gtest.h>

#include "ai/analysis/path_finder.h"
#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "model/tests/game_test_support.h"

namespace {

constexpr int32_t kPickupTransport = 6;
constexpr int32_t kPickupInfantry = 0;
constexpr int32_t kPickupBoard = 20;

class PickupSearch : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, kPickupBoard, kPickupBoard, 2);
        ASSERT_EQ(ai2KindMovePoints(kPickupTransport), 30);
        ASSERT_EQ(ai2KindMovePoints(kPickupInfantry), 30);
        mask.Resize(kPickupBoard, kPickupBoard, 0);
        // Every passenger may go on from the hexes of columns 16 and beyond.
        objective.Resize(kPickupBoard, kPickupBoard, 200000);
        for (int32_t y = 0; y < kPickupBoard; ++y) {
            for (int32_t x = 16; x < kPickupBoard; ++x) objective.At(x, y) = 0;
        }
    }
    void TearDown() override { ResetUnitDescs(); }
    // A passenger's reach: 10 on its own hex, plus the walking cost elsewhere.
    XIntGrid ReachFrom(XPOS p) {
        XIntGrid costs;
        game.GetGrid().ComputeCostMap(costs, 0, XPosSpan(&p, 1), 30, kAiUnreached, false, nullptr);
        for (size_t i = 0; i < costs.Count(); ++i) {
            if (costs.Data()[i] < kAiUnreached) costs.Data()[i] += 10;
        }
        return costs;
    }
    static XIntGrid StartAt(XPOS p, int32_t cost) {
        XIntGrid start(kPickupBoard, kPickupBoard, kAiUnreached);
        start.At(p) = cost;
        return start;
    }
    ai2TransportRequest Request(int32_t count, const XIntGrid& start) {
        ai2TransportRequest r;
        r.count = count;
        r.dangerLimit = 1;
        r.kind[kPickupTransportSlot] = kPickupTransport;
        r.reach[kPickupTransportSlot] = &start;
        for (int32_t i = 0; i < count; ++i) {
            r.kind[i] = kPickupInfantry;
            r.weight[i] = 1.0 / count;
            r.objective[i] = &objective;
        }
        return r;
    }
    XGameData game;
    XByteGrid mask;
    XIntGrid objective;
};

TEST_F(PickupSearch, APassengerIsCollectedAndTakenToALandingPlaceBeforeAnyDangerSearch) {
    ai2PathFinder finder(game);  // no danger search yet: no hex counts as dangerous
    const XIntGrid start = StartAt({4, 10}, 0);
    const XIntGrid reach = ReachFrom({8, 10});
    ai2TransportRequest r = Request(1, start);
    r.reach[0] = &reach;
    r.marked[0] = 1;
    finder.SearchFrom(r, mask);
    EXPECT_EQ(finder.GetSearchCount(), 1);
    EXPECT_TRUE(game.GetGrid().IsValidPos(r.pickupHex[0]));
    EXPECT_EQ(r.pickupOrder[0], 1);
    EXPECT_EQ(r.markedHex[0], r.pickupHex[0]) << "the marked passenger's pickup hex";
    EXPECT_EQ(r.markedHex[kPickupTransportSlot], (XPOS{4, 10})) << "the route's start";
    EXPECT_GE(r.pickupHex[kPickupTransportSlot].x, 16) << "a landing place the passenger can go on from";
    EXPECT_LT(r.estimate[0], 900.0);
    EXPECT_LT(r.estimate[kPickupTransportSlot], 1000.0);
    EXPECT_GE(r.pickupTurns[0], 0.0);
}

TEST_F(PickupSearch, NoPickupWhereTheDangerReachesTheLimit) {
    ai2PathFinder finder(game);
    finder.SetDanger(XIntGrid(kPickupBoard, kPickupBoard, 5));
    const XIntGrid start = StartAt({4, 10}, 0);
    const XIntGrid reach = ReachFrom({8, 10});
    ai2TransportRequest r = Request(1, start);
    r.reach[0] = &reach;
    r.dangerLimit = 5;
    finder.SearchFrom(r, mask);
    EXPECT_EQ(r.estimate[0], 1000000.0);
    EXPECT_EQ(r.pickupHex[0], kNoPos);
    EXPECT_EQ(r.pickupOrder[0], -1);
    EXPECT_DOUBLE_EQ(r.pickupTurns[0], (1000000.0 - 10) / 30);
    r.dangerLimit = 6;
    finder.SearchFrom(r, mask);
    EXPECT_LT(r.estimate[0], 900.0) << "below the limit it boards";
}

TEST_F(PickupSearch, RefusedRequestsWriteOnlyTheEstimates) {
    const XIntGrid start = StartAt({4, 10}, 0);
    const XIntGrid reach = ReachFrom({8, 10});
    struct Case {
        const char* name;
        int32_t count;
        int32_t passengerPoints;
        int32_t transportPoints;
        int32_t marked;
        bool noStart;
        double estimate;  // what estimate[0] holds afterwards (-7: untouched)
    } cases[] = {
        {"no passenger", 0, 30, 30, 0, false, -7},
        {"five passengers", 5, 30, 30, 0, false, -7},
        {"a passenger that cannot move", 1, 0, 30, 0, false, 1000000},
        {"a transport that cannot move", 1, 30, 0, 0, false, 1000000},
        {"two marked passengers", 2, 30, 30, 2, false, 1000000},
        {"no start hex", 1, 30, 30, 0, true, 1000000},
    };
    for (const Case& c : cases) {
        logic_getUnitDescP(ai2KindTypeForSide(kPickupInfantry, 0))->MP = c.passengerPoints;
        logic_getUnitDescP(ai2KindTypeForSide(kPickupTransport, 0))->MP = c.transportPoints;
        ai2PathFinder finder(game);
        const XIntGrid none(kPickupBoard, kPickupBoard, kAiUnreached);
        ai2TransportRequest r = Request(std::min(c.count, 4), c.noStart ? none : start);
        r.count = c.count;
        for (int32_t i = 0; i < 4; ++i) {
            r.reach[i] = &reach;
            r.objective[i] = &objective;
            r.marked[i] = i < c.marked ? 1 : 0;
        }
        for (double& e : r.estimate) e = -7;
        r.pickupHex[0] = {3, 3};
        finder.SearchFrom(r, mask);
        EXPECT_EQ(r.estimate[0], c.estimate) << c.name;
        EXPECT_EQ(r.estimate[kPickupTransportSlot], c.estimate) << c.name;
        EXPECT_EQ(r.pickupHex[0], (XPOS{3, 3})) << c.name << ": the out fields stay";
    }
}

TEST_F(PickupSearch, TheTransportWaitsForAPassengerWhoseTurnComesLater) {
    // The transport may start only at (10, 10) at the given cost; the passenger can reach only
    // that hex, at the given cost. Its boarding value shows in the pickup turns.
    struct Case {
        int32_t startCost;
        int32_t passengerCost;
        double pickupTurns;
    } cases[] = {
        {20, 31, (31.0 - 10) / 30},  // its turn 1 is later than the transport's turn 0: 31 kept
        {20, 25, (25.0 - 10) / 30},  // the same turn: 25 kept
        {40, 5, (30.0 + 10 - 10) / 30},  // an earlier turn: the start of the transport's turn plus 10
    };
    for (const Case& c : cases) {
        ai2PathFinder finder(game);
        const XIntGrid start = StartAt({10, 10}, c.startCost);
        XIntGrid reach(kPickupBoard, kPickupBoard, kAiUnreached);
        reach.At(10, 10) = c.passengerCost;
        ai2TransportRequest r = Request(1, start);
        r.reach[0] = &reach;
        finder.SearchFrom(r, mask);
        EXPECT_EQ(r.pickupHex[0], (XPOS{10, 10})) << c.passengerCost;
        EXPECT_DOUBLE_EQ(r.pickupTurns[0], c.pickupTurns) << c.passengerCost;
    }
}

TEST_F(PickupSearch, EqualCostsTakeTheLowerLayerFirst) {
    // Both passengers stand by the transport's start: picking up passenger 0 and passenger 1
    // costs the same, and the state with passenger 0 aboard comes out of the heap first.
    ai2PathFinder finder(game);
    const XIntGrid start = StartAt({10, 10}, 0);
    XIntGrid reach(kPickupBoard, kPickupBoard, kAiUnreached);
    reach.At(10, 10) = 10;
    ai2TransportRequest r = Request(2, start);
    r.reach[0] = &reach;
    r.reach[1] = &reach;
    finder.SearchFrom(r, mask);
    EXPECT_EQ(r.pickupOrder[0], 1);
    EXPECT_EQ(r.pickupOrder[1], 2);
}

TEST_F(PickupSearch, ALoadedTransportWithNoLandingPlaceStaysWhereItIs) {
    ai2PathFinder finder(game);
    objective.Fill(200000);  // no hex lets the passenger go on
    const XIntGrid start = StartAt({10, 10}, 0);
    const XIntGrid reach = ReachFrom({10, 10});
    ai2TransportRequest r = Request(1, start);
    r.reach[0] = &reach;
    r.aboard[0] = 1;
    finder.SearchFrom(r, mask);
    EXPECT_EQ(r.pickupHex[kPickupTransportSlot], (XPOS{10, 10}));
    EXPECT_EQ(r.estimate[0], 10000.0);
    EXPECT_EQ(r.pickupOrder[0], -2) << "aboard from the start";
    EXPECT_EQ(r.pickupHex[0], (XPOS{10, 10}));
}

}  // namespace
