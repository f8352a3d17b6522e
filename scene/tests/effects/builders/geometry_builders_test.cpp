// The geometry builders: markers at points, strips and outlines along polylines, rivers between
// banks and rings, with their kinds, vertex codes, vertex kinds and materials.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/curves/field_selectors.h"
#include "scene/effects/builders/geometry_builders.h"
#include "scene/tests/effects/geometry_test_support.h"

namespace {

using namespace geometrytest;

// Builds geometry effects from small hand-made inputs and compares the resulting vertices,
// indices, materials and kinds with values worked out by hand. Each test gets a fresh effect from
// the fixture; a builder fills its mesh and draw item, and the helpers copy the buffers back out
// for comparison. Tables of cases cover the counts, including empty and degenerate input, while
// single detailed examples pin down vertex order, side offsets and texture coordinates. Tests that
// build several effects in a loop create and release their own.
class BuilderTest : public GeometryTest {
protected:
    // Created after the base fixture is constructed and released before it is destroyed, so the
    // effect does not outlive what the base sets up.
    enGeometryEffect* effect = new enGeometryEffect();
    ~BuilderTest() override { effect->Release(); }

    // An absent mesh or a different vertex layout gives an empty vector, so the caller's size
    // check stops the test before any vertex is misread.
    std::vector<enStripVertex> StripVertices() {
        std::vector<enStripVertex> out;
        enVertexBuffer* b = effect->mesh ? effect->mesh->vertexBuffer : nullptr;
        if (!b || b->stride() != sizeof(enStripVertex)) return out;
        out.resize(b->vertexCount());
        if (!out.empty()) std::memcpy(out.data(), b->data.get(), out.size() * sizeof(enStripVertex));
        return out;
    }
};

TEST_F(BuilderTest, MarkersAtPointsAreSquaresOnTheTerrain) {
    view.flatHeight = 7.0f;
    // The fields run red, green, blue, alpha, then position: the first point is half-transparent
    // red at (100, 50, -200).
    std::vector<enGeometryEffect::ColouredPoint> points(2);
    points[0] = {1, 0, 0, 0.5f, 100, 50, -200};
    points[1] = {0, 0, 1, 1, 0, 3, 0};
    effect->buildFromPoints(points, 20, "movement_highlight.txs", 1, 2);
    EXPECT_EQ(effect->effectKind, 226);
    ASSERT_NE(effect->mesh, nullptr);
    EXPECT_EQ(effect->mesh->vertexBuffer->vertexFormat, 11);
    EXPECT_EQ(effect->item.vertexShader, 9);
    EXPECT_EQ(effect->item.d3dMaterial.emissive.r, 1.0f);
    EXPECT_EQ(effect->item.d3dMaterial.ambient.r, 0.0f);
    const auto v = GeometryVertices(effect->mesh->vertexBuffer);
    ASSERT_EQ(v.size(), 8u);
    // Size 20 reaches 10 to each side of (100, -200). The corners run from low to high x, with the
    // higher z first in each pair, and the texture coordinates stay 0.05 inside the edges.
    const float expected[4][4] = {{90, -190, 0.05f, 0.05f}, {90, -210, 0.05f, 0.95f}, {110, -190, 0.95f, 0.05f},
                                  {110, -210, 0.95f, 0.95f}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(v[c].x, expected[c][0]);
        EXPECT_FLOAT_EQ(v[c].z, expected[c][1]);
        EXPECT_FLOAT_EQ(v[c].u, expected[c][2]);
        EXPECT_FLOAT_EQ(v[c].v, expected[c][3]);
        EXPECT_FLOAT_EQ(v[c].y, 9.0f);  // the terrain 7 + 2
        EXPECT_FLOAT_EQ(v[c].r, 1.0f);
        EXPECT_FLOAT_EQ(v[c].a, 0.5f);
        EXPECT_FLOAT_EQ(v[c].ny, 1.0f);
    }
    EXPECT_FLOAT_EQ(v[4].b, 1.0f);
    EXPECT_EQ(MeshIndices(effect->mesh->indexBuffer),
              (std::vector<uint16_t>{1, 0, 2, 1, 2, 3, 5, 4, 6, 5, 6, 7}));
    // Without the terrain flag the points' own heights count; a rebuild lets the old mesh go.
    enStaticMesh* old = effect->mesh;
    // The extra reference keeps the old mesh readable after the rebuild. The count must then fall
    // by exactly one, the effect's own reference, before the test gives up its own.
    old->AddRef();
    const uint32_t held = old->refCount;
    effect->buildFromPoints(points, 20, "territory_marker.txs", 0, 1.5f);
    EXPECT_EQ(old->refCount, held - 1);
    old->Release();
    // The point's height 50 plus the offset 1.5; the terrain height 7 plays no part.
    EXPECT_FLOAT_EQ(GeometryVertices(effect->mesh->vertexBuffer)[0].y, 51.5f);
}

TEST_F(BuilderTest, NoPointsMakeAnEmptyMesh) {
    effect->buildFromPoints({}, 20, "movement_highlight.txs", 1, 2);
    // Empty input still yields a mesh with zero counts rather than a null one, and draw has to
    // accept it.
    ASSERT_NE(effect->mesh, nullptr);
    EXPECT_EQ(effect->item.vertexCount, 0u);
    EXPECT_EQ(effect->item.primitiveCount, 0u);
    effect->draw();
}

TEST_F(BuilderTest, StripsGiveOneQuadPerSegment) {
    struct Case {
        std::vector<std::vector<gfx::Vec3>> lines;
        uint32_t quads;
    };
    const Case cases[] = {
        {{{{0, 0, 0}}}, 0},
        {{{{0, 0, 0}, {10, 0, 0}}}, 1},
        {{{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, {{5, 0, 5}}, {{0, 0, 0}, {0, 0, 1}}}, 3},
    };
    // A line of n points gives n - 1 quads, and separate lines are not joined: the last case gives
    // 2 + 0 + 1 = 3. The single point adds no quad but is still kept in firstPoints, which holds 3
    // + 1 + 2 = 6.
    for (const Case& c : cases) {
        auto* strip = new enGeometryEffect();
        enStripGeometryRecord record;
        record.polylines = c.lines;
        record.textureName = "surf.txs";
        buildStripGeometry(*strip, record);
        EXPECT_EQ(strip->item.vertexCount, 4 * c.quads);
        EXPECT_EQ(strip->item.primitiveCount, 2 * c.quads);
        EXPECT_EQ(strip->effectKind, 303);
        EXPECT_EQ(strip->item.vertexShader, 11);
        size_t points = 0;
        for (const auto& l : c.lines) points += l.size();
        EXPECT_EQ(strip->firstPoints.size(), points);
        strip->Release();
    }
}

TEST_F(BuilderTest, StripVerticesCarrySideEdgeAndTangent) {
    enStripGeometryRecord record;
    record.polylines = {{{0, 4, 0}, {10, 4, 0}, {10, 4, -10}}};
    record.innerOffset = 1;
    record.width = 2;
    record.textureName = "surf.txs";
    record.heightOffset = 1;
    record.phase = 3;
    buildStripGeometry(*effect, record);
    EXPECT_EQ(effect->mesh->vertexBuffer->vertexFormat, 12);
    const auto v = StripVertices();
    ASSERT_EQ(v.size(), 8u);
    // d = P0 - P1 = (-10, 0, 0): side (0, 0, -1); inner 1 and outer 3 along it.
    scenetest::ExpectVecNear({v[0].base.x, v[0].base.y, v[0].base.z}, {0, 5, -1});
    scenetest::ExpectVecNear({v[1].base.x, v[1].base.y, v[1].base.z}, {0, 5, -3});
    scenetest::ExpectVecNear({v[0].base.nx, v[0].base.ny, v[0].base.nz}, {0, 0, -1});
    // The end of the segment repeats the side of its start, although the second point's own side
    // is (-1, 0, 0); this is the direction stored in the normal, not the one used for placing the
    // point.
    scenetest::ExpectVecNear({v[3].base.nx, v[3].base.ny, v[3].base.nz}, {0, 0, -1});
    EXPECT_EQ(v[0].edge, 0.0f);
    EXPECT_EQ(v[1].edge, 1.0f);
    EXPECT_EQ(v[0].base.u, 1.0f);
    EXPECT_EQ(v[1].base.u, 0.0f);
    EXPECT_EQ(v[3].base.v, 1.0f);
    // The second point's side (-1, 0, 0) puts its inner point at (9, 5, 0): the tangent runs
    // between the two inner points, normalised.
    const float n = std::sqrt(82.0f);
    // The inner points are (0, 5, -1) and (9, 5, 0), so their difference is (9, 0, 1) with length
    // sqrt(82). The two ends of the segment store it with opposite signs.
    scenetest::ExpectVecNear({v[0].tx, v[0].ty, v[0].tz}, {-9 / n, 0, -1 / n});
    scenetest::ExpectVecNear({v[2].tx, v[2].ty, v[2].tz}, {9 / n, 0, 1 / n});
    // The last point has no following point: a zero side vector puts both edges on the point.
    scenetest::ExpectVecNear({v[6].base.x, v[6].base.y, v[6].base.z}, {10, 5, -10});
    scenetest::ExpectVecNear({v[7].base.x, v[7].base.y, v[7].base.z}, {10, 5, -10});
    EXPECT_EQ(v[0].base.a, 0.0f);  // the colour part is left zero
    // Material, layer and the four curves started at the phase.
    EXPECT_FLOAT_EQ(effect->item.d3dMaterial.emissive.r, 0.5f);
    EXPECT_FLOAT_EQ(effect->item.d3dMaterial.ambient.a, 0.0f);
    EXPECT_EQ(effect->worldLayer, 2);
    ASSERT_EQ(effect->interpolators.size(), 4u);
    // These values are read before any update, so the build itself must already evaluate the
    // curves at phase 3.
    EXPECT_NEAR(effect->item.shaderParameters[0], -22, 0.01f);  // between (2, -24) and (4, -20) at 3 s
    EXPECT_NEAR(effect->item.shaderParameters[1], 5 + 13.0f / 3, 0.01f);
    EXPECT_NEAR(effect->item.shaderParameters[2], 11, 0.01f);
    EXPECT_NEAR(effect->item.d3dMaterial.emissive.a, 0.15f, 0.01f);
    effect->update(8.0f);  // 11 s: the curves loop back to their start
    EXPECT_NEAR(effect->item.shaderParameters[0], -36, 0.01f);
}

TEST_F(BuilderTest, OutlinesUseBothNeighboursAndOneSidedEnds) {
    enStripGeometryRecord record;
    record.polylines = {{{0, 0, 0}, {10, 0, 0}, {10, 0, -10}}, {{3, 3, 3}}};
    record.innerOffset = 1;
    record.width = 3;
    record.textureName = "border.txs";
    record.heightOffset = 2.5f;
    buildOutlineGeometry(*effect, record);
    EXPECT_EQ(effect->effectKind, 125);
    EXPECT_EQ(effect->item.vertexShader, 9);
    EXPECT_TRUE(effect->firstPoints.empty());
    EXPECT_TRUE(effect->interpolators.empty());
    const auto v = GeometryVertices(effect->mesh->vertexBuffer);
    // Three points give two quads; the lone point in the second line adds nothing.
    ASSERT_EQ(v.size(), 8u);
    const float s = std::sqrt(0.5f);
    // First point: (P0 - P1) = (-10, 0, 0) -> side (0, 0, -1).
    scenetest::ExpectVecNear({v[0].x, v[0].y, v[0].z}, {0, 2.5f, -1});
    scenetest::ExpectVecNear({v[1].x, v[1].y, v[1].z}, {0, 2.5f, -4});
    // Middle point: (P0 - P2) = (-10, 0, 10) -> side (-s, 0, -s).
    scenetest::ExpectVecNear({v[2].x, v[2].y, v[2].z}, {10 - s, 2.5f, -s});
    scenetest::ExpectVecNear({v[3].x, v[3].y, v[3].z}, {10 - 4 * s, 2.5f, -4 * s});
    // Last point: (P1 - P2) = (0, 0, 10) -> side (-1, 0, 0).
    scenetest::ExpectVecNear({v[6].x, v[6].y, v[6].z}, {9, 2.5f, -10});
    EXPECT_FLOAT_EQ(v[0].r, 0.5f);
    EXPECT_FLOAT_EQ(v[0].a, 0.0f);
    effect->setSideColors(1, 2);
    EXPECT_FLOAT_EQ(GeometryVertices(effect->mesh->vertexBuffer)[4].g, 1.0f);  // the second quad of a pair
    EXPECT_FLOAT_EQ(GeometryVertices(effect->mesh->vertexBuffer)[0].r, 1.0f);
}

TEST_F(BuilderTest, RiversRampInAndOut) {
    struct Case {
        size_t points;
        std::vector<float> alphas;
    };
    // Alpha changes by 0.5 per vertex and is stored unclamped. The first two segments ramp in from
    // 0 to 3.5, the last two ramp out from 1 to -2.5, and those between stay at 1. Where the ramps
    // overlap on a short river the ramp in wins: with 4 points the middle segment still holds 2 to
    // 3.5, and with 3 points there is no ramp out at all.
    const Case cases[] = {
        {2, {0, 0.5f, 1, 1.5f}},
        {3, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f}},
        {4, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, -1, -1.5f, -2, -2.5f}},
        {6, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 1, 1, 1, 1, 1, 0.5f, 0, -0.5f, -1, -1.5f, -2, -2.5f}},
    };
    for (const Case& c : cases) {
        auto* river = new enGeometryEffect();
        std::vector<gfx::Vec3> a, b;
        for (size_t i = 0; i < c.points; ++i) {
            a.push_back({static_cast<float>(i) * 10, 0, 0});
            b.push_back({static_cast<float>(i) * 10, 0, -8});
        }
        ASSERT_TRUE(buildRiverGeometry(*river, a, b, "river.txs"));
        EXPECT_EQ(river->effectKind, 820);
        EXPECT_EQ(river->item.material, 16);
        EXPECT_EQ(river->firstPoints.size(), c.points);
        EXPECT_EQ(river->secondPoints.size(), c.points);
        const auto v = GeometryVertices(river->mesh->vertexBuffer);
        ASSERT_EQ(v.size(), c.alphas.size());
        for (size_t i = 0; i < v.size(); ++i) EXPECT_FLOAT_EQ(v[i].a, c.alphas[i]) << c.points << " " << i;
        // One terrain cell per segment: corners A_k, B_k, A_k+1, B_k+1.
        EXPECT_FLOAT_EQ(v[1].z, -8);
        EXPECT_FLOAT_EQ(v[2].x, 10);
        EXPECT_FLOAT_EQ(v[3].u, 1);
        EXPECT_FLOAT_EQ(v[3].v, 1);
        const auto idx = MeshIndices(river->mesh->indexBuffer);
        // Both triangles share the diagonal from A_k to B_k+1, vertices 0 and 3.
        EXPECT_EQ((std::vector<uint16_t>(idx.begin(), idx.begin() + 6)), (std::vector<uint16_t>{0, 2, 3, 0, 3, 1}));
        river->Release();
    }
}

TEST_F(BuilderTest, RiversWithUnequalOrShortBanksAreRefused) {
    EXPECT_FALSE(buildRiverGeometry(*effect, {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}}, "river.txs"));
    EXPECT_FALSE(buildRiverGeometry(*effect, {{0, 0, 0}}, {{0, 0, 0}}, "river.txs"));
    EXPECT_FALSE(buildRiverGeometry(*effect, {}, {}, "river.txs"));
    // One effect serves all three calls, so a null mesh shows that each refusal came before
    // anything was built.
    EXPECT_EQ(effect->mesh, nullptr);
    EXPECT_EQ(log.Count("buildRiverGeometry"), 3);
}

TEST_F(BuilderTest, RingsHaveFloorOfCircumferenceOverLengthSegments) {
    struct Case {
        float r, w, l;
        uint32_t segments;
    };
    // With radius 10 the circumference is about 62.83: length 10 gives 6 segments, 62.831 just
    // fits once and 63 not at all. Zero and negative lengths give none. The last case is capped at
    // 16384 segments, whose 65536 vertices are the most that 16-bit indices can address.
    const Case cases[] = {{10, 2, 10, 6}, {10, 2, 62.831f, 1}, {10, 2, 63, 0}, {10, 2, 0, 0}, {10, 2, -5, 0},
                          {50, 5, 1, 314}, {1e9f, 1, 1e-3f, 16384}};
    for (const Case& c : cases) {
        auto* ring = new enGeometryEffect();
        buildRingGeometry(*ring, c.r, c.w, c.l, "", {1, 0.5f, 0, 0.75f});
        ASSERT_NE(ring->mesh, nullptr);
        EXPECT_EQ(ring->item.vertexCount, 4 * c.segments) << c.r << " " << c.l;
        EXPECT_EQ(ring->item.primitiveCount, 2 * c.segments);
        EXPECT_EQ(ring->item.vertexShader, 9);
        ring->Release();
    }
    buildRingGeometry(*effect, 10, 2, 10, "", {1, 0.5f, 0, 0.75f});
    const auto v = GeometryVertices(effect->mesh->vertexBuffer);
    scenetest::ExpectVecNear({v[0].x, v[0].y, v[0].z}, {10, 0, 0});
    scenetest::ExpectVecNear({v[1].x, v[1].y, v[1].z}, {12, 0, 0});
    const float a = 6.2831855f / 6;
    // The quad goes around its outline: inner start, outer start, outer end, inner end. This
    // differs from the strips, where vertex 2 is the inner one. Six segments make 60 degrees each,
    // so vertex 2 is near (6, 0, 10.39).
    scenetest::ExpectVecNear({v[2].x, v[2].y, v[2].z}, {12 * std::cos(a), 0, 12 * std::sin(a)});
    scenetest::ExpectVecNear({v[3].x, v[3].y, v[3].z}, {10 * std::cos(a), 0, 10 * std::sin(a)});
    EXPECT_FLOAT_EQ(v[2].u, 1);
    EXPECT_FLOAT_EQ(v[2].v, 1);
    EXPECT_FLOAT_EQ(v[0].a, 0.75f);
    EXPECT_FLOAT_EQ(v[0].g, 0.5f);
    const auto idx = MeshIndices(effect->mesh->indexBuffer);
    // The second quad repeats the pattern 0, 2, 1, 0, 3, 2 shifted by 4, since neighbouring quads
    // do not share vertices.
    EXPECT_EQ((std::vector<uint16_t>(idx.begin() + 6, idx.begin() + 12)),
              (std::vector<uint16_t>{4, 6, 5, 4, 7, 6}));
}

}  // namespace
