#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/tests/grid/grid_test_support.h"

namespace {

using gridtest::FakeUnit;
using gridtest::MakeGrid;
using gridtest::X;

// Costs of the hexes of a grid as rows of text, "." for unreached, "-" for no hex.
std::string CostRows(const XHexGrid& grid, const XIntGrid& map) {
    std::string s;
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        for (int32_t x = 0; x < grid.GetWidth(); ++x) {
            if (((x ^ y) & 1) != 0) continue;
            const int32_t v = map.At(x, y);
            s += (v == X ? std::string(".") : std::to_string(v)) + " ";
        }
        s += "\n";
    }
    return s;
}

// The hand-made 6 x 6 map: terrain 2 (10 a hex for class 0) except (2, 2) terrain 4 (5),
// (1, 3) water (impassable for class 0), (3, 3) terrain 6 and (2, 4) terrain 0 (both 10).
std::unique_ptr<XHexGrid> SmallMap() {
    auto grid = MakeGrid(6, 6, 2);
    grid->SetTerrain(2, 2, 4);
    grid->SetTerrain(1, 3, 1);
    grid->SetTerrain(3, 3, 6);
    grid->SetTerrain(2, 4, 0);
    return grid;
}

TEST(CostMap, StepCostsOnHandMadeMap) {
    auto grid = SmallMap();
    XIntGrid map;
    const XPosList starts{{0, 0}};
    grid->ComputeCostMap(map, 0, starts, 30, X, false, nullptr);
    EXPECT_EQ(CostRows(*grid, map),
              "0 20 35 \n"
              "10 25 45 \n"
              "10 15 35 \n"
              ". 25 45 \n"
              "20 25 35 \n"
              "30 35 45 \n");
    // Within 30 points.
    grid->ComputeCostMap(map, 0, starts, 30, 30, false, nullptr);
    EXPECT_EQ(CostRows(*grid, map),
              "0 20 . \n"
              "10 25 . \n"
              "10 15 . \n"
              ". 25 . \n"
              "20 25 . \n"
              "30 . . \n");
}

TEST(CostMap, LeaveCostValuesAndBudget) {
    auto grid = SmallMap();
    XIntGrid map;
    const XPosList starts{{0, 0}};
    // What leaving each hex towards the start costs: the start 0, its neighbours 10.
    grid->ComputeCostMap(map, 0, starts, 30, X, true, nullptr);
    EXPECT_EQ(map.At(0, 0), 0);
    EXPECT_EQ(map.At(1, 1), 10);
    EXPECT_EQ(map.At(0, 2), 10);
    EXPECT_EQ(map.At(2, 2), 20);
    EXPECT_EQ(map.At(3, 1), 25);
    EXPECT_EQ(map.At(2, 4), 25);
    EXPECT_EQ(map.At(1, 3), X);
    // A neighbour's value does not depend on its own terrain.
    grid->SetTerrain(1, 1, 4);
    grid->ComputeCostMap(map, 0, starts, 30, X, true, nullptr);
    EXPECT_EQ(map.At(1, 1), 10);
    grid->ComputeCostMap(map, 0, starts, 30, X, false, nullptr);
    EXPECT_EQ(map.At(1, 1), 5);
    grid->SetTerrain(1, 1, 2);

    // With the flag on, a hex is entered while the cost so far is within the budget.
    grid->ComputeCostMap(map, 0, starts, 30, 20, true, nullptr);
    EXPECT_EQ(CostRows(*grid, map),
              "0 20 . \n"
              "10 . . \n"
              "10 20 . \n"
              ". . . \n"
              "20 . . \n"
              ". . . \n");
}

TEST(CostMap, FlatWaterCostAndExtraCosts) {
    auto grid = MakeGrid(6, 8, 4);
    XIntGrid map;
    const XPosList starts{{0, 0}};
    // Class 0 pays 5 on terrain 4; a flat water cost changes nothing there.
    grid->ComputeCostMap(map, 0, starts, 30, X, false, nullptr, 20);
    EXPECT_EQ(map.At(0, 4), 10);
    EXPECT_EQ(map.At(4, 4), 20);
    // Water is impassable for class 0 unless a flat cost is given.
    grid->SetTerrain(0, 2, 1);
    grid->ComputeCostMap(map, 0, starts, 30, X, false, nullptr);
    EXPECT_EQ(map.At(0, 2), X);
    grid->ComputeCostMap(map, 0, starts, 30, X, false, nullptr, 20);
    EXPECT_EQ(map.At(0, 2), 20);
    // Extra costs add to entering a hex.
    XIntGrid extra(6, 8, 0);
    extra.At(1, 1) = 7;
    grid->ComputeCostMap(map, 0, starts, 30, X, false, nullptr, X, &extra);
    EXPECT_EQ(map.At(1, 1), 12);
    EXPECT_EQ(map.At(1, 3), 17);  // the water at (0, 2) leaves only the way through (1, 1)
}

TEST(CostMap, PassClassCrossesBlockedHexesButNeverEndsThere) {
    auto grid = MakeGrid(6, 8, 2);
    XByteGrid block(6, 8, 0);
    block.At(0, 2) = 1;
    XIntGrid map;
    const XPosList starts{{0, 0}};
    grid->ComputeCostMap(map, 8, starts, 30, X, false, &block);
    EXPECT_EQ(map.At(0, 2), X);
    EXPECT_EQ(map.At(0, 4), 20);
    grid->ComputeCostMap(map, 2, starts, 30, X, false, &block);
    EXPECT_EQ(map.At(0, 2), X);
    EXPECT_EQ(map.At(0, 4), 30);
}

TEST(CostMap, SeedsFromCostGridAndByteGrid) {
    auto grid = MakeGrid(8, 8, 2);
    XIntGrid seeds(8, 8, X);
    seeds.At(0, 0) = 0;
    seeds.At(6, 6) = 5;
    seeds.At(3, 4) = 0;  // not a hex: ignored
    XIntGrid map;
    grid->ComputeCostMap2(map, 2, seeds, 30, X, false, nullptr, X);
    for (const XPOS& p : gridtest::AllHexes(*grid)) {
        const int32_t expected =
            std::min(10 * HexDistanceBetween(p, XPOS{0, 0}), 5 + 10 * HexDistanceBetween(p, XPOS{6, 6}));
        EXPECT_EQ(map.At(p), expected) << p.x << "," << p.y;
    }
    // With the flag on a seed starts at its value plus its own cost, and keeps its value.
    grid->ComputeCostMap2(map, 2, seeds, 30, X, true, nullptr, X);
    EXPECT_EQ(map.At(6, 6), 5);
    EXPECT_EQ(map.At(0, 0), 0);

    XByteGrid marks(8, 8, 0);
    marks.At(0, 0) = 1;
    marks.At(6, 6) = 1;
    grid->SearchVariantB(map, 2, marks, 30, X, false, nullptr);
    for (const XPOS& p : gridtest::AllHexes(*grid)) {
        EXPECT_EQ(map.At(p),
                  10 * std::min(HexDistanceBetween(p, XPOS{0, 0}), HexDistanceBetween(p, XPOS{6, 6})));
    }
}

TEST(CostMap, OriginsNameTheNearestStart) {
    auto grid = MakeGrid(8, 8, 2);
    XIntGrid map;
    XPosGrid origins;
    grid->ComputeCostMapWithOrigins(map, origins, 2, XPosList{{0, 0}, {6, 6}}, 30, X, false, nullptr);
    for (const XPOS& p : gridtest::AllHexes(*grid)) {
        const int32_t d0 = HexDistanceBetween(p, XPOS{0, 0});
        const int32_t d6 = HexDistanceBetween(p, XPOS{6, 6});
        EXPECT_EQ(map.At(p), 10 * std::min(d0, d6));
        if (d0 != d6) {
            EXPECT_EQ(origins.At(p), (d0 < d6 ? XPOS{0, 0} : XPOS{6, 6})) << p.x << "," << p.y;
        }
    }
    EXPECT_EQ(origins.At(1, 0), kNoPos);  // not a hex
}

TEST(Flights, PartialFlightFirstThenWholeTurns) {
    auto grid = MakeGrid(20, 24, 2);
    XIntGrid map;
    const XPosList starts{{10, 12}};
    // 30 points a turn, 75 in all: 15 left this turn reach one hex (10); the next flights start
    // at 30 and 60.
    grid->ComputeCostMap(map, 6, starts, 30, 75, false, nullptr);
    const int32_t byDistance[] = {0, 10, 40, 50, 60, 70, X, X, X};
    for (const XPOS& p : gridtest::AllHexes(*grid)) {
        const int32_t d = HexDistanceBetween(p, starts[0]);
        EXPECT_EQ(map.At(p), d < 9 ? byDistance[d] : X) << p.x << "," << p.y;
    }
    // With the flag on the short flight comes last.
    grid->ComputeCostMap(map, 6, starts, 30, 75, true, nullptr);
    for (const XPOS& p : gridtest::AllHexes(*grid)) {
        const int32_t d = HexDistanceBetween(p, starts[0]);
        EXPECT_EQ(map.At(p), d <= 7 ? 10 * d : X) << p.x << "," << p.y;
    }
    // Without a limit every flight has the full radius.
    grid->ComputeCostMap(map, 5, starts, 30, X, false, nullptr);
    for (const XPOS& p : gridtest::AllHexes(*grid))
        EXPECT_EQ(map.At(p), 10 * HexDistanceBetween(p, starts[0]));
}

TEST(Flights, LandOnlyWhereTheClassMayAndTheAuraAllows) {
    auto grid = MakeGrid(12, 12, 2);
    const XPOS start{6, 6};
    XPosList ring1;
    grid->CollectRing(start, 1, ring1);
    for (const XPOS& p : ring1) grid->SetTerrain(p.x, p.y, 0);  // class 6 cannot land on terrain 0
    grid->AddAura(6, 10, 2);                                    // side 2's zone around (6, 10)
    XIntGrid map;
    grid->ComputeCostMap(map, 6, XPosList{start}, 30, X, false, nullptr);
    for (const XPOS& p : ring1) EXPECT_EQ(map.At(p), X);
    EXPECT_EQ(map.At(6, 2), 20);  // flown over the ring
    EXPECT_EQ(map.At(6, 10), X);  // inside side 2's zone
    EXPECT_EQ(map.At(5, 9), X);
    EXPECT_EQ(map.At(6, 8), X);  // (6, 8) is in the zone too
    EXPECT_EQ(map.At(7, 7), X);
    EXPECT_EQ(map.At(8, 8), 20);
    // Side 2's own flights ignore its zone; a start inside the other side's zone is left out.
    grid->ComputeCostMap(map, 5, XPosList{start}, 30, X, false, nullptr);
    EXPECT_EQ(map.At(6, 10), 20);
    grid->ComputeCostMap(map, 6, XPosList{{6, 10}}, 30, X, false, nullptr);
    EXPECT_EQ(map.At(6, 10), X);
    EXPECT_EQ(map.At(2, 2), X);
}

TEST(Paths, ExactHexesAndCosts) {
    auto grid = MakeGrid(8, 10, 2);
    XPathStepList steps;
    EXPECT_EQ(grid->FindPathSteps(steps, 2, XPOS{0, 0}, XPOS{0, 4}, 30, X, nullptr), 20);
    EXPECT_EQ(steps, (XPathStepList{{{0, 2}, 10}, {{0, 4}, 20}}));
    // With the start.
    EXPECT_EQ(grid->ComputePathSteps(steps, 2, XPosList{{0, 0}}, XPOS{0, 4}, 30, X, nullptr, 0, true), 20);
    EXPECT_EQ(steps, (XPathStepList{{{0, 0}, 0}, {{0, 2}, 10}, {{0, 4}, 20}}));
    // Of two equal ways the first direction searched wins.
    EXPECT_EQ(grid->FindPathSteps(steps, 2, XPOS{2, 2}, XPOS{4, 2}, 30, X, nullptr), 20);
    EXPECT_EQ(steps, (XPathStepList{{{3, 1}, 10}, {{4, 2}, 20}}));
    // Beyond the budget.
    EXPECT_EQ(grid->FindPathSteps(steps, 2, XPOS{0, 0}, XPOS{0, 4}, 30, 10, nullptr), X);
    EXPECT_TRUE(steps.empty());
    // To a start: nothing to walk.
    EXPECT_EQ(grid->FindPathSteps(steps, 2, XPOS{0, 0}, XPOS{0, 0}, 30, X, nullptr), 0);
    EXPECT_TRUE(steps.empty());
    // Within an approach distance.
    EXPECT_EQ(grid->FindPathSteps(steps, 2, XPOS{0, 0}, XPOS{0, 6}, 30, X, nullptr, 1), 20);
    EXPECT_EQ(steps.back().pos, (XPOS{0, 4}));
}

TEST(Paths, BlockedHexesAndBlockedTargets) {
    auto grid = MakeGrid(8, 10, 2);
    XByteGrid block(8, 10, 0);
    block.At(0, 2) = 1;
    XPathStepList steps;
    EXPECT_EQ(grid->FindPathSteps(steps, 2, XPOS{0, 0}, XPOS{0, 4}, 30, X, &block), 30);
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_EQ(grid->FindPathSteps(steps, 8, XPOS{0, 0}, XPOS{0, 4}, 30, X, &block), 20);
    EXPECT_EQ(steps, (XPathStepList{{{0, 2}, 10}, {{0, 4}, 20}}));
    for (int32_t cls : {2, 8}) {
        EXPECT_EQ(grid->FindPathSteps(steps, cls, XPOS{0, 0}, XPOS{0, 2}, 30, X, &block), X) << cls;
        EXPECT_TRUE(steps.empty());
    }
}

// A path exists only when its target was reached: a position that is no hex of the map (column
// and row of unequal parity, or outside the grid) is never reached, not even by a hex whose
// rounded distance to it is 0 or within the approach distance.
TEST(Paths, TargetsThatAreNoHexGiveNoPath) {
    auto grid = MakeGrid(8, 10, 2);
    const XPOS targets[] = {{1, 2}, {0, 1}, {3, 4}, {8, 0}, {-1, 1}, {0, -2}, {4, 10}, {9, 1}};
    XPathStepList steps;
    for (const XPOS target : targets) {
        for (const int32_t cls : {2, 6, 8}) {
            for (const int32_t approach : {0, 1, 2}) {
                SCOPED_TRACE(::testing::Message() << "(" << target.x << ", " << target.y << ") class " << cls
                                                  << " approach " << approach);
                steps.assign(1, XPathStep{{0, 0}, 7});
                EXPECT_EQ(grid->FindPathSteps(steps, cls, XPOS{0, 0}, target, 30, X, nullptr, approach), X);
                EXPECT_TRUE(steps.empty());
                steps.assign(1, XPathStep{{0, 0}, 7});
                EXPECT_EQ(grid->ComputePathSteps(steps, cls, XPosList{{2, 2}, {1, 1}}, target, 30, X, nullptr,
                                                 approach, true),
                          X);
                EXPECT_TRUE(steps.empty());
                // Without a search the starts alone answer: none of them is the target either.
                EXPECT_EQ(
                    grid->ComputePathSteps(steps, cls, XPosList{{1, 1}}, target, 0, X, nullptr, approach), X);
                EXPECT_TRUE(steps.empty());
            }
        }
    }
    // The hexes around them are still reached.
    EXPECT_EQ(grid->FindPathSteps(steps, 2, XPOS{0, 0}, XPOS{1, 1}, 30, X, nullptr), 10);
    EXPECT_EQ(grid->FindPathSteps(steps, 2, XPOS{0, 0}, XPOS{7, 1}, 30, X, nullptr, 1), 60);
    EXPECT_EQ(HexDistanceBetween(steps.back().pos, XPOS{7, 1}), 1);
}

// A blocked target is never the end of a step path; with an approach distance a hex next to it is.
TEST(Paths, ABlockedTargetIsReachedOnlyWithinAnApproach) {
    auto grid = MakeGrid(8, 10, 2);
    XByteGrid block(8, 10, 0);
    block.At(2, 4) = 1;  // the target: blocked, so never settled as the end
    XPathStepList steps;
    EXPECT_EQ(grid->FindPathSteps(steps, 2, XPOS{0, 0}, XPOS{2, 4}, 30, X, &block), X);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(grid->FindPathSteps(steps, 2, XPOS{0, 0}, XPOS{2, 4}, 30, X, &block, 1), 20);
    EXPECT_EQ(HexDistanceBetween(steps.back().pos, XPOS{2, 4}), 1);
}

TEST(Paths, FlightPathLandsOncePerFlight) {
    auto grid = MakeGrid(20, 24, 2);
    XPathStepList steps;
    // 30 a turn, 75 in all: a 1-hex flight now (15 left), then a 3-hex flight from turn 30.
    EXPECT_EQ(grid->FindPathSteps(steps, 6, XPOS{10, 2}, XPOS{10, 10}, 30, 75, nullptr), 60);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].cost, 10);
    EXPECT_EQ(HexDistanceBetween(steps[0].pos, XPOS{10, 2}), 1);
    EXPECT_EQ(steps[1], (XPathStep{{10, 10}, 60}));
}

TEST(ReachLists, SettledOrderAndStartRules) {
    auto grid = MakeGrid(8, 8, 2);
    XPosList list;
    const XPosList start{{2, 2}};
    grid->ComputeReachableList(list, 2, start, 30, 10, false, nullptr, true, false);
    EXPECT_EQ(list, (XPosList{{2, 2}, {3, 1}, {2, 0}, {1, 1}, {1, 3}, {2, 4}, {3, 3}}));
    grid->ComputeReachableList(list, 2, start, 30, 10, false, nullptr, false, false);
    EXPECT_EQ(list, (XPosList{{3, 1}, {2, 0}, {1, 1}, {1, 3}, {2, 4}, {3, 3}}));

    // Without listed starts, the start comes back with the cost of leaving and re-entering it.
    XPathStepList costs;
    grid->ComputeReachableCosts(costs, 2, start, 30, 20, false, nullptr, false, false);
    ASSERT_EQ(costs.size(), 6u + 9u + 1u);  // three hexes of the second ring lie off the map
    EXPECT_EQ(costs.front(), (XPathStep{{3, 1}, 10}));
    EXPECT_NE(std::find(costs.begin(), costs.end(), XPathStep{{2, 2}, 20}), costs.end());
    grid->ComputeReachableCosts(costs, 2, start, 30, 20, false, nullptr, true, false);
    EXPECT_EQ(costs.front(), (XPathStep{{2, 2}, 0}));
    EXPECT_EQ(costs.size(), 1u + 6u + 9u);

    // Onward: only hexes from which the move can go on.
    grid->ComputeReachableList(list, 2, start, 30, 10, false, nullptr, true, true);
    EXPECT_EQ(list, (XPosList{{2, 2}}));
    grid->ComputeReachableList(list, 2, start, 30, 20, false, nullptr, true, true);
    EXPECT_EQ(list.size(), 7u);

    // Blocked hexes are never listed; a blocked start is.
    XByteGrid block(8, 8, 0);
    block.At(2, 2) = 1;
    block.At(3, 1) = 1;
    grid->ComputeReachableList(list, 2, start, 30, 10, false, &block, true, false);
    EXPECT_EQ(list, (XPosList{{2, 2}, {3, 3}, {2, 0}, {1, 1}, {1, 3}, {2, 4}}));
}

TEST(ReachLists, AircraftRangeWithEitherFlag) {
    // Class 4 with 10 points a turn and a budget of 10 n: the hexes within n steps.
    auto grid = MakeGrid(16, 20, 5);
    const XPOS centre{8, 10};
    for (int32_t n = 0; n <= 3; ++n) {
        for (bool leave : {false, true}) {
            XPosList list;
            grid->FindReachableHexes(list, kMoveClassAircraft, centre, 10, 10 * n, leave, nullptr, true,
                                     false);
            XPosList expected;
            grid->CollectRings(centre, 0, n, expected);
            std::sort(list.begin(), list.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(list, expected) << "n " << n << " leave " << leave;
        }
    }
}

TEST(ReachLists, FlightsListTheRoundedStartCost) {
    auto grid = MakeGrid(20, 24, 2);
    XPathStepList costs;
    grid->ComputeReachableCosts(costs, 6, XPosList{{10, 12}}, 30, 75, false, nullptr, true, false);
    ASSERT_FALSE(costs.empty());
    EXPECT_EQ(costs.front(), (XPathStep{{10, 12}, 0}));
    for (const XPathStep& s : costs) {
        const int32_t d = HexDistanceBetween(s.pos, XPOS{10, 12});
        const int32_t expected = d == 0 ? 0 : d == 1 ? 30 : d <= 4 ? 60 : 90;
        EXPECT_EQ(s.cost, expected) << s.pos.x << "," << s.pos.y;
        EXPECT_LE(d, 5);
    }
    EXPECT_EQ(costs.size(), 1u + 6u + 12u + 18u + 24u + 30u);
}

TEST(ReachLists, UnitWrappersStartFromTheUnit) {
    auto grid = MakeGrid(8, 8, 2);
    FakeUnit unit(1, 1);
    unit.moveClass = 4;
    unit.turnPoints = 10;
    unit.pos = XPOS{4, 4};
    XPosList list;
    grid->FindUnitReachableHexes(list, unit, 10, true, nullptr, true, false);
    EXPECT_EQ(list.size(), 7u);
    XIntGrid map;
    grid->ComputeUnitCostMap(map, unit, X, false, nullptr);
    EXPECT_EQ(map.At(4, 0), 20);
    XPathStepList steps;
    EXPECT_EQ(grid->FindUnitPath(steps, unit, XPOS{4, 0}, X, nullptr), 20);
    EXPECT_EQ(grid->FindUnitPathFrom(steps, unit, XPOS{0, 0}, XPOS{4, 0}, X, nullptr), 40);
}

TEST(GoalPaths, CheapestGoalAndStartGoals) {
    auto grid = MakeGrid(8, 10, 2);
    XByteGrid goals(8, 10, 0);
    goals.At(6, 2) = 1;
    goals.At(2, 6) = 1;
    XPathStepList steps;
    const XPosList start{{2, 2}};
    EXPECT_EQ(grid->SearchVariantD(steps, 2, start, goals, 30, X, nullptr, false, X, true), 20);
    EXPECT_EQ(steps, (XPathStepList{{{2, 2}, 0}, {{2, 4}, 10}, {{2, 6}, 20}}));
    goals.At(2, 2) = 1;
    EXPECT_EQ(grid->FindGoalPathFrom(steps, 2, XPOS{2, 2}, goals, 30, X, nullptr, false, X), 0);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(grid->FindGoalPathFrom(steps, 2, XPOS{2, 2}, goals, 30, X, nullptr, true, X), 20);
    // A flat water cost on the way makes the other ways cheaper.
    grid->SetTerrain(2, 4, 1);
    EXPECT_EQ(grid->FindGoalPathFrom(steps, 2, XPOS{2, 2}, goals, 30, X, nullptr, true, 30), 30);
    EXPECT_EQ(steps.back(), (XPathStep{{2, 6}, 30}));
    // Unit forms: no skipped start goal, no flat cost.
    FakeUnit unit(1, 1);
    unit.moveClass = 2;
    unit.pos = XPOS{2, 2};
    EXPECT_EQ(grid->FindUnitGoalPath(steps, unit, goals, X, nullptr), 0);
    EXPECT_EQ(grid->FindUnitGoalPathFrom(steps, unit, XPOS{6, 6}, goals, X, nullptr), 20);
    // No goal within the budget.
    goals.Fill(0);
    goals.At(6, 8) = 1;
    EXPECT_EQ(grid->FindGoalPathFrom(steps, 2, XPOS{2, 2}, goals, 30, 30, nullptr, false, X), X);
    EXPECT_TRUE(steps.empty());
}

TEST(BestTarget, LowestScoreFirstOfEqualScoresAndTurnEnds) {
    auto grid = MakeGrid(8, 10, 2);
    XIntGrid scores(8, 10, 0);
    XByteGrid targets(8, 10, 0);
    targets.At(6, 2) = 1;  // distance 4
    targets.At(2, 6) = 1;  // distance 2
    scores.At(6, 2) = 2;
    scores.At(2, 6) = 3;
    const XPosList start{{2, 2}};
    XPOS best;
    // 100 points a turn: no hex here is reached at a turn's end.
    EXPECT_TRUE(grid->SearchVariantA(best, 2, start, 100, X, false, nullptr, scores, targets, false));
    EXPECT_EQ(best, (XPOS{6, 2}));
    // 12 + 40 against 18 + 20.
    EXPECT_TRUE(grid->SearchVariantA(best, 2, start, 100, X, false, nullptr, scores, targets, true));
    EXPECT_EQ(best, (XPOS{2, 6}));
    // Equal scores: the one settled first.
    scores.At(6, 2) = 3;
    EXPECT_TRUE(grid->SearchVariantA(best, 2, start, 100, X, false, nullptr, scores, targets, false));
    EXPECT_EQ(best, (XPOS{2, 6}));

    // A hex reached exactly at a turn's end is kept only as a target, so the search stops there.
    targets.Fill(0);
    targets.At(2, 8) = 1;  // distance 3
    EXPECT_FALSE(grid->SearchVariantA(best, 2, start, 20, X, false, nullptr, scores, targets, false));
    EXPECT_EQ(best, kNoPos);
    EXPECT_TRUE(grid->SearchVariantA(best, 2, start, 30, X, false, nullptr, scores, targets, false));
    EXPECT_EQ(best, (XPOS{2, 8}));
}

TEST(DetourSearch, NearestToTheSourcesWithinTheSlack) {
    auto grid = MakeGrid(8, 10, 2);
    const XPosList sources{{2, 2}};
    XPathStepList steps;
    // From (2, 8), 30 from the source: two hexes towards it within 20 points.
    EXPECT_EQ(grid->SearchVariantE(steps, 2, 2, 8, sources, 30, 20, nullptr, nullptr, 0), 20);
    EXPECT_EQ(steps, (XPathStepList{{{2, 6}, 10}, {{2, 4}, 20}}));

    // The straight way blocked: a detour of 10 reaches hexes 20 from the source.
    XByteGrid block(8, 10, 0);
    block.At(2, 6) = 1;
    EXPECT_EQ(grid->SearchVariantE(steps, 2, 2, 8, sources, 30, 20, nullptr, &block, 0), X);
    EXPECT_TRUE(steps.empty());
    XIntGrid scores(8, 10, 0);
    scores.At(3, 5) = 1;
    scores.At(1, 5) = 5;
    EXPECT_EQ(grid->SearchVariantC(steps, 2, 2, 8, sources, 30, 20, nullptr, &block, &scores, 0, 10, 0), 20);
    EXPECT_EQ(steps, (XPathStepList{{{3, 7}, 10}, {{3, 5}, 20}}));
    // Mode 1: only hexes scoring below the threshold.
    EXPECT_EQ(grid->SearchVariantC(steps, 2, 2, 8, sources, 30, 20, nullptr, &block, &scores, 1, 10, 1), X);
    EXPECT_EQ(grid->SearchVariantC(steps, 2, 2, 8, sources, 30, 20, nullptr, &block, &scores, 6, 10, 1), 20);
    // Already at the source: nothing better.
    EXPECT_EQ(grid->SearchVariantE(steps, 2, 2, 2, sources, 30, 20, nullptr, nullptr, 10), X);
}

TEST(Searches, AnswersWithoutSearchFromTheStartsAlone) {
    auto grid = MakeGrid(8, 8, 2);
    const XPosList starts{{2, 2}, {4, 4}, {2, 2}};
    XIntGrid map;
    XPosList list;
    XPathStepList steps;
    XByteGrid marks(8, 8, 0);
    marks.At(2, 2) = 1;
    marks.At(4, 4) = 1;
    XIntGrid scores(8, 8, 0);
    for (const auto& [a, b] : {std::pair{0, 50}, std::pair{30, 0}}) {
        grid->ComputeCostMap(map, 2, starts, a, b, false, nullptr);
        EXPECT_EQ(map.At(2, 2), 0);
        EXPECT_EQ(map.At(4, 4), 0);
        EXPECT_EQ(map.At(3, 3), X);
        grid->ComputeReachableList(list, 2, starts, a, b, false, nullptr, true, false);
        EXPECT_EQ(list, (XPosList{{2, 2}, {4, 4}}));
        grid->ComputeReachableList(list, 2, starts, a, b, false, nullptr, true, true);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(grid->ComputePathSteps(steps, 2, starts, XPOS{4, 4}, a, b, nullptr), 0);
        EXPECT_EQ(steps, (XPathStepList{{{4, 4}, 0}}));
        EXPECT_EQ(grid->ComputePathSteps(steps, 2, starts, XPOS{6, 6}, a, b, nullptr), X);
        EXPECT_EQ(grid->SearchVariantD(steps, 2, starts, marks, a, b, nullptr, false, X, false), 0);
        EXPECT_EQ(steps, (XPathStepList{{{2, 2}, 0}}));
        XPOS best;
        EXPECT_TRUE(grid->SearchVariantA(best, 2, starts, a, b, false, nullptr, scores, marks, false));
        EXPECT_EQ(best, (XPOS{2, 2}));  // the last listed start that is a target
        EXPECT_EQ(grid->SearchVariantE(steps, 2, 6, 6, starts, a, b, nullptr, nullptr, 10), 0);
    }
}

TEST(Searches, RefuseWhatCannotBeSearched) {
    auto grid = MakeGrid(8, 8, 2);
    const XPosList starts{{2, 2}};
    XIntGrid map;
    XPosList list;
    XPathStepList steps;
    grid->ComputeCostMap(map, 9, starts, 30, X, false, nullptr);
    EXPECT_EQ(map.At(2, 2), X);
    XByteGrid wrongSize(8, 6, 0);
    grid->ComputeReachableList(list, 2, starts, 30, X, false, &wrongSize, true, false);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(grid->ComputePathSteps(steps, -1, starts, XPOS{4, 4}, 30, X, nullptr), X);
    // Starts that are not hexes are left out.
    grid->ComputeCostMap(map, 2, XPosList{{3, 2}, {-2, 0}, {8, 0}}, 30, X, false, nullptr);
    EXPECT_EQ(static_cast<size_t>(std::count(map.Data(), map.Data() + map.Count(), X)), map.Count());
}

TEST(Searches, HeapNeverOutgrowsItsCapacity) {
    auto grid = MakeGrid(6, 6, 2);
    // Negative extra costs keep improving hexes for ever: the search stops at the heap's limit.
    XIntGrid extra(6, 6, -20);
    XIntGrid map;
    grid->ComputeCostMap(map, 2, XPosList{{2, 2}}, 30, X, false, nullptr, X, &extra);
    EXPECT_EQ(grid->GetHeap().GetCapacity(), 7 * 36);
    // Two hexes handing a falling cost back and forth never fill the heap; the search still ends.
    auto pair = MakeGrid(1, 4, 2);
    XIntGrid pairExtra(1, 4, -20);
    pair->ComputeCostMap(map, 2, XPosList{{0, 0}}, 30, X, false, nullptr, X, &pairExtra);
    EXPECT_LT(map.At(0, 2), 0);
    // The grid is free for the next search.
    grid->ComputeCostMap(map, 2, XPosList{{2, 2}}, 30, X, false, nullptr);
    EXPECT_EQ(map.At(2, 4), 10);
}

TEST(Searches, GridsSearchOnSeveralThreadsAtOnce) {
    // Each grid has its own heap and buffers: the computer player's copy of a game and the
    // screen's copy search at the same time.
    auto first = MakeGrid(64, 64, 2);
    auto second = MakeGrid(64, 64, 4);
    XIntGrid expectFirst, expectSecond;
    first->ComputeCostMap(expectFirst, 0, XPosList{{10, 10}}, 30, X, false, nullptr);
    second->ComputeCostMap(expectSecond, 0, XPosList{{50, 50}}, 30, X, false, nullptr);
    auto work = [](XHexGrid& grid, XPOS start, const XIntGrid& expected, int* mismatches) {
        XIntGrid map;
        XPosList list;
        for (int i = 0; i < 40; ++i) {
            grid.ComputeCostMap(map, 0, XPosList{start}, 30, X, false, nullptr);
            if (!std::equal(map.Data(), map.Data() + map.Count(), expected.Data())) ++*mismatches;
            grid.ComputeReachableList(list, 0, XPosList{start}, 30, 40, false, nullptr, true, false);
        }
    };
    int mismatchesFirst = 0;
    int mismatchesSecond = 0;
    std::thread t1(work, std::ref(*first), XPOS{10, 10}, std::cref(expectFirst), &mismatchesFirst);
    std::thread t2(work, std::ref(*second), XPOS{50, 50}, std::cref(expectSecond), &mismatchesSecond);
    t1.join();
    t2.join();
    EXPECT_EQ(mismatchesFirst, 0);
    EXPECT_EQ(mismatchesSecond, 0);
}

}  // namespace
