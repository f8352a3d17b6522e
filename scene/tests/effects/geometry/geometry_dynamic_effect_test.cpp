// The trail: stamps laid by distance or by animation frames, joined into a track, ageing, fading
// and removed at their life time; and the grid fill it shares with the river builder.
#include <gtest/gtest.h>

#include "scene/effects/bounding_box.h"
#include "scene/effects/geometry/geometry_dynamic_effect.h"
#include "scene/effects/geometry/geometry_terrain_grid.h"
#include "scene/tests/effects/geometry_test_support.h"

namespace {

using namespace geometrytest;
using Key = enDynamicGeometryEffect::TransparencyKey;

class TrailTest : public GeometryTest {
protected:
    // Builds a trail that lays its stamps by distance, as no animation frames are passed. An empty
    // key list goes in with a count of 0. The caller gets the creator's reference and must release
    // it.
    enDynamicGeometryEffect* MakeTrail(float length, float distance, float width, std::vector<Key> keys,
                                       float life) {
        auto* trail = new enDynamicGeometryEffect();
        trail->init("", length, distance, width, keys.data(), static_cast<int32_t>(keys.size()), life, 0,
                    nullptr, 0, false);
        return trail;
    }
};

TEST_F(TrailTest, InitSizesTheStampGridByTheKeys) {
    struct Case {
        float length, width;
        bool keys;
        int32_t along, across;
    };
    // Keys raise a length of 20 from one cell to three. The extremes show the limits: a length of
    // 1e9 stops at 64 cells, and a negative width still gives one cell across.
    const Case cases[] = {{20, 5, false, 1, 1}, {20, 5, true, 3, 1}, {65, 31, false, 3, 2}, {1e9f, -4, false, 64, 1}};
    for (const Case& c : cases) {
        std::vector<Key> keys;
        if (c.keys) keys = {{0, 1}, {1, 0}};
        enDynamicGeometryEffect* trail = MakeTrail(c.length, 0, c.width, keys, 5);
        EXPECT_EQ(trail->typeCode, kClassDynamicGeometry);
        EXPECT_EQ(trail->cellsAlong, c.along) << c.length;
        EXPECT_EQ(trail->cellsAcross, c.across) << c.width;
        // A grid of cells has one more row and column of vertices than of cells, and two triangles
        // per cell: 3 by 2 cells make 4 * 3 = 12 vertices and 36 indices.
        EXPECT_EQ(trail->verticesPerStamp, (c.along + 1) * (c.across + 1));
        EXPECT_EQ(trail->indicesPerStamp, c.along * c.across * 6);
        EXPECT_EQ(trail->item.vertexShader, 9);
        // The vertices of a trail are already in world space, so its box must not follow the
        // node's transform. The box of a plain geometry effect does have the effect as its owner.
        EXPECT_EQ(trail->localBox->getTransformOwner(), nullptr);
        trail->Release();
    }
}

TEST_F(TrailTest, AContinuousTrackJoinsItsStampsAndEndsAtTheNode) {
    view.flatHeight = 3.0f;
    enDynamicGeometryEffect* trail = MakeTrail(20, 0, 5, {}, 10);
    // A distance of 0 makes the stamps follow each other at their own length. One move of 65 holds
    // three whole lengths of 20, and the last stamp stretches from 40 to 65 to take up the
    // remaining 5.
    trail->setLocalPosition(65, 0, 0);
    EXPECT_EQ(trail->update(0.1f), 0u);
    ASSERT_EQ(trail->stamps.size(), 3u);
    EXPECT_EQ(trail->item.vertexCount, 12u);
    EXPECT_EQ(trail->item.primitiveCount, 6u);
    const auto v = GeometryVertices(trail->mesh->vertexBuffer, 12);
    // Side vector (0, 0, -1): the first corner of a row lies at +5 in z.
    scenetest::ExpectVecNear({v[0].x, v[0].y, v[0].z}, {0, 150, 5});
    scenetest::ExpectVecNear({v[1].x, v[1].y, v[1].z}, {0, 150, -5});
    // A stamp of one cell has two rows of two vertices, so stamp k starts at vertex 4k and the
    // last row of the stamp before it is 4k - 2 and 4k - 1. For k = 1, vertices 4 and 5 must meet
    // 2 and 3.
    for (int k = 1; k < 3; ++k) {
        // Each stamp starts on the row where the one before ended.
        EXPECT_FLOAT_EQ(v[4 * k].x, v[4 * k - 2].x);
        EXPECT_FLOAT_EQ(v[4 * k + 1].z, v[4 * k - 1].z);
    }
    EXPECT_FLOAT_EQ(v[2].x, 20);
    EXPECT_FLOAT_EQ(v[6].x, 40);
    EXPECT_FLOAT_EQ(v[10].x, 65);  // the last one reaches the node
    EXPECT_FLOAT_EQ(v[11].x, 65);
    for (const auto& x : v) {
        EXPECT_FLOAT_EQ(x.a, 1.0f);
        EXPECT_FLOAT_EQ(x.ny, 1.0f);
        EXPECT_FLOAT_EQ(x.r, 0.5f);
    }
    // The third stamp's indices are 12 to 17, and its vertices start at 8: the cell pattern 0, 2,
    // 3, 0, 3, 1 plus 8. The size is asserted first because the ranges below would otherwise run
    // past the end.
    const auto idx = MeshIndices(trail->mesh->indexBuffer);
    ASSERT_GE(idx.size(), 18u);
    EXPECT_EQ((std::vector<uint16_t>(idx.begin() + 12, idx.begin() + 18)),
              (std::vector<uint16_t>{8, 10, 11, 8, 11, 9}));
    scenetest::ExpectVecNear(trail->localBox->minimum, {0, 150, -5});
    scenetest::ExpectVecNear(trail->localBox->maximum, {65, 150, 5});
    // The anchor moves by whole steps, 3 * 20, and so stays 5 units behind the end of the drawn
    // track.
    EXPECT_FLOAT_EQ(trail->anchor.x, 60);
    trail->Release();
}

TEST_F(TrailTest, SpacedStampsKeepTheirGapAndKeyedTrailsLieOnTheGround) {
    view.flatHeight = 0.0f;
    // A distance of 30 with a length of 10 leaves gaps of 20 units. The keys put the trail on the
    // ground, where the unkeyed track of the test above lies at 150.
    enDynamicGeometryEffect* trail = MakeTrail(10, 30, 4, {{0, 0.8f}, {1, 0}}, 10);
    trail->setLocalPosition(0, 0, -95);
    trail->update(0.1f);
    ASSERT_EQ(trail->stamps.size(), 3u);  // trunc(95 / 30)
    const size_t vps = static_cast<size_t>(trail->verticesPerStamp);
    const auto v = GeometryVertices(trail->mesh->vertexBuffer, 3 * vps);
    EXPECT_FLOAT_EQ(v[vps].z, -30);  // the second stamp starts a StepDistance further
    EXPECT_FLOAT_EQ(v[vps - 1].z, -10);  // the first ends a StepLength from its start
    EXPECT_FLOAT_EQ(v[0].y, 1.0f);       // the ground (flat 0 without a map) + 1
    EXPECT_FLOAT_EQ(v[0].a, 0.8f);
    // Three whole distances of 30; the last 5 units of the move are not yet used up.
    EXPECT_FLOAT_EQ(trail->anchor.z, -90);
    trail->Release();
}

TEST_F(TrailTest, StampsFadeByTheKeysAndGoAtTheirLifeTime) {
    // The keys are pairs of age and alpha with straight lines between them: at 0.5 alpha is
    // halfway from 1 to 0.5, which is 0.75, and at 1.5 halfway from 0.5 to 0, which is 0.25.
    enDynamicGeometryEffect* trail = MakeTrail(20, 0, 5, {{0, 1}, {1, 0.5f}, {2, 0}}, 2.0f);
    trail->setLocalPosition(20, 0, 0);
    trail->update(0.5f);
    ASSERT_EQ(trail->stamps.size(), 1u);
    trail->setLocalPosition(40, 0, 0);
    // Old stamps age before new ones are laid, so the stamp laid by this update still has age 0
    // and full alpha.
    trail->update(0.5f);  // ages 0.5 and 0
    ASSERT_EQ(trail->stamps.size(), 2u);
    const size_t vps = static_cast<size_t>(trail->verticesPerStamp);
    auto v = GeometryVertices(trail->mesh->vertexBuffer, 2 * vps);
    EXPECT_FLOAT_EQ(v[0].a, 0.75f);
    EXPECT_FLOAT_EQ(v[vps].a, 1.0f);
    // Kept from before the removal, to prove later that the second stamp's vertices were moved to
    // the front of the buffer and not just its entry in the list.
    const float secondStart = v[vps].x;
    trail->update(1.0f);  // ages 1.5 and 1.0
    v = GeometryVertices(trail->mesh->vertexBuffer, 2 * vps);
    EXPECT_FLOAT_EQ(v[0].a, 0.25f);
    EXPECT_FLOAT_EQ(v[vps].a, 0.5f);
    // Steps of 0.5 and 1.0 add up without rounding, so the age is exactly the life time of 2.0.
    // This pins the border case: a stamp goes when it reaches its life time, not only once it is
    // past it.
    trail->update(0.5f);  // the first reaches 2.0 exactly and goes; the second moves down
    ASSERT_EQ(trail->stamps.size(), 1u);
    EXPECT_FLOAT_EQ(trail->stamps[0].age, 1.5f);
    v = GeometryVertices(trail->mesh->vertexBuffer, vps);
    EXPECT_FLOAT_EQ(v[0].x, secondStart);
    EXPECT_FLOAT_EQ(v[0].a, 0.25f);
    EXPECT_EQ(trail->item.vertexCount, vps);
    trail->Release();
}

TEST_F(TrailTest, ASuspendedTrailOnlyAges) {
    enDynamicGeometryEffect* trail = MakeTrail(20, 0, 5, {{0, 1}, {4, 0}}, 10);
    trail->setLocalPosition(20, 0, 0);
    trail->update(0.1f);
    ASSERT_EQ(trail->stamps.size(), 1u);
    trail->suspend();
    trail->setLocalPosition(200, 0, 0);
    trail->update(2.0f);
    EXPECT_EQ(trail->stamps.size(), 1u);
    EXPECT_FLOAT_EQ(trail->stamps[0].age, 2.0f);
    // Age 2 of the 4 seconds between the keys gives an alpha of 0.5, so the vertices are refreshed
    // even while no stamps are laid.
    EXPECT_FLOAT_EQ(GeometryVertices(trail->mesh->vertexBuffer, 1)[0].a, 0.5f);
    trail->resume();
    trail->update(0.1f);
    // The anchor stayed at 20 during the pause, so the way covered meanwhile is laid on the first
    // update after resume: 9 stamps besides the old one.
    EXPECT_EQ(trail->stamps.size(), 10u);  // (200 - 20) / 20 more
    trail->Release();
}

TEST_F(TrailTest, ALongTrailKeepsWithinSixteenBitIndices) {
    enDynamicGeometryEffect* trail = MakeTrail(20, 0, 5, {}, 1e9f);
    // The move asks for 1e6 / 20 = 50000 stamps of 4 vertices, far more than a 16-bit index can
    // address; 16384 such stamps are the most that fit. The huge life time keeps ageing out of the
    // result, and the lower bound below rejects a limit that cuts too much.
    trail->setLocalPosition(1e6f, 0, 0);
    trail->update(0.1f);
    const size_t vps = static_cast<size_t>(trail->verticesPerStamp);
    EXPECT_LE(trail->stamps.size() * vps, 65536u);
    EXPECT_LE(trail->mesh->vertexBuffer->vertexCount(), 65536u);
    EXPECT_GT(trail->stamps.size(), 1000u);
    trail->Release();
}

// Walkers: the model's frame, animation start and end as the test sets them.
struct FakeAnimation {
    float frame = 0, start = 0, end = 30;
};
// The reader's parameters carry no test data, so the state it reports lives in this global, which
// the test changes before each update.
FakeAnimation gTrailAnimation;
bool ReadTrailAnimation(enTransform&, float* frame, float* start, float* end) {
    *frame = gTrailAnimation.frame;
    *start = gTrailAnimation.start;
    *end = gTrailAnimation.end;
    return true;
}

TEST_F(TrailTest, WalkersStepOnTheirFrames) {
    // The reader has to be in place before init, which takes the current frame, 5, as the starting
    // point of the first interval.
    SetTrailAnimationReader(ReadTrailAnimation);
    gTrailAnimation = {5, 0, 30};
    auto* model = new scenetest::TestEffect();
    scenetest::TestEffect* bone = scenetest::AddChild(*model);
    auto* trail = new enDynamicGeometryEffect();
    trail->setOwnerLink(bone);
    bone->addChild(trail);
    trail->Release();
    const float frames[2] = {10, 20};
    trail->init("", 20, 0, 5, nullptr, 0, 100, 1, frames, 2, false);
    EXPECT_FLOAT_EQ(trail->lastFrame, 5);
    struct Step {
        FakeAnimation state;
        size_t stamps;
    };
    // All steps run on the same trail, so the counts are running totals and the order matters:
    // each interval starts at the frame where the step before stopped.
    const Step steps[] = {
        {{15, 0, 30}, 1},   // 10 lies in [5, 15)
        {{20, 0, 30}, 1},   // 20 is the current frame: not yet
        {{25, 0, 30}, 2},   // now it is passed
        {{25, 0, 30}, 2},   // standing still
        {{12, 40, 60}, 2},  // a new animation: nothing from 25 to the old end 30, nothing from 40 to 12
        {{45, 5, 50}, 5},   // another: 20 from 12 to the old end 60, then 10 and 20 from 5 to 45
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        gTrailAnimation = steps[i].state;
        trail->update(0.1f);
        EXPECT_EQ(trail->stamps.size(), steps[i].stamps) << "step " << i;
    }
    // The direction is the bone's forward axis flattened: (0, 0, 1) here, so the side is (1, 0, 0).
    const auto v = GeometryVertices(trail->mesh->vertexBuffer, 2);
    // Here the stamp is centred on the node: half of the length 20 lies behind it, at z = -10, and
    // the width of 5 reaches to each side.
    EXPECT_FLOAT_EQ(v[0].x, -5);
    EXPECT_FLOAT_EQ(v[0].z, -10);
    // The reader is shared state and would otherwise still answer for trails in later tests.
    SetTrailAnimationReader(nullptr);
    model->Release();
}

TEST_F(TrailTest, DrawWritesWorldSpaceMatricesOrOnlyTheChildren) {
    enDynamicGeometryEffect* trail = MakeTrail(20, 0, 5, {}, 10);
    trail->setLocalPosition(40, 0, 0);
    trail->update(0.1f);
    scenetest::TestEffect* child = scenetest::AddChild(*trail);
    trail->draw();
    EXPECT_EQ(ListedAll(), 1u);
    // The node stands at x = 40, yet the matrix must be the identity; the node's transform would
    // move the world space vertices a second time.
    scenetest::ExpectMatrixNear(trail->item.transforms[2], gfx::MatrixIdentity());
    EXPECT_EQ(child->draws, 1);
    renderer->clearDrawLists();
    trail->visibility = 2;
    trail->draw();
    EXPECT_EQ(trail->item.primitiveCount, 0u);
    EXPECT_EQ(ListedAll(), 0u);
    EXPECT_EQ(child->draws, 2);
    trail->Release();
}

class TerrainGridTest : public GeometryTest {};

TEST_F(TerrainGridTest, TheGridInterpolatesCornersAndTakesTerrainHeights) {
    enMap map;
    MakeMap(map, 8, 8, 4, 5.0f, terraintest::FieldBlob(2, 2, {0, 0, 0, 0}));
    SetGeometryTerrain(&map);
    enGeometryVertex corners[4];
    // Each row holds x, z, u and v of a corner. The first two corners form the starting edge,
    // across in z, and the last two the end edge, 12 units along x. The y of 99 must not survive,
    // as heights come from the terrain.
    const float place[4][4] = {{0, 0, 0, 0}, {0, -8, 1, 0}, {12, 0, 0, 1}, {12, -8, 1, 1}};
    for (int c = 0; c < 4; ++c) {
        corners[c].x = place[c][0], corners[c].z = place[c][1], corners[c].y = 99;
        corners[c].u = place[c][2], corners[c].v = place[c][3];
    }
    struct Case {
        float offset;
        float y;
    };
    // Below 10: ground (field 0 + 0.2) + offset; from 10: max(water (5 + 0.2) + 10, offset).
    const Case cases[] = {{1, 1.2f}, {2.5f, 2.7f}, {10, 15.2f}, {150, 150}};
    for (const Case& c : cases) {
        SetGridHeightOffset(c.offset);
        // Three cells along and two across need 4 rows of 3 vertices and 6 cells of 6 indices.
        std::vector<enGeometryVertex> v(4 * 3);
        std::vector<uint16_t> idx(3 * 2 * 6);
        fillTerrainGrid(reinterpret_cast<const uint8_t*>(corners), reinterpret_cast<uint8_t*>(v.data()), 11,
                        idx.data(), 100, 3, 2);
        EXPECT_FLOAT_EQ(v[0].y, c.y) << c.offset;
        // Row 1 (a third of the way along), column 1 (half way across).
        const enGeometryVertex& m = v[1 * 3 + 1];
        EXPECT_FLOAT_EQ(m.x, 4);
        EXPECT_FLOAT_EQ(m.z, -4);
        EXPECT_FLOAT_EQ(m.u, 0.5f);
        EXPECT_NEAR(m.v, 1.0f / 3, 1e-6f);
        EXPECT_FLOAT_EQ(m.nx, 0);  // nothing but position and coordinates is written
        EXPECT_EQ((std::vector<uint16_t>(idx.begin(), idx.begin() + 6)),
                  (std::vector<uint16_t>{100, 103, 104, 100, 104, 101}));
        // The last cell starts at row 2, column 1, which is vertex 2 * 3 + 1 = 7, plus the base of
        // 100.
        EXPECT_EQ((std::vector<uint16_t>(idx.end() - 6, idx.end())),
                  (std::vector<uint16_t>{107, 110, 111, 107, 111, 108}));
    }
}

TEST_F(TerrainGridTest, HostileCountsAndFormatsAreHarmless) {
    enGeometryVertex corners[4];
    // Room for exactly one cell, the least the grid fill writes for the counts below.
    std::vector<enGeometryVertex> v(4);
    std::vector<uint16_t> idx(6);
    fillTerrainGrid(reinterpret_cast<const uint8_t*>(corners), reinterpret_cast<uint8_t*>(v.data()), 11,
                    idx.data(), 0, 0, -3);  // taken as 1 x 1
    EXPECT_EQ(idx, (std::vector<uint16_t>{0, 2, 3, 0, 3, 1}));
    // Neither the vertex format 99 nor the null corners in the next call have an expected output;
    // the test only asks that both calls return.
    fillTerrainGrid(reinterpret_cast<const uint8_t*>(corners), reinterpret_cast<uint8_t*>(v.data()), 99,
                    idx.data(), 0, 1, 1);
    fillTerrainGrid(nullptr, reinterpret_cast<uint8_t*>(v.data()), 11, idx.data(), 0, 1, 1);
}

}  // namespace
