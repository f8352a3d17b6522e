// The vegetation generator: the sets, regions by hex distance, throws inside the margins, the
// spacing of every pair of plants (a 20 x 20 fixture and the sample planet's hills and mountains),
// planting on the terrain, and a map too small for throws.
#include "scene/editor/vegetation_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/base/random.h"
#include "model/grid/hex_grid.h"
#include "scene/links/terrain_alignment.h"
#include "scene/terrain/map.h"
#include "scene/tests/terrain/terrain_test_support.h"

namespace {

// A map of cols x rows hexes at spacing 62 and 35, without terrain data (the generator reads
// only its size and its hexes).
void SizeVegetationMap(enMap& map, uint32_t cols, uint32_t rows) {
    map.hexColumns = cols;
    map.hexRows = rows;
    map.hexSpacing = 62.0f;
    map.rowSpacing = 35.0f;
}

// Every pair of plants leaves both their room.
void ExpectSpaced(const std::vector<enVegetationPlant>& plants) {
    for (size_t i = 0; i < plants.size(); ++i) {
        for (size_t j = i + 1; j < plants.size(); ++j) {
            // The differences are taken between plant centres in world units, on the ground plane
            // alone.
            const double dx = plants[i].x - plants[j].x, dz = plants[i].z - plants[j].z;
            // The room is the root of the summed squares, not the sum of the radii: 30 and 36 need
            // sqrt(900 + 1296), about 46.9, rather than 66.
            const double room = std::sqrt(double(plants[i].radius) * plants[i].radius +
                                          double(plants[j].radius) * plants[j].radius);
            // A failed assertion leaves this helper at the first close pair but does not end the
            // calling test.
            ASSERT_GE(std::sqrt(dx * dx + dz * dz), room) << i << " and " << j;
        }
    }
}

class VegetationTest : public scenetest::SceneTest {
protected:
    // A fixed seed makes the random throws, and so the plants checked below, repeat from run to
    // run.
    VegetationTest() { XSrand(11); }
    void Fill(int32_t w, int32_t h, int32_t terrain) {
        grid.Resize(w, h);
        // A hex exists where column and row are both even or both odd, so row 0 fills columns 0,
        // 2, 4 and row 1 fills 1, 3, 5.
        for (int32_t row = 0; row < h; ++row)
            for (int32_t col = row & 1; col < w; col += 2) grid.SetTerrain(col, row, terrain);
    }
    XHexGrid grid;
    enMap map;
};

TEST_F(VegetationTest, SetsTwoThreeAndFourAndAnyOtherNumberIsSetTwo) {
    EXPECT_EQ(VegetationSet(2).size(), 3u);
    EXPECT_EQ(VegetationSet(2)[2].count, 4);
    EXPECT_EQ(VegetationSet(2)[2].pairs[3].kind, 317);
    EXPECT_EQ(VegetationSet(2)[2].pairs[3].radius, 15);
    ASSERT_EQ(VegetationSet(3).size(), 1u);
    EXPECT_EQ(VegetationSet(3)[0].pairs[2].kind, 326);
    ASSERT_EQ(VegetationSet(4).size(), 1u);
    EXPECT_EQ(VegetationSet(4)[0].pairs[1].radius, 30);
    // Comparing addresses shows that an unknown number gets the very same table as set 2, not an
    // equal copy.
    for (int32_t other : {0, 1, 5, -2, 1000}) EXPECT_EQ(&VegetationSet(other), &VegetationSet(2));
}

TEST_F(VegetationTest, RegionsJoinHexesAtDistanceThreeAndSplitAtFour) {
    struct Case {
        XPOS a, b;
        size_t regions;
    };
    // A diagonal step changes column and row by one, and a step along a column changes the row by
    // two. So (2, 2) to (2, 8) is six rows but three steps.
    const Case cases[] = {
        {{2, 2}, {5, 5}, 1},   // three steps diagonally
        {{2, 2}, {2, 8}, 1},   // three steps along a column
        {{2, 2}, {6, 6}, 2},   // four steps
        {{2, 2}, {2, 10}, 2},  // four steps along a column
    };
    for (const Case& c : cases) {
        // Resizing must also wipe the previous case: a leftover hex at (5, 5) would link (2, 2) to
        // (6, 6) and turn two regions into one.
        grid.Resize(12, 12);
        // The two hexes get different terrains, 8 and 6, so the joined cases also show that a
        // region may mix them.
        grid.SetTerrain(c.a.x, c.a.y, 8);
        grid.SetTerrain(c.b.x, c.b.y, 6);
        EXPECT_EQ(BuildVegetationRegions(grid).size(), c.regions) << c.b.x << "," << c.b.y;
    }
    // A chain links hexes further apart than three through the hexes between them.
    grid.Resize(20, 4);
    // Taking the row from the column's parity keeps the hexes valid: (0, 0), (3, 1), (6, 0), (9,
    // 1), (12, 0), with three steps between neighbours. The hex at (18, 0) is six steps from the
    // last and stays alone.
    for (int32_t col : {0, 3, 6, 9, 12}) grid.SetTerrain(col, col & 1, 8);
    grid.SetTerrain(18, 0, 8);
    const auto regions = BuildVegetationRegions(grid);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].size(), 5u);
    EXPECT_EQ(regions[1][0].x, 18);
}

TEST_F(VegetationTest, OtherTerrainsBearNothing) {
    Fill(20, 20, 7);  // forest
    SizeVegetationMap(map, 20, 20);
    EXPECT_TRUE(BuildVegetationRegions(grid).empty());
    EXPECT_TRUE(ThrowVegetation(grid, map, 2).empty());
}

TEST_F(VegetationTest, EveryPairOfPlantsKeepsItsSpacingOnATwentyByTwentyMap) {
    Fill(20, 20, 8);
    SizeVegetationMap(map, 20, 20);
    for (int32_t set : {2, 3, 4}) {
        const std::vector<enVegetationPlant> plants = ThrowVegetation(grid, map, set);
        // Without a minimum count, the spacing and margin checks would pass on an empty list.
        ASSERT_GT(plants.size(), 20u) << set;
        ExpectSpaced(plants);
        std::set<int32_t> kinds;
        for (const enVegetationPlant& p : plants) {
            kinds.insert(p.kind);
            // Plants keep 50 from the map's edges. Depth runs toward negative z, so on a map 700
            // deep z may go from -50 down to -649.
            EXPECT_GE(p.x, 50);
            EXPECT_LT(p.x, static_cast<int32_t>(map.getWorldWidth()) - 50);
            EXPECT_LE(p.z, -50);
            EXPECT_GT(p.z, -static_cast<int32_t>(map.getWorldDepth()) + 50);
        }
        const std::set<int32_t> expected = set == 3   ? std::set<int32_t>{324, 325, 326}
                                           : set == 4 ? std::set<int32_t>{304, 305}
                                                      : std::set<int32_t>{306, 316, 317, 318};
        // std::includes needs sorted ranges, which std::set provides. It accepts a missing kind
        // but no foreign one.
        EXPECT_TRUE(std::includes(expected.begin(), expected.end(), kinds.begin(), kinds.end()));
        // For set 2 the throws are not required to produce every kind; sets 3 and 4 must show all
        // of theirs.
        if (set != 2) {
            EXPECT_EQ(kinds, expected);
        }
    }
}

TEST_F(VegetationTest, PlantsOfRadiiThirtyAndThirtySixStandAtLeastFortySixPointNineApart) {
    Fill(20, 20, 6);
    SizeVegetationMap(map, 20, 20);
    const std::vector<enVegetationPlant> plants = ThrowVegetation(grid, map, 4);
    // If no pair of unequal radii turned up, this start value would remain and fail the upper
    // bound below, so the test cannot pass for lack of pairs.
    double closest = 1e9;
    for (size_t i = 0; i < plants.size(); ++i)
        for (size_t j = i + 1; j < plants.size(); ++j)
            if (plants[i].radius != plants[j].radius)
                closest = std::min(closest, std::hypot(double(plants[i].x - plants[j].x),
                                                       double(plants[i].z - plants[j].z)));
    EXPECT_GE(closest, std::sqrt(30.0 * 30 + 36.0 * 36));
    EXPECT_LT(closest, 60.0);  // the map is full: pairs do come that close
}

TEST_F(VegetationTest, AMapOfOneHundredOrLessHasNoThrows) {
    Fill(4, 4, 8);
    // One side that is too short is enough: margins of 50 on both sides of a width of 62 leave
    // nowhere to throw, however deep the map is.
    SizeVegetationMap(map, 1, 20);  // 62 wide
    EXPECT_TRUE(ThrowVegetation(grid, map, 2, 200).empty());
    SizeVegetationMap(map, 20, 2);  // 70 deep
    EXPECT_TRUE(ThrowVegetation(grid, map, 2, 200).empty());
    SizeVegetationMap(map, 0, 0);
    EXPECT_TRUE(ThrowVegetation(grid, map, 2, 200).empty());
}

TEST_F(VegetationTest, ThrowsOutsideTheGridBelongToNoRegion) {
    // A grid smaller than the map: throws beyond it land on no hex of the grid.
    Fill(6, 6, 8);
    SizeVegetationMap(map, 40, 40);
    // A throw beyond the 6 x 6 grid must be dropped, so each plant that remains has to convert
    // back to a hex the grid knows.
    for (const enVegetationPlant& p : ThrowVegetation(grid, map, 2)) {
        enHexCoord hex;
        map.worldToHex(&hex, {float(p.x), 0, float(p.z)});
        EXPECT_TRUE(grid.IsValidHex(hex.col, hex.row));
    }
}

// Kept at namespace scope because the aligner is a plain function and has no fixture to write to.
std::vector<std::pair<enTransform*, plat::gfx::Vec3>> gAlignedPlants;
void RecordPlantAlignment(enTransform& node, const plat::gfx::Vec3* lookAt) {
    gAlignedPlants.push_back({&node, lookAt ? *lookAt : plat::gfx::Vec3{}});
}

TEST_F(VegetationTest, PlantingSetsEachPlantOnTheTerrainFacingARandomHeading) {
    gAlignedPlants.clear();
    SetTerrainAligner(RecordPlantAlignment);
    const std::vector<enVegetationPlant> plants = {{100, -200, 316, 36}, {300, -90, 318, 30}};
    PlantVegetation(plants);
    // Taken out before the checks, since a failing ASSERT returns early and would leave the hook
    // installed for later tests.
    SetTerrainAligner(nullptr);
    EXPECT_EQ(factory.created, (std::vector<int32_t>{316, 318}));
    ASSERT_EQ(view.world.size(), 2u);
    ASSERT_EQ(gAlignedPlants.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(gAlignedPlants[i].first, view.world[i]);
        EXPECT_EQ(view.world[i]->refCount, 1u);  // the world's reference alone
        const plat::gfx::Vec3 at = view.world[i]->getLocalPosition();
        EXPECT_EQ(at.x, float(plants[i].x));
        EXPECT_EQ(at.y, 100.0f);
        // The aligner gets a point to look at, not an angle. It must lie one unit from the plant
        // at the same height, so the heading is free but the plant is not tilted.
        const plat::gfx::Vec3 d = gAlignedPlants[i].second - at;
        EXPECT_NEAR(std::hypot(d.x, d.z), 1.0f, 1e-5f);
        EXPECT_EQ(d.y, 0.0f);
    }
}

TEST_F(VegetationTest, TheSamplePlanetsHillsAndMountainsKeepTheirSpacing) {
    const XMapDescription& planet = terraintest::SamplePlanet();
    // Stops here if the sample has no size, before its terrain array is indexed.
    ASSERT_GT(planet.width, 0);
    grid.Resize(planet.width, planet.height);
    int32_t bearing = 0;
    for (int32_t row = 0; row < planet.height; ++row) {
        for (int32_t col = 0; col < planet.width; ++col) {
            // The terrain is stored row by row, so the index is row times width plus column.
            const int32_t terrain = planet.terrain[static_cast<size_t>(row) * planet.width + col];
            grid.SetTerrain(col, row, terrain);
            // The array also has entries for column and row pairs that are no hexes; those must
            // not count as ground for plants.
            if (grid.IsValidHex(col, row) && (terrain == 8 || terrain == 6)) ++bearing;
        }
    }
    ASSERT_GT(bearing, 0);
    SizeVegetationMap(map, static_cast<uint32_t>(planet.width), static_cast<uint32_t>(planet.height));
    const std::vector<enVegetationPlant> plants = ThrowVegetation(grid, map, 2);
    ASSERT_GT(plants.size(), 10u);
    ExpectSpaced(plants);
    for (const enVegetationPlant& p : plants) {
        enHexCoord hex;
        map.worldToHex(&hex, {float(p.x), 0, float(p.z)});
        // The plant's own hex must be hills or mountains. Lying between hexes of one region is not
        // enough.
        const int32_t terrain = grid.GetTerrainAt(XPOS(hex.col, hex.row));
        EXPECT_TRUE(terrain == 8 || terrain == 6) << p.x << "," << p.z;
    }
}

}  // namespace
