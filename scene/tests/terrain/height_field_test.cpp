// The height field: clamped bilinear lookups, the sample and blended normals and the ground frame.
#include <gtest/gtest.h>

#include "scene/terrain/height_field.h"
#include "scene/tests/scene_test_support.h"
#include "scene/tests/terrain/terrain_test_support.h"

namespace {

using terraintest::FieldBlob;

void FillHeightField(enHMap& f, uint16_t w, uint16_t d, const std::vector<float>& heights) {
    const auto blob = FieldBlob(w, d, heights);
    EXPECT_EQ(f.load(blob.data(), blob.size()), 0);
}

TEST(HeightFieldTest, LookupsClampAndInterpolate) {
    enHMap one;
    FillHeightField(one, 1, 1, {7.5f});
    enHMap ramp;
    FillHeightField(ramp, 4, 1, {0, 10, 20, 30});
    struct Case {
        const enHMap* field;
        float u, v, expected;
    } cases[] = {
        {&one, 0.0f, 0.0f, 7.5f},   {&one, 0.5f, 0.9f, 7.5f},   {&one, -3.0f, 5.0f, 7.5f},
        {&ramp, 0.0f, 0.0f, 0.0f},  {&ramp, 0.125f, 0.0f, 5.0f}, {&ramp, 0.75f, 0.0f, 30.0f},
        {&ramp, 1.0f, 0.0f, 30.0f},  // u = 1 reads the last column exactly
        // Just below 0: column 0 with an extrapolating fraction (-0.04 truncates to 0).
        {&ramp, -0.01f, 0.0f, -0.4f}, {&ramp, -0.3f, 0.0f, 0.0f},  // below -1 / W: column 0
    };
    for (const Case& c : cases) EXPECT_NEAR(c.field->height(c.u, c.v), c.expected, 1e-4f) << c.u << "," << c.v;
}

TEST(HeightFieldTest, BlobsWithoutSamplesOrTooShortAreRefused) {
    enHMap f;
    FillHeightField(f, 2, 1, {1, 2});
    for (const auto& blob : {FieldBlob(0, 3, {}), FieldBlob(3, 0, {}), FieldBlob(2, 2, {1, 2, 3})}) {
        EXPECT_EQ(f.load(blob.data(), blob.size()), -1);
        EXPECT_EQ(f.width, 2);
    }
    EXPECT_EQ(f.load(nullptr, 0), -1);
}

TEST(HeightFieldTest, NormalsAreUpOutsideAndLeanAwayFromRisingGround) {
    enHMap flat;
    FillHeightField(flat, 3, 3, std::vector<float>(9, 4.0f));
    scenetest::ExpectVecNear(flat.normal(0.5f, 0.5f), {0, 1, 0});
    std::vector<float> heights(16 * 4);
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 16; ++x) heights[x + z * 16] = static_cast<float>(x);
    enHMap ramp;
    FillHeightField(ramp, 16, 4, heights);
    scenetest::ExpectVecNear(ramp.normal(-0.1f, 0.5f), {0, 1, 0});
    scenetest::ExpectVecNear(ramp.normal(0.5f, 1.5f), {0, 1, 0});
    const plat::gfx::Vec3 n = ramp.normal(0.5f, 0.5f);
    EXPECT_LT(n.x, 0.0f);  // rising towards +x: the normal leans to -x
    EXPECT_GT(n.y, 0.0f);
    // At the edge the clamped differences still tilt it.
    EXPECT_LT(ramp.sampleNormal(15, 0).x, 0.0f);
}

TEST(HeightFieldTest, GroundFrameWithAFlatUpFollowsTheDirection) {
    enHMap flat;
    FillHeightField(flat, 2, 2, {0, 0, 0, 0});
    plat::gfx::Vec3 right, up{0, 0, 1}, forward;
    flat.groundFrame(&right, &up, &forward, 0.2f, 0.5f, 0.8f, 0.5f, 2);
    scenetest::ExpectVecNear(up, {0, 1, 0});
    scenetest::ExpectVecNear(forward, {1, 0, 0});
    scenetest::ExpectVecNear(right, {0, 0, -1});
    // Mode 1 takes the field's normal; another mode keeps the up it was given.
    up = {0, 0, 1};
    flat.groundFrame(&right, &up, &forward, 0.2f, 0.5f, 0.8f, 0.5f, 1);
    scenetest::ExpectVecNear(up, {0, 1, 0});
    up = {1, 0, 0};
    flat.groundFrame(&right, &up, &forward, 0.2f, 0.5f, 0.2f, 0.9f, 0);
    scenetest::ExpectVecNear(up, {1, 0, 0});
}

}  // namespace
