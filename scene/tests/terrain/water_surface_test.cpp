// The water surfaces: cell counts, dry cells dropped, texture coordinates, shading levels and the
// sea around the map in larger triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "scene/terrain/terrain_links.h"
#include "scene/terrain/water_surface.h"
#include "scene/tests/terrain/terrain_test_support.h"

namespace {

using namespace terraintest;

class WaterSurfaceTest : public TerrainTest {};

TEST_F(WaterSurfaceTest, OpenSeaKeepsEveryCellAndLandNone) {
    for (const float ground : {-10.0f, 10.0f}) {
        enMap map;
        MakeMap(map, 8, 8, 2, 0.0f, FieldBlob(1, 1, {ground}));
        const float pw = map.getWorldWidth() / 2, pd = map.getWorldDepth() / 2;
        auto* water = new enWaterSurface(&map);
        ASSERT_TRUE(water->setHexArea(0.0f, pw, pd, 1, 0, nullptr));
        EXPECT_EQ(water->vertexBuffer->vertexCount(), 81u);
        EXPECT_EQ(water->indexBuffer->getIndexCount(), 384u);
        EXPECT_EQ(water->item.primitiveCount, ground < 0 ? 128u : 0u);
        EXPECT_EQ(water->item.patchColumn, 1);
        EXPECT_EQ(water->item.material, 10);
        EXPECT_EQ(water->typeCode, kClassWater);
        water->Release();
    }
}

TEST_F(WaterSurfaceTest, VerticesCarryThreeCoordinateSets) {
    enMap map;
    MakeMap(map, 8, 8, 2, 0.0f, FieldBlob(1, 1, {-5.0f}));
    const float pw = map.getWorldWidth() / 2, pd = map.getWorldDepth() / 2;
    auto* water = new enWaterSurface(&map);
    ASSERT_TRUE(water->setHexArea(0.0f, pw, pd, 1, 1, nullptr));
    uint8_t* bytes = nullptr;
    ASSERT_GE(water->vertexBuffer->lock(&bytes), 0);
    const float* first = reinterpret_cast<const float*>(bytes);  // row 0, column 0: (x0, z1)
    EXPECT_FLOAT_EQ(first[0], pw);
    EXPECT_FLOAT_EQ(first[2], -2 * pd);
    EXPECT_FLOAT_EQ(first[4], 1.0f);            // normal up
    EXPECT_FLOAT_EQ(first[6], pw / 75.0f);      // repeats every 75 east
    EXPECT_FLOAT_EQ(first[7], 2 * pd / 35.0f);  // and every 35 south
    EXPECT_FLOAT_EQ(first[8], 0.5f);            // (col + fx) / W
    EXPECT_FLOAT_EQ(first[9], 1.0f);            // (row + fz) / H
    EXPECT_FLOAT_EQ(first[10], 0.0f);
    EXPECT_FLOAT_EQ(first[11], 1.0f);
    water->vertexBuffer->unlock(false);
    water->Release();
}

TEST_F(WaterSurfaceTest, ShadingLevelsPickTheirTexturesAndPixelShader) {
    enMap map;
    MakeMap(map, 8, 8, 1, 0.0f, FieldBlob(1, 1, {-5.0f}));
    auto* water = new enWaterSurface(&map);
    ASSERT_TRUE(water->setHexArea(0.0f, map.getWorldWidth(), map.getWorldDepth(), 0, 0, nullptr));
    water->loadTextures(0);
    EXPECT_EQ(water->item.pixelShader, 16);
    EXPECT_EQ(water->secondTexture, nullptr);
    EXPECT_EQ(water->item.textures[3], nullptr);
    water->loadTextures(1);
    EXPECT_EQ(water->item.pixelShader, 17);
    water->Release();
}

TEST_F(WaterSurfaceTest, NewSurfacesTakeTheShadingLevelSetting) {
    enMap map;
    MakeMap(map, 8, 8, 1, 0.0f, FieldBlob(1, 1, {-5.0f}));
    for (const auto& [level, shader] : {std::pair{0, 16}, std::pair{1, 17}, std::pair{-1, 17}}) {
        SetWaterShadingLevel(level);  // -1: the engine's setting, 1 with no engine
        auto* water = new enWaterSurface(&map);
        ASSERT_TRUE(water->setHexArea(0.0f, map.getWorldWidth(), map.getWorldDepth(), 0, 0, nullptr));
        EXPECT_EQ(water->item.pixelShader, shader) << "level " << level;
        water->Release();
    }
    SetWaterShadingLevel(-1);
}

// A grid of 2 x 3 cells, vertices row by row (three to a row): its columns, rows or the whole
// in quads, each turning as the grid's cells do (v, v + 3, v + 4; v, v + 4, v + 1).
TEST(CoarseWaterIndicesTest, QuadsOverColumnsRowsOrTheWhole) {
    const struct {
        XWaterStrips strips;
        std::vector<uint16_t> indices;
    } cases[] = {
        {XWaterStrips::kColumns, {0, 9, 10, 0, 10, 1, 1, 10, 11, 1, 11, 2}},
        {XWaterStrips::kRows, {0, 3, 5, 0, 5, 2, 3, 6, 8, 3, 8, 5, 6, 9, 11, 6, 11, 8}},
        {XWaterStrips::kWhole, {0, 9, 11, 0, 11, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoarseWaterIndices(2, 3, c.strips), c.indices) << static_cast<int>(c.strips);
}

// The sea around a map of 2 x 2 patches: beside an edge, one quad per column or row of cells, so
// that every vertex on the map's edge, which the map's own surfaces share, stays a corner; off a
// corner, one quad. The map's own surfaces meet each other cell by cell and keep their grid.
TEST_F(WaterSurfaceTest, TheSeaAroundTheMapHasCoarseTrianglesThatKeepTheMapsEdge) {
    enMap map;
    MakeMap(map, 8, 8, 2, 0.0f, FieldBlob(1, 1, {-5.0f}));
    const float w = map.getWorldWidth(), d = map.getWorldDepth();
    const struct {
        gfx::Vec3 from, to;
        uint32_t coarse;     // triangles; 0: none
        float edgeX, edgeZ;  // a vertex line the map's surfaces share (NaN: none)
    } cases[] = {
        {{0, 0, d}, {w, 0, 0}, 2 * 16, NAN, 0.0f},      // north: 16 columns, the map's edge at z = 0
        {{-w, 0, 0}, {0, 0, -d}, 2 * 16, 0.0f, NAN},    // west: 16 rows, the map's edge at x = 0
        {{w, 0, -d}, {2 * w, 0, -2 * d}, 2, NAN, NAN},  // off the south-east corner
        {{0, 0, 0}, {w / 2, 0, -d / 2}, 0, NAN, NAN},   // over the map
    };
    for (const auto& c : cases) {
        auto* water = new enWaterSurface(&map);
        ASSERT_TRUE(water->setRect(c.from, c.to, nullptr, 0, 0));
        EXPECT_EQ(water->item.coarsePrimitiveCount, c.coarse) << c.from.x << "," << c.from.z;
        EXPECT_EQ(water->item.coarseIndexBuffer, water->coarseIndexBuffer);
        EXPECT_EQ(water->coarseIndexBuffer != nullptr, c.coarse != 0);
        if (water->coarseIndexBuffer) {
            uint8_t* vbytes = nullptr;
            uint8_t* ibytes = nullptr;
            ASSERT_GE(water->vertexBuffer->lock(&vbytes), 0);
            ASSERT_GE(water->coarseIndexBuffer->lock(&ibytes), 0);
            const auto* indices = reinterpret_cast<const uint16_t*>(ibytes);
            std::set<uint16_t> used(indices, indices + 3 * c.coarse);
            // Every vertex on the map's edge is a corner of the coarse triangles.
            int onEdge = 0;
            for (uint32_t v = 0; v < water->vertexBuffer->vertexCount(); ++v) {
                const float* p = reinterpret_cast<const float*>(vbytes + v * 48);
                if (p[0] == c.edgeX || p[2] == c.edgeZ) {
                    ++onEdge;
                    EXPECT_TRUE(used.count(static_cast<uint16_t>(v))) << v;
                }
            }
            EXPECT_EQ(onEdge, std::isnan(c.edgeX) && std::isnan(c.edgeZ) ? 0 : 17);
            water->coarseIndexBuffer->unlock(false);
            water->vertexBuffer->unlock(false);
        }
        water->Release();
    }
}

TEST_F(WaterSurfaceTest, RectanglesBeyondSixteenBitIndicesAreRefused) {
    enMap map;
    MakeMap(map, 8, 8, 1, 0.0f, FieldBlob(1, 1, {-5.0f}));
    auto* water = new enWaterSurface(&map);
    EXPECT_FALSE(water->setRect({0, 0, 0}, {1e6f, 0, -1e6f}, nullptr, 0, 0));
    EXPECT_FALSE(water->setRect({10, 0, 0}, {0, 0, -10}, nullptr, 0, 0));
    EXPECT_EQ(log.Count("Water surface"), 2);
    water->Release();
}

}  // namespace
