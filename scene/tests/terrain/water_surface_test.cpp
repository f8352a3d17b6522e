// The water surfaces: cell counts, dry cells dropped, texture coordinates and shading levels.
#include <gtest/gtest.h>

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
    EXPECT_FLOAT_EQ(first[4], 1.0f);                 // normal up
    EXPECT_FLOAT_EQ(first[6], pw / 75.0f);           // repeats every 75 east
    EXPECT_FLOAT_EQ(first[7], 2 * pd / 35.0f);       // and every 35 south
    EXPECT_FLOAT_EQ(first[8], 0.5f);                 // (col + fx) / W
    EXPECT_FLOAT_EQ(first[9], 1.0f);                 // (row + fz) / H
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
