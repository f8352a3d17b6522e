// The hex terrain: hex centres and corners, worldToHex, the world size, heights with the water
// rule, surface heights lifted by solid objects, the ray walk, border outlines, hex centre lists,
// patch render items, and the script-built map's operations.
#include <gtest/gtest.h>

#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "model/grid/hex_grid.h"
#include "scene/effects_creation_parameters.h"
#include "scene/terrain/map_patch.h"
#include "scene/tests/terrain/terrain_test_support.h"

namespace {

using namespace terraintest;
using scenetest::ExpectVecNear;
namespace gfx = plat::gfx;

// Where a test needs ground, MakeMap builds it in memory from a few height samples, so the
// expected numbers follow by hand from a hex spacing of 62, a row spacing of 35 and the 0.2 lift
// above ground or water. Rows run towards negative z. The base fixture supplies the null device
// and clears the progress list, and its destructor undoes the terrain settings that tests change,
// such as the texture stages.
class MapTest : public TerrainTest {};

TEST_F(MapTest, HexCentresCornersAndWorldSize) {
    enMap map;
    MakeMap(map, 48, 32, 1, -100, FieldBlob(1, 1, {3.0f}));
    gfx::Vec3 c;
    map.hexToWorld(&c, {2, 4});
    // The centre is at x = 62 * col + 124 / 3 and z = -35 * (row + 1), here 165.33 and -175. The
    // height is the sample 3 plus 0.2, as the water at -100 lies far below.
    ExpectVecNear(c, {62 * 2 + 124.0f / 3, 3.2f, -35 * 5});
    // The corners run clockwise seen from above with positive z as north, starting at the
    // north-east. A hex is 248 / 3 wide and 70 deep, which is two row spacings.
    const gfx::Vec3 corners[6] = {{62 / 3.f, 0, 35}, {124 / 3.f, 0, 0},  {62 / 3.f, 0, -35},
                                  {-62 / 3.f, 0, -35}, {-124 / 3.f, 0, 0}, {-62 / 3.f, 0, 35}};
    for (int i = 0; i < 6; ++i) ExpectVecNear(map.cornerOffset(i), corners[i]);
    EXPECT_FLOAT_EQ(map.getWorldWidth(), 62 * 48);
    EXPECT_FLOAT_EQ(map.getWorldDepth(), 35 * 32);
    map.setFullHexes(1);
    // With full hexes the last column counts at its whole width of 82.67 instead of 62, giving
    // 2996.67 against 2976. The depth gains one row spacing, since the last row reaches that much
    // further.
    EXPECT_FLOAT_EQ(map.getWorldWidth(), 62 * 47 + 248.0f / 3);
    EXPECT_FLOAT_EQ(map.getWorldDepth(), 35 * 33);
}

TEST_F(MapTest, WorldToHexRoundTripsEverySamplePlanetHexAndTiesGoToTheOddHex) {
    enMap map;
    MakeMap(map, 48, 32, 1, 0, FieldBlob(1, 1, {0.0f}));
    for (int32_t row = 0; row < 32; ++row) {
        // A position is a hex only when column and row are both even or both odd, so each row
        // starts at its parity and steps by two: 24 hexes a row, 768 in all.
        for (int32_t col = row & 1; col < 48; col += 2) {
            gfx::Vec3 p;
            map.hexToWorld(&p, {col, row});
            enHexCoord hex;
            map.worldToHex(&hex, p);
            ASSERT_EQ(hex.col, col);
            ASSERT_EQ(hex.row, row);
        }
    }
    // Half way between the centres of hexes (2, 2) and (3, 3).
    const gfx::Vec3 a = map.hexCentreXZ(2, 2), b = map.hexCentreXZ(3, 3);
    enHexCoord hex;
    // The centres are (165.33, -105) and (227.33, -140), so the point is (196.33, -122.5), equally
    // far from both. The odd hex must win so that the answer on a shared edge is settled.
    map.worldToHex(&hex, (a + b) * 0.5f);
    EXPECT_EQ(hex.col, 3);
    EXPECT_EQ(hex.row, 3);
}

TEST_F(MapTest, HeightsFollowTheWaterRuleAndSolidObjectsLiftTheSurface) {
    enMap map;
    // The western sample is 0 and the eastern one 10, with water at 5 between them, so one small
    // map has both sea and dry land.
    MakeMap(map, 4, 4, 1, 5.0f, FieldBlob(2, 1, {0.0f, 10.0f}));
    const float w = map.getWorldWidth();
    EXPECT_FLOAT_EQ(map.getHeight(0, -10), 5.2f);  // sea: water level + 0.2
    EXPECT_FLOAT_EQ(map.getGroundHeight(0, -10), 0.2f);
    // The world is 248 wide, so this point at x = 223.2 reads the eastern sample, which stands
    // above the water and is lifted by 0.2 only.
    EXPECT_FLOAT_EQ(map.getHeight(w * 0.9f, -10), 10.2f);

    auto* sea = new scenetest::TestEffect();
    sea->moveType = 1;  // a land mover stands on the sea floor
    EXPECT_FLOAT_EQ(map.getSurfaceHeight(0, -10, sea), 0.2f);
    // Movers of types 3 and 6, and a query with no object, rest on the water at 5.2 where the land
    // mover got the sea floor at 0.2.
    sea->moveType = 3;
    EXPECT_FLOAT_EQ(map.getSurfaceHeight(0, -10, sea), 5.2f);
    sea->moveType = 6;
    EXPECT_FLOAT_EQ(map.getSurfaceHeight(0, -10, sea), 5.2f);
    EXPECT_FLOAT_EQ(map.getSurfaceHeight(0, -10, nullptr), 5.2f);

    // A solid deck over the sea lifts whatever stands there.
    enWorld world;
    // The surface query finds solid objects through the world, so the map must be set there before
    // the deck is added. The world is declared after the map and is therefore destroyed first,
    // while the map still exists.
    ASSERT_TRUE(world.setMap(&map));
    auto* deck = new scenetest::TestEffect();
    deck->solid = 1;
    // The box spans x from -20 to 20 and z from -30 to 10, so the queried point (0, -10) falls
    // inside it.
    deck->localBox->setBox({-20, 0, -30}, {20, 12, 10});
    deck->aggregateBox->setBox({-20, 0, -30}, {20, 12, 10});
    deck->surface = [](const gfx::Vec3& from, const gfx::Vec3&) { return gfx::Vec3{from.x, 12.0f, from.z}; };
    world.addTransform(deck);
    sea->moveType = 1;
    // The deck's height is returned as it is, without the 0.2 that ground and water receive.
    EXPECT_FLOAT_EQ(map.getSurfaceHeight(0, -10, sea), 12.0f);
    EXPECT_FLOAT_EQ(map.getSurfaceHeight(0, -10, deck), 0.2f);  // the deck does not lift itself
    deck->Release();
    sea->Release();
}

TEST_F(MapTest, RayWalkStopsOnTheGroundAtTheBoundsAndForARayThatCannotMove) {
    enMap map;
    MakeMap(map, 4, 4, 1, -50.0f, FieldBlob(1, 1, {0.0f}));
    gfx::Vec3 out;
    // The walk moves two direction lengths a step: 9, 7, 5, 3, 1, -1. The fifth step is the first
    // sample below the ground at 0.2, and that sample itself is returned, not the exact crossing
    // point.
    EXPECT_EQ(map.intersectRay(&out, {0, -1, 0}, {10, 9, -10}), 5);
    ExpectVecNear(out, {10, -1, -10});
    // Pointing away from the ground: the first sample outside the fixed bounds.
    map.intersectRay(&out, {1, 1, 0}, {0, 10, 0});
    EXPECT_GT(out.x, 6000.0f);
    // The upper limit allows about one step of 2 beyond the bound at 6000, so the walk must end on
    // the first sample outside.
    EXPECT_LT(out.x, 6002.1f);
    // Neither descending nor moving sideways: stops at once instead of walking for ever.
    for (const gfx::Vec3 dir : {gfx::Vec3{0, 0, 0}, gfx::Vec3{0, 1, 0}}) {
        // Zero steps with the start returned unchanged means the ray was rejected before any
        // walking; otherwise neither the ground nor a sideways bound would ever end it.
        EXPECT_EQ(map.intersectRay(&out, dir, {1, 10, -1}), 0);
        ExpectVecNear(out, {1, 10, -1});
    }
    // A step too short to reach anything is capped.
    EXPECT_EQ(map.intersectRay(&out, {1e-6f, 0, 0}, {0, 10, 0}), enMap::kMaxRaySteps);
}

std::vector<XPOS> BorderTestCountryHexes(const XHexGrid& grid, int32_t id) {
    std::vector<XPOS> hexes;
    for (int32_t y = 0; y < grid.GetHeight(); ++y)
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2)
            if (grid.GetCountryId(x, y) == id) hexes.push_back({x, y});
    return hexes;
}

TEST_F(MapTest, NeighbouringBordersShareTheirSmoothingOffsets) {
    const XMapDescription& desc = SamplePlanet();
    XHexGrid grid;
    ASSERT_TRUE(grid.Resize(desc.width, desc.height));
    for (int32_t y = 0; y < desc.height; ++y)
        for (int32_t x = y & 1; x < desc.width; x += 2) {
            // The description keeps a value for every position of the rectangle, including those
            // that are no hexes, so the index is x + y * width without halving.
            grid.SetTerrain(x, y, desc.terrain[x + y * desc.width]);
            grid.SetCountryId(x, y, desc.countries[x + y * desc.width]);
        }
    enMap map;
    MakeMap(map, 48, 32, 1, 0, FieldBlob(1, 1, {2.0f}));
    std::vector<enMap::PointLine> vardun, osterlin;
    map.buildHexOutline(vardun, BorderTestCountryHexes(grid, 1), grid);
    // The size is taken between the two outlines. The first fills the cache with its smoothing
    // offsets, and the second reuses them along the common border and adds its own elsewhere.
    const size_t cached = map.borderCacheSize();
    map.buildHexOutline(osterlin, BorderTestCountryHexes(grid, 2), grid);
    ASSERT_FALSE(vardun.empty());
    ASSERT_FALSE(osterlin.empty());
    // The shared stretch: points of both outlines that coincide after smoothing.
    int shared = 0;
    for (const auto& a : vardun)
        for (const gfx::Vec3& p : a)
            for (const auto& b : osterlin)
                for (const gfx::Vec3& q : b) shared += gfx::Vec3Length(p - q) < 1e-3f ? 1 : 0;
    EXPECT_GE(shared, 3);
    EXPECT_GT(map.borderCacheSize(), cached);
    for (const auto& line : vardun)
        for (const gfx::Vec3& p : line) EXPECT_FLOAT_EQ(p.y, 2.2f);
}

TEST_F(MapTest, SmoothingUsesTheSharedCacheAndATraceWithoutSeparatorGivesNoLine) {
    enMap map;
    MakeMap(map, 8, 8, 1, 0, FieldBlob(1, 1, {0.0f}));
    enMap::PointLine line = {{0, 0, 0}, {10, 0, 0}, {10, 0, -10}};
    map.smoothBorderLine(line);
    // The ends do not move; the corner moves 0.6 of the way to its neighbours' middle.
    ExpectVecNear(line[0], {0, 0.2f, 0});
    // The neighbours' middle is (5, -5), which lies (-5, -5) from the corner at (10, 0). Taking
    // 0.6 of that gives (-3, -3), and the corner lands on (7, -3).
    ExpectVecNear(line[1], {10 - 0.6f * 5, 0.2f, -0.6f * 5});
    // A point within distance 2 of a cached one takes its offset.
    const gfx::Vec3 cached = map.sharedBorderOffset({11, 0, 1}, {100, 0, 0});
    EXPECT_FLOAT_EQ(cached.x, -3.0f);
    EXPECT_FLOAT_EQ(cached.z, -3.0f);
    // Nothing cached is near, so the offset is worked out afresh as 0.6 of the second argument,
    // which is a displacement and not a target position.
    ExpectVecNear(map.sharedBorderOffset({20, 0, 0}, {10, 0, 0}), {6, 0, 0});
    map.clearBorderCache();
    EXPECT_EQ(map.borderCacheSize(), 0u);
}

TEST_F(MapTest, HexCentreListsLeaveOutTerrainsFiveAndEleven) {
    XHexGrid grid;
    ASSERT_TRUE(grid.Resize(6, 6));
    grid.SetTerrain(0, 0, 5);
    grid.SetTerrain(2, 0, 11);
    grid.SetTerrain(4, 0, 3);
    enMap map;
    MakeMap(map, 6, 6, 1, 0, FieldBlob(1, 1, {1.0f}));
    enMap::PointLine a, b;
    // The terrain rule applies to the first list only: (0, 0) and (2, 0) are dropped from it, yet
    // both stay when they are given in the second list.
    map.collectHexCentres(a, b, {{0, 0}, {2, 0}, {4, 0}, {1, 0}}, {{0, 0}, {2, 0}}, grid);
    ASSERT_EQ(a.size(), 2u);  // (4, 0) and the position (1, 0), which is no hex of the grid
    ExpectVecNear(a[0], {62 * 4 + 124.0f / 3, 1.2f, -35});
    EXPECT_EQ(b.size(), 2u);
}

TEST_F(MapTest, PatchRenderItemsFollowTheDeviceTextureStages) {
    enResourceManager& resources = *TheNullEngine().resources;
    // Three stages is the least that gets the multi-texture material, 8 lies well above it, and 2
    // falls back to the simpler one.
    for (const int32_t stages : {3, 8, 2}) {
        SetTerrainTextureStages(stages);
        enVertexBuffer* vb = nullptr;
        enIndexBuffer* ib = nullptr;
        ASSERT_GE(CreateVertexBufferResource(resources, &vb, 5, 4), 0);
        ASSERT_GE(CreateIndexBufferResource(resources, &ib, 0, 6), 0);
        enMap map;
        auto* patch = new enMapPatch(vb, ib, {}, 1, 2, &map);
        const bool multi = stages >= 3;
        EXPECT_EQ(patch->item.material, multi ? 38 : 25);
        EXPECT_EQ(patch->item.vertexShader, multi ? 19 : 1);
        EXPECT_EQ(patch->item.primitiveType, gfx::kPtTriangleStrip);
        // Six indices in a triangle strip make 6 - 2 = 4 triangles.
        EXPECT_EQ(patch->item.primitiveCount, 4u);
        EXPECT_EQ(patch->item.vertexCount, 4u);
        EXPECT_EQ(patch->item.patchColumn, 1);
        EXPECT_EQ(patch->item.patchRow, 2);
        EXPECT_EQ(patch->typeCode, kClassGeometry);
        EXPECT_EQ(patch->localBox->typeCode, kClassBoundingBox);
        // The counter is global and keeps its value between passes, so it is cleared for the
        // single draw to show up as exactly 1.
        gDrawCounters[kDrawCounterTerrainPatches] = 0;
        patch->draw();
        EXPECT_EQ(gDrawCounters[kDrawCounterTerrainPatches], 1);
        patch->Release();
    }
}

int gMapScriptsRun = 0;
std::string gLastMapScript;
// The script runner is a plain function, so what it saw is left in globals, and the test clears
// the run count before using it.
void RecordMapScript(const char* name) {
    ++gMapScriptsRun;
    gLastMapScript = name;
}

TEST_F(MapTest, ResetSetsScriptDefaultsAndRunsTheMapScript) {
    SetTerrainScriptRunner(RecordMapScript);
    gMapScriptsRun = 0;
    enMap map;
    // A value other than the default is put in first, so the check on 0.3 proves that reset writes
    // the colour.
    map.backgroundColour[0] = 9;
    map.reset();
    SetTerrainScriptRunner(nullptr);
    EXPECT_EQ(gMapScriptsRun, 1);
    EXPECT_EQ(gLastMapScript, "loadMap.lua");
    // Script-built maps count their edge hexes in full, whereas the sample planet's map section
    // loads with 0 here.
    EXPECT_EQ(map.fullHexes, 1);
    EXPECT_EQ(map.waterEnabled, 1);
    EXPECT_FLOAT_EQ(map.backgroundColour[0], 0.3f);
    EXPECT_FLOAT_EQ(map.backgroundColour[2], 0.45f);
    EXPECT_FLOAT_EQ(gWaterSettings.first[3], 0.58f);
    EXPECT_FLOAT_EQ(gWaterSettings.second[0], 0.6f);
    EXPECT_EQ(gWaterSettings.mode2, 1);
    EXPECT_EQ(gWaterSettings.extra, -1);
}

TEST_F(MapTest, ScriptPatchesComeFromTemplate319WithProgress) {
    enMap map;
    EXPECT_FALSE(map.setDimensions(3, 3, 10, 10, 0));  // not a power of two
    EXPECT_FALSE(map.setDimensions(2, 4, 10, 10, 0));  // not square
    EXPECT_EQ(log.Count("setDimensions"), 2);
    // Two patches a side is both square and a power of two. The last argument is the water level,
    // and the spacings 62 and 35 are filled in without being passed.
    ASSERT_TRUE(map.setDimensions(2, 2, 10, 8, -1.0f));
    EXPECT_FLOAT_EQ(map.hexSpacing, 62.0f);
    EXPECT_FLOAT_EQ(map.rowSpacing, 35.0f);
    map.setPatchCount(4);
    for (const int32_t stages : {8, 1}) {
        SetTerrainTextureStages(stages);
        // The stage count is read when a patch is loaded, so the two patches of one map can
        // differ: column 0 is made with 8 stages and column 1 with a single one, both in row 1.
        ASSERT_TRUE(map.loadPatch("patch.smd", stages == 8 ? 0 : 1, 1));
    }
    const enEffect* a = map.patchAt(0, 1);
    const enEffect* b = map.patchAt(1, 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->item.material, 42);
    EXPECT_EQ(a->item.vertexShader, 20);
    EXPECT_EQ(b->item.material, 44);
    EXPECT_EQ(b->item.vertexShader, 24);
    EXPECT_EQ(b->item.patchColumn, 1);
    EXPECT_FLOAT_EQ(b->item.d3dMaterial.ambient.r, 1.0f);
    // Only two of the four announced patches are loaded, so progress stops at 35. The list must be
    // compared as a whole, because the refused calls to setDimensions may not report anything
    // either.
    EXPECT_EQ(progress(), (std::vector<int32_t>{20, 35}));
    // Columns run from 0 to 1 in this grid, so column 2 is the first one outside.
    EXPECT_FALSE(map.loadPatch("patch.smd", 2, 0));  // outside the grid
    EXPECT_EQ(log.Count("loadPatch"), 1);
}

}  // namespace
