// Sprite and texture effects: camera-facing modes, quads by centering, targeted sprites, the fire
// arrow switch, projected grids, texture rotation and the render modifier.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/effects/bounding_box.h"
#include "scene/effects/sprites/sprite_oriented_effect.h"
#include "scene/effects/sprites/sprite_projected_effect.h"
#include "scene/effects/sprites/sprite_render_modifier.h"
#include "scene/effects/sprites/sprite_texture_animator.h"
#include "scene/tests/effects/geometry_test_support.h"

namespace {

using namespace geometrytest;
using scenetest::ExpectMatrixNear;
using scenetest::ExpectVecNear;

class SpriteTest : public GeometryTest {
protected:
    // The two optional vectors choose the orientation mode: neither gives mode 0, an axis alone
    // mode 1, an axis with a bind axis mode 2. The caller owns the sprite and must release it.
    enOrientedSpriteEffect* Sprite(float x, float y, int32_t centering, const gfx::Vec3* axis = nullptr,
                                   const gfx::Vec3* bind = nullptr, int32_t local = 0) {
        auto* sprite = new enOrientedSpriteEffect();
        gfx::Material colours;
        // The channels differ from one another so that a mixed-up copy into the item's material
        // would show.
        colours.emissive = {0.25f, 0.5f, 0.75f, 1};
        EXPECT_EQ(sprite->init("", x, y, colours, axis, bind, centering, nullptr, false, 0, local), 0);
        return sprite;
    }
    std::vector<gfx::Vec3> QuadCorners(enOrientedSpriteEffect* sprite) {
        std::vector<gfx::Vec3> out;
        // A vertex is five floats, x, y, z, u, v, so corner i starts at float i * 5. The data is
        // read in place and is valid while the sprite lives.
        const float* f = reinterpret_cast<const float*>(sprite->vertexBuffer->data.get());
        for (int i = 0; i < 4; ++i) out.push_back({f[i * 5], f[i * 5 + 1], f[i * 5 + 2]});
        return out;
    }
};

TEST_F(SpriteTest, InitBuildsAStripQuadWithTheColour) {
    enOrientedSpriteEffect* sprite = Sprite(8, 4, 0);
    EXPECT_EQ(sprite->typeCode, kClassOrientedSprite);
    EXPECT_EQ(sprite->item.primitiveType, gfx::kPtTriangleStrip);
    EXPECT_EQ(sprite->item.primitiveCount, 2u);
    EXPECT_EQ(sprite->item.vertexCount, 4u);
    EXPECT_EQ(sprite->item.vertexShader, 7);
    EXPECT_EQ(sprite->item.material, 13);
    EXPECT_FLOAT_EQ(sprite->item.d3dMaterial.emissive.g, 0.5f);
    // The corners are stored going round the quad, but a strip needs them in zigzag order, hence 3
    // before 2. The two triangles are 0, 1, 3 and 1, 3, 2.
    EXPECT_EQ(MeshIndices(sprite->indexBuffer), (std::vector<uint16_t>{0, 1, 3, 2}));
    EXPECT_EQ(sprite->orientationMode, 0);
    // The box follows the quad: half of 8 and half of 4 to either side, and flat in z.
    ExpectVecNear(sprite->localBox->minimum, {-4, -2, 0});
    ExpectVecNear(sprite->localBox->maximum, {4, 2, 0});
    sprite->Release();
}

TEST_F(SpriteTest, QuadsByCentering) {
    // The first and third corners are opposite ones, so together they fix the whole quad.
    // Centering 1 puts the origin at the top left corner, 3 at the middle of the top edge, 4 at
    // the middle of the bottom edge and 5 at the top right corner: with a width of 6, x then runs
    // from -6 to 0.
    struct Case {
        int32_t centering;
        gfx::Vec3 first, third;
    };
    // W = 6, H = 4.
    const Case cases[] = {
        {0, {-3, 2, 0}, {3, -2, 0}}, {1, {0, 0, 0}, {6, -4, 0}}, {3, {-3, 0, 0}, {3, -4, 0}},
        {4, {-3, 4, 0}, {3, 0, 0}},  {5, {-6, 0, 0}, {0, -4, 0}},
        {2, {-3, 2, 0}, {3, -2, 0}},  // unknown centerings are centred
        {9, {-3, 2, 0}, {3, -2, 0}}, {-1, {-3, 2, 0}, {3, -2, 0}},
    };
    for (const Case& c : cases) {
        enOrientedSpriteEffect* sprite = Sprite(6, 4, c.centering);
        const auto v = QuadCorners(sprite);
        ExpectVecNear(v[0], c.first);
        ExpectVecNear(v[2], c.third);
        const float* f = reinterpret_cast<const float*>(sprite->vertexBuffer->data.get());
        EXPECT_FLOAT_EQ(f[1 * 5 + 3], 1.0f);  // u of the second corner
        EXPECT_FLOAT_EQ(f[3 * 5 + 4], 1.0f);  // v of the fourth
        sprite->Release();
    }
}

TEST_F(SpriteTest, ModeZeroFacesTheCameraWhateverTheOwner) {
    camera.view = gfx::MatrixLookAtLH({10, 20, -30}, {0, 0, 0}, {0, 1, 0});
    auto* owner = new scenetest::TestEffect();
    // The owner is turned by 0.7 as well as moved. The turn must not show in the sprite's axes,
    // but it does move the sprite, whose local place is (1, 0, 0).
    owner->setLocalMatrix(gfx::MatrixMultiply(gfx::MatrixRotationY(0.7f), gfx::MatrixTranslation(5, 1, 2)));
    enOrientedSpriteEffect* sprite = Sprite(2, 2, 0);
    sprite->setOwnerLink(owner);
    sprite->setLocalPosition(1, 0, 0);
    const gfx::Matrix world = sprite->getWorldMatrix();
    // Vectors are rows here, so the world matrix comes first. If the sprite's rotation undoes that
    // of the view, the product leaves the x and y axes as they are.
    const gfx::Matrix inView = gfx::MatrixMultiply(world, camera.view);
    // The quad's axes are the view's axes.
    ExpectVecNear(gfx::Vec3TransformNormal({1, 0, 0}, inView), {1, 0, 0});
    ExpectVecNear(gfx::Vec3TransformNormal({0, 1, 0}, inView), {0, 1, 0});
    // Its place is the node's.
    ExpectVecNear({world.m[3][0], world.m[3][1], world.m[3][2]},
                  gfx::Vec3TransformCoord({1, 0, 0}, owner->getWorldMatrix()));
    // With the camera ignored the axes are those of the world. The owner's turn of 0.7 is left out
    // here too.
    sprite->ignoreCamera = 1;
    ExpectVecNear(gfx::Vec3TransformNormal({1, 0, 0}, sprite->getWorldMatrix()), {1, 0, 0});
    sprite->Release();
    owner->Release();
}

TEST_F(SpriteTest, ModeOneTurnsAboutItsAxisTowardsTheCamera) {
    struct Case {
        gfx::Vec3 eye;
        gfx::Vec3 side, front;
    };
    // Row 2 of the world matrix points from the eye to the sprite with the part along the axis
    // removed, and row 0 is the axis crossed with it. From (10, 0, 0) the front is (-1, 0, 0) and
    // the side (0, 0, 1). The eye at height 50 gives the same result as the one at height 0, since
    // height lies along the axis.
    const Case cases[] = {{{0, 0, -10}, {1, 0, 0}, {0, 0, 1}}, {{10, 0, 0}, {0, 0, 1}, {-1, 0, 0}},
                          {{0, 50, -10}, {1, 0, 0}, {0, 0, 1}}};
    const gfx::Vec3 axis{0, 1, 0};
    for (const Case& c : cases) {
        camera.view = gfx::MatrixLookAtLH(c.eye, {0, 0, 0}, {0, 1, 0});
        enOrientedSpriteEffect* sprite = Sprite(2, 2, 0, &axis);
        EXPECT_EQ(sprite->orientationMode, 1);
        const gfx::Matrix w = sprite->getWorldMatrix();
        ExpectVecNear({w.m[0][0], w.m[0][1], w.m[0][2]}, c.side);
        ExpectVecNear({w.m[1][0], w.m[1][1], w.m[1][2]}, axis);
        ExpectVecNear({w.m[2][0], w.m[2][1], w.m[2][2]}, c.front);
        sprite->Release();
    }
}

TEST_F(SpriteTest, ModeTwoFollowsTheOwnersFlatHeading) {
    // The heading's turn takes +z to +x, so the axis (0, 0, 1) ends up as (1, 0, 0) in row 1. The
    // bind axis is vertical, so the same turn leaves it unchanged in row 2.
    const gfx::Vec3 axis{0, 0, 1}, bind{0, 1, 0};
    auto* owner = new scenetest::TestEffect();
    // Heading along +x, pitched: the flattened forward is still +x.
    owner->setLocalOrientation(gfx::Vec3Normalize({1, 0.5f, 0}), {0, 1, 0});
    enOrientedSpriteEffect* sprite = Sprite(2, 2, 0, &axis, &bind);
    EXPECT_EQ(sprite->orientationMode, 2);
    sprite->setOwnerLink(owner);
    const gfx::Matrix w = sprite->getWorldMatrix();
    ExpectVecNear({w.m[1][0], w.m[1][1], w.m[1][2]}, {1, 0, 0});  // the axis turned by the heading
    ExpectVecNear({w.m[2][0], w.m[2][1], w.m[2][2]}, {0, 1, 0});  // the bind axis
    sprite->Release();
    owner->Release();
}

TEST_F(SpriteTest, ATargetedSpriteReachesItsTarget) {
    auto* target = new scenetest::TestEffect();
    // The box starts at the target's foot, so its bottom centre is the target's position, (0, 0,
    // 40).
    target->localBox->setBox({-1, 0, -1}, {1, 2, 1});
    target->setLocalPosition(0, 0, 40);
    auto* sprite = new enOrientedSpriteEffect();
    gfx::Material colours;
    // Point code 10: the bottom centre of the target's box.
    EXPECT_EQ(sprite->init("", 3, 99, colours, nullptr, nullptr, 4, target, true, 10, 0), 0);
    // The distance from the sprite at the origin to that point replaces the 99 passed as height,
    // and its direction becomes the axis. Centering 4 keeps the bottom edge at the origin, so the
    // quad spans the full 40 with half of the width 3 to either side.
    EXPECT_FLOAT_EQ(sprite->ySize, 40.0f);
    EXPECT_EQ(sprite->orientationMode, 1);
    EXPECT_TRUE(sprite->hasOrientationTarget());
    ExpectVecNear(sprite->orientationAxis, {0, 0, 1});
    ExpectVecNear(QuadCorners(sprite)[0], {-1.5f, 40, 0});
    sprite->Release();
    target->Release();
}

TEST_F(SpriteTest, FireArrowsFollowTheirSwitch) {
    struct Case {
        int32_t kind;
        int setting;
        size_t listed;
    };
    // Kind 106 is listed only while the setting is on; kind 105 is listed with the setting off, so
    // the switch does not reach it.
    const Case cases[] = {{106, 0, 0}, {106, 1, 1}, {105, 0, 1}};
    for (const Case& c : cases) {
        SetSetting("Graphix", "DrawFireArrows", c.setting);
        enOrientedSpriteEffect* sprite = Sprite(2, 2, 0);
        sprite->effectKind = c.kind;
        sprite->draw();
        EXPECT_EQ(ListedAll(), c.listed) << c.kind << " " << c.setting;
        // The lists keep what was drawn until they are cleared; without this the next row would
        // count this sprite as well.
        renderer->clearDrawLists();
        sprite->Release();
    }
}

TEST_F(SpriteTest, ProjectedGridsHaveACellPerEightUnits) {
    struct Case {
        float w, h;
        int32_t n, m;
    };
    // A side is divided by 8 and rounded down, then held between 1 and 255: 20 / 8 = 2.5 gives 2,
    // and 4 or -5 gives 1. At 255 by 255 there are 256 * 256 = 65536 vertices, as many as a 16-bit
    // index can tell apart, so a higher limit would overflow the indices.
    const Case cases[] = {{20, 12, 2, 1}, {4, 4, 1, 1}, {64, 8, 8, 1}, {-5, 0, 1, 1}, {1e9f, 1e9f, 255, 255}};
    for (const Case& c : cases) {
        auto* sprite = new enProjectedSpriteEffect();
        gfx::Material colours;
        colours.emissive = {1, 0, 0, 1};
        ASSERT_EQ(sprite->init("", c.w, c.h, colours), 0);
        EXPECT_EQ(sprite->cellsAcross, c.n) << c.w;
        EXPECT_EQ(sprite->cellsDown, c.m) << c.h;
        EXPECT_EQ(sprite->item.vertexCount, static_cast<uint32_t>((c.n + 1) * (c.m + 1)));
        EXPECT_EQ(sprite->item.primitiveCount, static_cast<uint32_t>(c.n * c.m * 2));
        EXPECT_EQ(sprite->item.material, 55);
        EXPECT_EQ(sprite->item.vertexShader, 34);
        EXPECT_EQ(sprite->drape, 1);
        sprite->Release();
    }
    auto* sprite = new enProjectedSpriteEffect();
    ASSERT_EQ(sprite->init("", 20, 12, {}), 0);
    // Five floats a vertex, so the second vertex starts at f[5]. Two cells across 20 units are 10
    // apart, which puts it at x = 0 and u = 0.5.
    const float* f = reinterpret_cast<const float*>(sprite->vertexBuffer->data.get());
    ExpectVecNear({f[0], f[1], f[2]}, {-10, 0, -6});
    ExpectVecNear({f[5], f[6], f[7]}, {0, 0, -6});
    EXPECT_FLOAT_EQ(f[8], 0.5f);  // u of the second vertex
    // Two rows of three vertices, 0 to 2 and 3 to 5. The left cell gives the triangles 1, 0, 3 and
    // 1, 3, 4, the right cell the same pattern one vertex further on.
    EXPECT_EQ(MeshIndices(sprite->indexBuffer), (std::vector<uint16_t>{1, 0, 3, 1, 3, 4, 2, 1, 4, 2, 4, 5}));
    // The grid stays axis-aligned and unscaled.
    sprite->setLocalMatrix(gfx::MatrixMultiply(gfx::MatrixRotationY(1.0f), gfx::MatrixTranslation(3, 4, 5)));
    sprite->setScale(2, 2, 2);
    ExpectMatrixNear(sprite->getWorldMatrix(), gfx::MatrixTranslation(3, 4, 5));
    sprite->draw();
    EXPECT_EQ(ListedAll(), 1u);
    sprite->Release();
}

TEST_F(SpriteTest, TextureRotationStaysWithinATurnAndTurnsAboutItsCentre) {
    auto* owner = new scenetest::TestEffect();
    // The animator hangs on the owner as a child and the test holds no reference to it, so it goes
    // with the owner's release at the end.
    enTextureAnimatorEffect* animator = addTextureRotation(owner, 1.0f, 0.5f, 0.25f);
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->effectKind, 1383);
    EXPECT_EQ(animator->getTransformOwner(), owner);
    ASSERT_EQ(owner->children.size(), 1u);
    // A long run of small steps: the angle has to be brought back into one turn, 6.2831855
    // radians, again and again instead of growing with the time.
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(animator->update(0.25f), 0u);
        ASSERT_LE(animator->angle, 6.2831855f);
        ASSERT_GE(animator->angle, -6.2831855f);
    }
    EXPECT_FLOAT_EQ(animator->age, 0.0f);  // it does not age
    // The item keeps its texture matrix transposed. Transposing it back gives the row-vector form
    // that Vec3TransformCoord expects.
    const gfx::Matrix m = gfx::MatrixTranspose(owner->item.textureMatrix);
    ExpectVecNear(gfx::Vec3TransformCoord({0.5f, 0.25f, 0}, m), {0.5f, 0.25f, 0});
    const float a = animator->angle;
    // A point one unit to the right of the centre lands at the cosine and sine of the angle, which
    // shows both the sense of the turn and that the centre is its fixed point.
    ExpectVecNear(gfx::Vec3TransformCoord({1.5f, 0.25f, 0}, m), {0.5f + std::cos(a), 0.25f + std::sin(a), 0});
    animator->setRotation(-3.0f, 0, 0);
    // One huge step backwards: taking off a single turn would not bring the angle into range, so
    // it must be reduced by as many turns as needed.
    animator->update(1e7f);
    EXPECT_GE(animator->angle, -6.2831855f);
    EXPECT_EQ(addTextureRotation(nullptr, 1, 0, 0), nullptr);
    owner->Release();
}

TEST_F(SpriteTest, TheRenderModifierStoresStatesAndDrawsNothing) {
    enRenderModifierEffect* modifier = MakeWireframeModifier();
    EXPECT_EQ(modifier->effectKind, 1);
    EXPECT_EQ(modifier->renderCount, 1);
    EXPECT_EQ(modifier->renderTypes[0], 8u);
    EXPECT_EQ(modifier->renderValues[0], 2u);
    EXPECT_EQ(modifier->stageStateCounts[0], 1);
    EXPECT_EQ(modifier->stageValues[0][0], 5u);
    // A state stored for stage 0 does not raise stageCount; the states of a stage are counted
    // apart from it.
    EXPECT_EQ(modifier->stageCount, 0);
    scenetest::TestEffect* child = scenetest::AddChild(*modifier);
    EXPECT_EQ(modifier->draw(), 0);
    EXPECT_EQ(ListedAll(), 0u);
    EXPECT_EQ(child->draws, 0);  // not drawn through it
    modifier->update(0.1f);
    // One render state is already stored, so the loop starts at 1 and fills the array exactly. The
    // next add must answer false and not write past the end. Stage numbers 8 and -1 are refused in
    // the same way.
    for (int i = 1; i < enRenderModifierEffect::kMaxStates; ++i) EXPECT_TRUE(modifier->addRenderState(7, 1));
    EXPECT_FALSE(modifier->addRenderState(7, 1));
    EXPECT_FALSE(modifier->addStageState(8, 1, 1));
    EXPECT_FALSE(modifier->addStageState(-1, 1, 1));
    modifier->Release();
}

}  // namespace
