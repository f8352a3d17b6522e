/*
 * Checks hex arithmetic on an unbounded plane, where free functions give distances, neighbours and
 * rings, and then on a grid, which clips rings to its own hexes. A position is a hex only if x and
 * y are both even or both odd. The ring tests judge their results with the distance function, so a
 * wrong distance shows up there too. CollectHexRingAt appends to its list, which lets a test build
 * several rings in one.
 */
#include <algorithm>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/hex_rings.h"
#include "model/tests/grid/grid_test_support.h"

namespace {

using gridtest::MakeGrid;

// A step changes x and y by 1 each, or y alone by 2. From (0, 0) to (3, 5), three slanted steps
// use up 3 of y and the remaining 2 take one more step: 4.
TEST(HexGeometry, DistanceTable) {
    struct Case {
        XPOS a, b;
        int32_t distance;
    };
    const Case cases[] = {
        {{0, 0}, {4, 0}, 4}, {{0, 0}, {0, 4}, 2}, {{0, 0}, {3, 5}, 4}, {{2, 2}, {2, 2}, 0},
        {{5, 3}, {6, 2}, 1}, {{5, 3}, {5, 1}, 1}, {{0, 0}, {2, 6}, 4}, {{-3, -1}, {3, 1}, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexDistanceBetween(c.a, c.b), c.distance)
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
        EXPECT_EQ(HexDistance(c.b.x, c.b.y, c.a.x, c.a.y), c.distance);
        EXPECT_EQ(IsAdjacentHex(c.a, c.b), c.distance == 1);
    }
}

TEST(HexGeometry, NeighboursInDirectionOrder) {
    const XPOS expected[] = {{6, 2}, {6, 4}, {5, 5}, {4, 4}, {4, 2}, {5, 1}};
    for (int d = 0; d < kHexDirections; ++d) {
        EXPECT_EQ(HexNeighbour(XPOS{5, 3}, d), expected[d]) << "direction " << d;
        EXPECT_EQ(HexDistanceBetween(XPOS{5, 3}, expected[d]), 1);
    }
    // Indexes 6, 7 and -1 name no direction and give a zero offset, so a step by them stays put.
    EXPECT_EQ(GetHexNeighbourOffset(6), (XPOS{0, 0}));
    EXPECT_EQ(GetHexNeighbourOffset(7), (XPOS{0, 0}));
    EXPECT_EQ(GetHexNeighbourOffset(-1), (XPOS{0, 0}));
}

TEST(HexGeometry, PositionOrderIsRowFirst) {
    EXPECT_TRUE((XPOS{9, 1}) < (XPOS{0, 2}));
    EXPECT_TRUE((XPOS{1, 3}) < (XPOS{3, 3}));
    EXPECT_FALSE((XPOS{3, 3}) < (XPOS{3, 3}));
    EXPECT_EQ(XPOS{}, kNoPos);
}

// The walk starts at the neighbour in direction 4 and goes on with 5, 0, 1, 2 and 3, so ring order
// is not direction order.
TEST(HexRings, RingOfRadiusOneInRingOrder) {
    XPosList ring;
    CollectHexRingAt(XPOS{4, 4}, 1, ring);
    EXPECT_EQ(ring, (XPosList{{3, 3}, {4, 2}, {5, 3}, {5, 5}, {4, 6}, {3, 5}}));
}

TEST(HexRings, EveryRingHoldsEachHexAtItsDistanceOnce) {
    for (int32_t r = 0; r <= 7; ++r) {
        XPosList ring;
        CollectHexRingAt(XPOS{3, 5}, r, ring);
        ASSERT_EQ(ring.size(), r == 0 ? 1u : static_cast<size_t>(6 * r));
        std::set<std::pair<int32_t, int32_t>> seen;
        for (const XPOS& p : ring) {
            EXPECT_EQ(HexDistanceBetween(XPOS{3, 5}, p), r);
            EXPECT_TRUE(seen.insert({p.x, p.y}).second) << "repeated " << p.x << "," << p.y;
        }
        // Consecutive positions are neighbours, and the walk closes.
        for (size_t i = 1; r > 0 && i <= ring.size(); ++i) {
            // At i == ring.size() the modulo pairs the last hex with the first. Radius 0 is left
            // out because a single hex is not its own neighbour.
            EXPECT_TRUE(IsAdjacentHex(ring[i - 1], ring[i % ring.size()]));
        }
    }
    XPosList none;
    CollectHexRingAt(XPOS{0, 0}, -1, none);
    EXPECT_TRUE(none.empty());
}

TEST(HexRings, CollectHexRingConcatenatesRings) {
    XPosList all;
    CollectHexRing(XPOS{0, 0}, 0, 3, all);
    XPosList expected;
    for (int32_t r = 0; r <= 3; ++r) CollectHexRingAt(XPOS{0, 0}, r, expected);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(all.size(), 1u + 6 + 12 + 18);
}

TEST(HexRings, GridRingKeepsOnlyHexesOfTheGrid) {
    auto grid = MakeGrid(10, 10);
    XPosList ring;
    grid->CollectRing(XPOS{0, 0}, 2, ring);
    EXPECT_EQ(ring, (XPosList{{2, 0}, {2, 2}, {1, 3}, {0, 4}}));

    XPosList rings;
    grid->CollectRings(XPOS{4, 4}, 0, 1, rings);
    EXPECT_EQ(rings, (XPosList{{4, 4}, {3, 3}, {4, 2}, {5, 3}, {5, 5}, {4, 6}, {3, 5}}));

    // Radius 0 is the centre without a test; rings far off the grid hold nothing.
    XPosList outside;
    grid->CollectRing(XPOS{-7, 3}, 0, outside);
    EXPECT_EQ(outside, (XPosList{{-7, 3}}));
    outside.clear();
    grid->CollectRing(XPOS{4, 4}, 1000000000, outside);
    grid->CollectRing(XPOS{3, 4}, 1, outside);  // unequal parity: no hex on the ring
    EXPECT_TRUE(outside.empty());
}

TEST(HexGrid, MirrorPointThroughCentre) {
    // Each coordinate becomes twice the centre minus the point: 20 - 11 = 9 and 20 - 9 = 11.
    EXPECT_EQ(XHexGrid::MirrorPoint(XPOS{11, 9}, XPOS{10, 10}), (XPOS{9, 11}));
    EXPECT_EQ(XHexGrid::MirrorPoint(XPOS{4, 4}, XPOS{4, 4}), (XPOS{4, 4}));
}

}  // namespace
