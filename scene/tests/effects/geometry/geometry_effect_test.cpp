// The geometry effect: its mesh and render item, the border switch, hidden effects, texture
// scrolling, the wrapped drawing near patch borders and the side colours of borders.
#include <gtest/gtest.h>

#include "scene/effects/bounding_box.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/tests/effects/geometry_test_support.h"

namespace {

using namespace geometrytest;
using scenetest::RefProbe;

class GeometryEffectTest : public GeometryTest {};

TEST_F(GeometryEffectTest, TheMeshFillsTheRenderItemAndTheBox) {
    auto* effect = new enGeometryEffect();
    EXPECT_EQ(effect->typeCode, kClassGeometry);
    EXPECT_EQ(effect->textureSkinIndex, 1);
    enStaticMesh* mesh = QuadMesh(3);
    mesh->vertexShader = 9;
    mesh->material = 16;
    // The probe tells how many references others hold, so the change around setGeometry and
    // Release shows what the effect itself takes and gives back.
    RefProbe probe(mesh);
    const uint32_t before = probe.others();  // the creator's and the resource cache's
    effect->setGeometry(mesh);
    EXPECT_EQ(probe.others(), before + 1);
    EXPECT_EQ(effect->item.vertexBuffer, mesh->vertexBuffer);
    EXPECT_EQ(effect->item.indexBuffer, mesh->indexBuffer);
    EXPECT_EQ(effect->item.vertexShader, 9);
    EXPECT_EQ(effect->item.material, 16);
    EXPECT_EQ(effect->item.primitiveType, gfx::kPtTriangleList);
    EXPECT_EQ(effect->item.vertexCount, 12u);
    EXPECT_EQ(effect->item.primitiveCount, 6u);
    scenetest::ExpectVecNear(effect->localBox->minimum, {0, 0, 0});
    // Three quads of 10 side by side reach x = 30, and each lies one unit higher than the one
    // before, so the top is at 2.
    scenetest::ExpectVecNear(effect->localBox->maximum, {30, 2, 10});
    EXPECT_EQ(effect->localBox->getTransformOwner(), effect);
    effect->Release();
    EXPECT_EQ(probe.others(), before);
    mesh->Release();
}

TEST_F(GeometryEffectTest, ASecondMeshReleasesTheFirst) {
    auto* effect = new enGeometryEffect();
    enStaticMesh* first = QuadMesh(1);
    enStaticMesh* second = QuadMesh(2);
    RefProbe a(first), b(second);
    // Both meshes are made in the same way, so the count of the first serves as the starting value
    // for the second too.
    const uint32_t before = a.others();
    effect->setGeometry(first);
    effect->setGeometry(second);
    EXPECT_EQ(a.others(), before);  // the effect let the first go
    EXPECT_EQ(b.others(), before + 1);
    EXPECT_EQ(effect->item.vertexCount, 8u);
    first->Release();
    second->Release();
    effect->Release();
}

TEST_F(GeometryEffectTest, WithoutAMeshNothingIsDrawn) {
    auto* effect = new enGeometryEffect();
    EXPECT_EQ(effect->draw(), 0);
    EXPECT_EQ(ListedAll(), 0u);
    effect->Release();
}

TEST_F(GeometryEffectTest, TheBorderSwitchHidesOutlinesAndSurfOnly) {
    struct Case {
        int32_t kind;
        int drawBorders;
        size_t listed;
    };
    // Kinds 125 and 303 obey the switch; 226 and 820 are listed even when it is off.
    const Case cases[] = {{125, 0, 0}, {303, 0, 0}, {226, 0, 1}, {125, 1, 1}, {303, 1, 1}, {820, 0, 1}};
    for (const Case& c : cases) {
        SetSetting("misc", "DrawBorders", c.drawBorders);
        auto* effect = new enGeometryEffect();
        enStaticMesh* mesh = QuadMesh(1);
        effect->setGeometry(mesh);
        // The effect holds its own reference since setGeometry, so the creator's can go at once.
        mesh->Release();
        effect->effectKind = c.kind;
        scenetest::AddChild(*effect, 7);
        auto* child = static_cast<scenetest::TestEffect*>(effect->children[0]);
        effect->draw();
        EXPECT_EQ(ListedAll(), c.listed) << c.kind << " " << c.drawBorders;
        // The switch skips the whole branch: children are not drawn either. An effect hidden by
        // its visibility still draws them, as the next test shows.
        EXPECT_EQ(child->draws, static_cast<int>(c.listed)) << c.kind;
        renderer->clearDrawLists();
        effect->Release();
    }
}

TEST_F(GeometryEffectTest, AHiddenEffectStillDrawsItsChildren) {
    auto* effect = new enGeometryEffect();
    enStaticMesh* mesh = QuadMesh(2);
    effect->setGeometry(mesh);
    mesh->Release();
    scenetest::TestEffect* child = scenetest::AddChild(*effect, 3);
    effect->visibility = 2;  // bit 0 clear
    effect->draw();
    // Hiding empties the item by its primitive count and leaves the mesh attached, so the later
    // visible draw can restore the 4 primitives of two quads.
    EXPECT_EQ(effect->item.primitiveCount, 0u);
    EXPECT_EQ(ListedAll(), 0u);
    EXPECT_EQ(child->draws, 1);
    effect->visibility = 3;
    effect->draw();
    EXPECT_EQ(effect->item.primitiveCount, 4u);
    EXPECT_EQ(ListedAll(), 1u);
    EXPECT_EQ(child->draws, 2);
    effect->Release();
}

TEST_F(GeometryEffectTest, TexturesScrollByVertexKindAndRenderMode) {
    struct Case {
        int32_t vertexKind;
        int32_t renderMode;
        float u;
        float v;
    };
    // Two frames of 0.1 s each.
    const Case cases[] = {{21, 0, 0, 0.014f}, {25, 0, 0, 0.014f}, {9, 5, -0.001f, 0}, {21, 5, -0.001f, 0.014f},
                          {9, 0, 0, 0}};
    for (const Case& c : cases) {
        auto* effect = new enGeometryEffect();
        enStaticMesh* mesh = QuadMesh(1);
        mesh->vertexShader = c.vertexKind;
        effect->setGeometry(mesh);
        mesh->Release();
        effect->renderMode = c.renderMode;
        // Drawing moves the texture, with no update in between; the offsets add up from one draw
        // to the next.
        effect->draw();
        effect->draw();
        EXPECT_NEAR(effect->item.textureOffsets[0], c.u, 1e-6f) << c.vertexKind << " " << c.renderMode;
        EXPECT_NEAR(effect->item.textureOffsets[4], c.v, 1e-6f) << c.vertexKind << " " << c.renderMode;
        // The v offset has to appear in the texture transform as well as in the offsets.
        EXPECT_NEAR(effect->item.textureTransform[3], c.v, 1e-6f);
        renderer->clearDrawLists();
        effect->Release();
    }
}

TEST_F(GeometryEffectTest, TheSurfProgramReadsTheShaderParameters) {
    auto* effect = new enGeometryEffect();
    enStaticMesh* mesh = QuadMesh(1);
    mesh->vertexShader = enGeometryEffect::kVertexKindSurf;
    effect->setGeometry(mesh);
    mesh->Release();
    // The parameters are set after the mesh and before the draw, which passes them on as entries 6
    // and 7 of the item's extra data.
    effect->item.shaderParameters[0] = -20;
    effect->item.shaderParameters[1] = 7;
    effect->draw();
    ASSERT_NE(effect->item.extra, nullptr);
    EXPECT_EQ(effect->item.extraCount, 10u);
    EXPECT_EQ(effect->item.extra[6], -20);
    EXPECT_EQ(effect->item.extra[7], 7);
    effect->Release();
}

// Render mode 1 near the borders of its patch cell: a map of 4 x 4 patches over 8 x 8 hexes.
class WrappedGeometryTest : public GeometryEffectTest {
protected:
    void SetUp() override {
        MakeMap(map, 8, 8, 4, 0.0f, terraintest::FieldBlob(2, 2, {0, 0, 0, 0}));
        // The terrain must be set before the cell size is asked for, as the size comes from the
        // map. Without it the positions in the tests would mean nothing, so a failure stops the
        // test here.
        SetGeometryTerrain(&map);
        ASSERT_TRUE(GeometryPatchCell(&cellW, &cellD));
    }
    enMap map;
    float cellW = 0, cellD = 0;
};

TEST_F(WrappedGeometryTest, ReachAcrossBothBordersDrawsFourTimes) {
    struct Case {
        float dx, dz;  // offset of the position from the cell corner (x from its left, -z from its top)
        size_t items;
        std::vector<int32_t> areas;  // column, row pairs of the extra items
    };
    // The quad mesh reaches 10 * sqrt(2) ~ 14.1 units from the node.
    const Case cases[] = {
        {10, 10, 4, {0, 1, 1, 0, 0, 0}},
        {10, 40, 2, {0, 1}},
        {40, 10, 2, {1, 0}},
        {40, 40, 1, {}},
    };
    for (const Case& c : cases) {
        auto* effect = new enGeometryEffect();
        enStaticMesh* mesh = QuadMesh(1);
        effect->setGeometry(mesh);
        mesh->Release();
        effect->renderMode = 1;
        const float reach = effect->localBox->getMaxCornerDistance();
        // Cell (1, 1): x from W to 2W, -z from D to 2D.
        effect->setLocalPosition(cellW + c.dx - reach, 0, -(cellD + c.dz - reach));
        effect->draw();
        EXPECT_EQ(ListedAll(), c.items) << c.dx << "," << c.dz;
        EXPECT_EQ(effect->item.patchColumn, 1);
        EXPECT_EQ(effect->item.patchRow, 1);
        // Takes the areas two at a time; an empty list skips the loop.
        for (size_t i = 0; i + 1 < c.areas.size(); i += 2) {
            EXPECT_EQ(effect->extraItems[i / 2].patchColumn, c.areas[i]);
            EXPECT_EQ(effect->extraItems[i / 2].patchRow, c.areas[i + 1]);
        }
        renderer->clearDrawLists();
        effect->Release();
    }
}

TEST_F(GeometryEffectTest, SideColoursAlternateByQuadPair) {
    struct Case {
        int32_t a, b;
        float first[4], second[4];
    };
    // Side 1 is red and side 2 green in this view. Side 0 is grey when it comes first but borrows
    // the first colour when it comes second, and a side of -1 gives all zeros.
    const Case cases[] = {
        {1, 2, {1, 0, 0, 0}, {0, 1, 0, 0}},
        {2, 1, {0, 1, 0, 0}, {1, 0, 0, 0}},
        {1, 0, {1, 0, 0, 0}, {1, 0, 0, 0}},  // no second side: the first's colour
        {0, 2, {0.4f, 0.4f, 0.4f, 0}, {0, 1, 0, 0}},
        {-1, 1, {0, 0, 0, 0}, {1, 0, 0, 0}},  // a side the view cannot tell
    };
    for (const Case& c : cases) {
        auto* effect = new enGeometryEffect();
        // Four quads let the pattern repeat: quads 0 and 2 take the first colour, 1 and 3 the
        // second.
        enStaticMesh* mesh = QuadMesh(4);
        effect->setGeometry(mesh);
        mesh->Release();
        effect->setSideColors(c.a, c.b);
        // Colours are written into the vertices of the mesh itself, so they are read back from its
        // buffer; each case therefore makes a mesh of its own.
        const auto v = GeometryVertices(effect->mesh->vertexBuffer);
        ASSERT_EQ(v.size(), 16u);
        for (size_t i = 0; i < v.size(); ++i) {
            const float* want = (i / 4) % 2 == 0 ? c.first : c.second;
            EXPECT_FLOAT_EQ(v[i].r, want[0]) << i;
            EXPECT_FLOAT_EQ(v[i].g, want[1]) << i;
            EXPECT_FLOAT_EQ(v[i].b, want[2]) << i;
            EXPECT_FLOAT_EQ(v[i].a, want[3]) << i;
        }
        effect->Release();
    }
}

TEST_F(GeometryEffectTest, UpdateFinishesWithTheNode) {
    auto* effect = new enGeometryEffect();
    EXPECT_EQ(effect->update(0.1f), 0u);
    // One step of 0.1 is short of 0.15, so the finish on the next update shows that the time
    // before the life time was set counts too: 0.1 + 0.1 is past it.
    effect->lifeTime = 0.15f;
    EXPECT_EQ(effect->update(0.1f), enTransform::kFinished);
    effect->Release();
}

}  // namespace
