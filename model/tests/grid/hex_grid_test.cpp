/*
 * Exercises the grid's cells, which hold terrain, country, a unit and one aura counter per side,
 * together with the movement cost table that terrain indexes. Placing or removing a unit goes
 * through PlaceUnit, which also updates the aura counters and pontoon terrain, so most tests
 * change units and then look at those side effects. Positions that are not hexes, because they lie
 * off the map or have unequal parity, read as empty and ignore writes. Cost lookups come in a
 * plain form and a checked one that answers kImpassable for a bad position or class.
 */
#include <gtest/gtest.h>

#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/movement_costs.h"
#include "model/tests/grid/grid_test_support.h"

namespace {

using gridtest::FakeUnit;
using gridtest::MakeGrid;
using gridtest::X;

// Sums one side's counters over all hexes. A zone covers its own hex and the six neighbours, so
// one that lies wholly on the map adds 7, and an overlap counts once per zone.
int32_t TotalAura(const XHexGrid& grid, int side) {
    int32_t total = 0;
    for (const XPOS& p : gridtest::AllHexes(grid)) {
        const XHexCell& c = grid.GetCell(p.x, p.y);
        total += side == 1 ? c.aura1 : c.aura2;
    }
    return total;
}

TEST(HexGrid, FreshGridIsAllWaterWithoutCountries) {
    XHexGrid grid;
    EXPECT_EQ(grid.GetWidth(), 256);
    EXPECT_EQ(grid.GetHeight(), 256);
    // Seven heap slots per cell: 7 * 256 * 256.
    EXPECT_EQ(grid.GetHeap().GetCapacity(), 458752);
    EXPECT_EQ(grid.GetTerrainAt(XPOS{255, 255}), kTerrainWater);
    EXPECT_EQ(grid.GetCountryIdAt(XPOS{0, 0}), 0);
    EXPECT_EQ(grid.GetUnitAt(4, 4), nullptr);
}

TEST(HexGrid, PositionsThatAreNotHexesReadEmpty) {
    auto grid = MakeGrid(8, 6, 2);
    FakeUnit unit(1, 1);
    // Every real hex gets a country and a side 1 aura, so an empty answer below cannot come from
    // reading some other cell by mistake.
    for (const XPOS& p : gridtest::AllHexes(*grid)) {
        grid->SetCountryId(p.x, p.y, 3);
        grid->AddAura(p.x, p.y, 1);
    }
    grid->PlaceUnit(2, 2, &unit);
    // The first two lie inside the map but have unequal parity; (8, 0) and (0, 6) are just one
    // past its edges.
    const XPOS notHexes[] = {{3, 4}, {2, 1}, {-2, 0}, {0, -2}, {8, 0}, {0, 6}, {-1, -1}};
    for (const XPOS& p : notHexes) {
        EXPECT_FALSE(grid->IsValidPos(p));
        EXPECT_EQ(grid->GetCountryIdAt(p), 0);
        EXPECT_EQ(grid->GetTerrainAt(p), kTerrainNone);
        EXPECT_EQ(grid->GetUnitAtPos(p), nullptr);
        EXPECT_TRUE(grid->IsFreeForSide(p.x, p.y, 2));
        // Aircraft pay 10 on every terrain, so only the position can make this impassable.
        EXPECT_EQ(grid->GetMoveCostChecked(p.x, p.y, kMoveClassAircraft), X);
    }
    EXPECT_EQ(grid->GetUnitAtPos(XPOS{2, 2}), &unit);
}

TEST(HexGrid, UnequalParityChangesNothing) {
    auto grid = MakeGrid(8, 8, 2);
    FakeUnit aura(30, 1);
    FakeUnit pontoon(88, 1);
    // Unit types 30 and 88 normally project an aura and lay a pontoon. On a position that is not a
    // hex they must do neither, and no neighbouring hex may change.
    grid->PlaceUnit(3, 4, &aura);
    grid->PlaceUnit(5, 2, &pontoon);
    grid->AddAura(3, 4, 1);
    grid->SetCountryId(3, 4, 9);
    grid->SetTerrain(3, 4, 0);
    EXPECT_EQ(TotalAura(*grid, 1), 0);
    for (const XPOS& p : gridtest::AllHexes(*grid)) {
        EXPECT_EQ(grid->GetTerrainAt(p), 2);
        EXPECT_EQ(grid->GetCountryIdAt(p), 0);
        EXPECT_EQ(grid->GetUnitAtPos(p), nullptr);
    }
}

TEST(HexGrid, AuraAtCornerCoversOnlyHexesOfTheGrid) {
    auto grid = MakeGrid(10, 10);
    grid->AddAura(0, 0, 1);
    EXPECT_EQ(grid->GetCell(0, 0).aura1, 1);
    EXPECT_EQ(grid->GetCell(1, 1).aura1, 1);
    EXPECT_EQ(grid->GetCell(0, 2).aura1, 1);
    EXPECT_EQ(TotalAura(*grid, 1), 3);
    EXPECT_EQ(TotalAura(*grid, 2), 0);
    // Any side value but 1 counts as side 2.
    grid->AddAura(9, 9, 7);
    EXPECT_EQ(TotalAura(*grid, 2), 3);  // (9, 9), (8, 8) and (9, 7): the other four lie outside
}

TEST(HexGrid, OverlappingAuraUnitsCountEachZone) {
    auto grid = MakeGrid(12, 12);
    FakeUnit first(30, 1);
    FakeUnit second(31, 1);
    grid->PlaceUnit(4, 4, &first);
    grid->PlaceUnit(5, 5, &second);
    // (4, 4) and (5, 5) are neighbours; their zones share (4, 4), (5, 5), (5, 3)... and (4, 6).
    EXPECT_EQ(grid->GetCell(4, 4).aura1, 2);
    EXPECT_EQ(grid->GetCell(5, 5).aura1, 2);
    EXPECT_EQ(grid->GetCell(5, 3).aura1, 2);
    EXPECT_EQ(grid->GetCell(4, 6).aura1, 2);
    EXPECT_EQ(grid->GetCell(3, 3).aura1, 1);
    // Two zones of 7. They cover ten different hexes, four of them counted twice: 4 * 2 + 6 = 14.
    EXPECT_EQ(TotalAura(*grid, 1), 14);
    EXPECT_FALSE(grid->IsFreeForSide(4, 4, 2));
    EXPECT_TRUE(grid->IsFreeForSide(4, 4, 1));
    // The third argument is a movement class here, not a side as in IsFreeForSide.
    EXPECT_FALSE(grid->IsFreeOfAura(4, 4, kMoveClassFlight2));
    EXPECT_TRUE(grid->IsFreeOfAura(4, 4, kMoveClassFlight1));

    // Counters rather than flags make this work: taking the first unit away lowers the shared
    // hexes from 2 to 1, and the second unit's zone stays whole.
    grid->PlaceUnit(4, 4, nullptr);
    EXPECT_EQ(grid->GetCell(5, 5).aura1, 1);
    EXPECT_EQ(grid->GetCell(3, 3).aura1, 0);
    EXPECT_EQ(TotalAura(*grid, 1), 7);
    grid->ClearAuras();
    EXPECT_EQ(TotalAura(*grid, 1), 0);
}

// The same value is passed once as a side and once as a movement class, so each row holds two
// unrelated answers. Values that the zone does not bar, such as side 0 or 3, count as free.
TEST(HexGrid, FreeForSideAndFreeOfAuraTables) {
    auto grid = MakeGrid(6, 6);
    grid->AddAura(2, 2, 1);  // side 1's zone only
    struct Case {
        int32_t value;
        bool freeForSide;
        bool freeOfAura;
    };
    // Side 2 and class 5 are barred by side 1's zone; everything else is free.
    const Case cases[] = {{1, true, true},  {2, false, true}, {0, true, true}, {3, true, true},
                          {5, true, false}, {6, true, true},  {4, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid->IsFreeForSide(2, 2, c.value), c.freeForSide) << c.value;
        EXPECT_EQ(grid->IsFreeOfAura(2, 2, c.value), c.freeOfAura) << c.value;
    }
}

TEST(HexGrid, PlacingUnitsKeepsAurasAndPontoonTerrainInStep) {
    auto grid = MakeGrid(12, 12, 0);
    FakeUnit aura(30, 2);
    FakeUnit deadAura(30, 2, 0);
    FakeUnit carrier(32, 1);
    carrier.cargo[0] = &aura;
    carrier.cargo[1] = &deadAura;
    FakeUnit plain(1, 1);

    // A carried aura unit projects its zone from the carrier's hex with the carrier's side.
    grid->PlaceUnit(6, 6, &carrier);
    EXPECT_EQ(grid->GetCell(6, 6).aura1, 1);
    EXPECT_EQ(grid->GetCell(6, 6).aura2, 0);
    EXPECT_EQ(TotalAura(*grid, 1), 7);

    // A second unit on the hex first undoes the carrier's zone.
    grid->PlaceUnit(6, 6, &plain);
    EXPECT_EQ(TotalAura(*grid, 1), 0);
    EXPECT_EQ(grid->GetUnitAt(6, 6), &plain);

    // Dead aura units and dead carriers add nothing.
    grid->PlaceUnit(2, 2, &deadAura);
    // The hit points change only now that the carrier has been replaced on (6, 6). Its old zone
    // was already taken back while it still counted as alive.
    carrier.hitPoints = 0;
    grid->PlaceUnit(8, 8, &carrier);
    // Both sides are summed, so a zone credited to either the carrier's side or the cargo's would
    // show.
    EXPECT_EQ(TotalAura(*grid, 1) + TotalAura(*grid, 2), 0);

    FakeUnit pontoon(88, 1);
    grid->PlaceUnit(4, 4, &pontoon);
    EXPECT_EQ(grid->GetTerrainAt(XPOS{4, 4}), kTerrainPontoon);
    grid->PlaceUnit(4, 4, nullptr);
    // The hex was terrain 0 before the pontoon came. Removal writes water and does not bring the
    // earlier terrain back.
    EXPECT_EQ(grid->GetTerrainAt(XPOS{4, 4}), kTerrainWater);
    FakeUnit deadPontoon(88, 1, 0);
    grid->PlaceUnit(10, 10, &deadPontoon);
    EXPECT_EQ(grid->GetTerrainAt(XPOS{10, 10}), 0);
}

TEST(HexGrid, ResizeRefusesImpossibleSizes) {
    auto grid = MakeGrid(6, 4);
    const int32_t bad[][2] = {{0, 4}, {4, 0}, {-1, 5}, {1025, 1}, {1, 1025}, {65536, 65536}};
    for (const auto& size : bad) {
        // A refused size must leave the old grid in place, so a caller can go on using it after a
        // false result.
        EXPECT_FALSE(grid->Resize(size[0], size[1]));
        EXPECT_EQ(grid->GetWidth(), 6);
        EXPECT_EQ(grid->GetHeight(), 4);
    }
    // 1024 is the largest side accepted; 1025 is refused above in either direction.
    EXPECT_TRUE(grid->Resize(1024, 3));
    EXPECT_EQ(grid->GetHeap().GetCapacity(), 7 * 1024 * 3);
}

TEST(MovementCosts, TableEntriesAndSpecialTerrains) {
    struct Case {
        int32_t terrain, moveClass, cost;
    };
    // Each row is terrain, movement class and expected cost, where X means the class cannot enter.
    // Terrain 4 costs class 0 only 5, while terrain 0 costs it 10.
    const Case cases[] = {
        {4, 0, 5},  {0, 0, 10}, {0, 2, 2},   {0, 3, 3},   {6, 1, 20}, {8, 7, 20},  {1, 0, X},
        {5, 4, 10}, {5, 0, X},  {11, 4, 10}, {10, 2, 10}, {0, 5, X},  {12, 1, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gMoveCostTable[c.terrain][c.moveClass], c.cost) << c.terrain << "/" << c.moveClass;
        EXPECT_EQ(GetMoveCostRow(c.terrain)[c.moveClass], c.cost);
    }
    for (int32_t terrain = 0; terrain < kTerrainCount; ++terrain) {
        EXPECT_EQ(gMoveCostTable[terrain][kMoveClassAircraft], 10);
        // Class 8 can enter terrains 1 and 2 only, and class 3 only terrains 0 to 2. The
        // comparison checks both the open and the barred entries in one pass.
        EXPECT_EQ(gMoveCostTable[terrain][8] != X, terrain == 1 || terrain == 2) << terrain;
        EXPECT_EQ(gMoveCostTable[terrain][3] != X, terrain <= 2) << terrain;
    }
    // A terrain outside the table still yields a row that can be indexed, with impassable entries,
    // so the caller needs no test of its own.
    EXPECT_EQ(GetMoveCostRow(13)[4], X);
    EXPECT_EQ(GetMoveCostRow(-1)[2], X);
}

TEST(MovementCosts, GridLookupsChecked) {
    auto grid = MakeGrid(8, 8, 4);
    EXPECT_EQ(grid->GetMoveCost(2, 2, 0), 5);
    // Off the left edge, unequal parity, one past the right edge, then a class too high and one
    // below 0. Class 4 is passable on a real hex, so the first three fail by position alone.
    EXPECT_EQ(grid->GetMoveCostChecked(-2, 0, 4), X);
    EXPECT_EQ(grid->GetMoveCostChecked(1, 0, 4), X);
    EXPECT_EQ(grid->GetMoveCostChecked(8, 0, 4), X);
    EXPECT_EQ(grid->GetMoveCostChecked(2, 2, 9), X);
    EXPECT_EQ(grid->GetMoveCostChecked(2, 2, -1), X);

    XHexGrid fresh;
    for (int32_t cls = 0; cls < kMoveClassCount; ++cls) {
        // A fresh grid is all water, which bars classes 0 and 1 and costs the others 10.
        EXPECT_EQ(fresh.GetMoveCostChecked(10, 20, cls), cls <= 1 ? X : 10) << cls;
    }
}

// The constant tables are compile-time values: no thread ever writes them.
static_assert(gMoveCostTable[4][0] == 5);
// Direction 2 keeps x and adds 2 to y, since hexes in one column lie two rows apart.
static_assert(gHexNeighbourOffsets[2].y == 2);
static_assert(HexDistance(0, 0, 3, 5) == 4);

}  // namespace
