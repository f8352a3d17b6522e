// The animated geometry: frames picked by the node's play state, blended, held at the end of a
// last pass or looped.
#include <gtest/gtest.h>

#include "core/mesh/frame_animated_mesh.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/geometry/geometry_animated_effect.h"
#include "scene/tests/effects/geometry_test_support.h"

namespace {

using namespace geometrytest;

constexpr float kKey = 0.041666f;

class AnimatedGeometryTest : public GeometryTest {
protected:
    // A mesh whose animation 0 has three frames of 1, 2 and 3 quads.
    enFrameAnimatedMesh* ThreeFrames() {
        auto* mesh = new enFrameAnimatedMesh(resources());
        for (int f = 1; f <= 3; ++f) mesh->animations[0].frames.push_back(QuadMesh(f));
        // Frame 0 and the animated mesh share this index buffer, hence the extra reference. The
        // references that QuadMesh gives are not released here; they stay with the frames list.
        mesh->indexBuffer = mesh->animations[0].frames[0]->indexBuffer;
        mesh->indexBuffer->AddRef();
        return mesh;
    }
    enVertexBuffer* Frame(enFrameAnimatedMesh* mesh, int f) { return mesh->animations[0].frames[f]->vertexBuffer; }
};

TEST_F(AnimatedGeometryTest, TheFirstFrameGivesBoxAndItem) {
    enFrameAnimatedMesh* mesh = ThreeFrames();
    auto* effect = new enAnimatedGeometryEffect();
    EXPECT_EQ(effect->typeCode, kClassAnimatedGeometry);
    effect->setMeshAndBounds(mesh);
    EXPECT_EQ(effect->currentAnimation, 0);
    EXPECT_EQ(effect->repeatCount, 0xFFFF);
    EXPECT_EQ(effect->item.vertexBuffer, Frame(mesh, 0));
    EXPECT_EQ(effect->item.secondVertexBuffer, Frame(mesh, 1));
    EXPECT_EQ(effect->item.vertexShader, 8);
    // The quad counts tell the frames apart: 2 primitives are the single quad of frame 0, and the
    // box below ends at 10 in x, where frame 1 would reach 20.
    EXPECT_EQ(effect->item.primitiveCount, 2u);
    scenetest::ExpectVecNear(effect->localBox->maximum, {10, 0, 10});
    effect->Release();
    mesh->Release();
}

TEST_F(AnimatedGeometryTest, FramesAdvanceLoopAndHold) {
    struct Case {
        int32_t repeats;
        float steps;       // frame steps of kKey taken in one update
        int first, second;
        float blend;
        int32_t repeatsAfter;
    };
    const Case cases[] = {
        {0xFFFF, 1.5f, 1, 2, 0.5f, 0xFFFF},
        {0xFFFF, 2.25f, 2, 0, 0.25f, 0xFFFF},   // the last frame blends into the first
        {0xFFFF, 3.5f, 0, 1, 0.5f, 0xFFFE},     // one loop done
        {1, 2.5f, 2, 2, 0.0f, 0xFFFFFF},       // the last pass holds the last frame (then the queue idles)
    };
    for (const Case& c : cases) {
        enFrameAnimatedMesh* mesh = ThreeFrames();
        auto* effect = new enAnimatedGeometryEffect();
        effect->setMeshAndBounds(mesh);
        effect->repeatCount = c.repeats;
        // Playing time comes from the world frame step set here, not from the argument of update,
        // which is 0 and still moves the frames. With 3.5 steps the three frames pass once, which
        // costs one repeat, and half a step is left in frame 0.
        gGeometryFrameStep = c.steps * kKey;
        effect->update(0.0f);
        EXPECT_EQ(effect->item.vertexBuffer, Frame(mesh, c.first)) << c.steps;
        EXPECT_EQ(effect->item.secondVertexBuffer, Frame(mesh, c.second)) << c.steps;
        EXPECT_NEAR(effect->item.blendFactor, c.blend, 1e-3f) << c.steps;
        EXPECT_EQ(effect->repeatCount, c.repeatsAfter) << c.steps;
        effect->Release();
        mesh->Release();
    }
}

TEST_F(AnimatedGeometryTest, AHiddenEffectDoesNotPlayAndDrawsNothing) {
    enFrameAnimatedMesh* mesh = ThreeFrames();
    auto* effect = new enAnimatedGeometryEffect();
    effect->setMeshAndBounds(mesh);
    // Bit 0 decides whether the effect shows: 2 leaves it clear, 3 below sets it. The animation
    // clock must stay at 0 although the world frame step is 0.1.
    effect->visibility = 2;
    effect->update(0.1f);
    EXPECT_FLOAT_EQ(effect->animationTime, 0.0f);
    effect->draw();
    EXPECT_EQ(effect->item.primitiveCount, 0u);
    EXPECT_EQ(ListedAll(), 0u);
    effect->visibility = 3;
    effect->draw();
    // The hidden draw set the count to 0, so a visible one has to restore it.
    EXPECT_EQ(effect->item.primitiveCount, 2u);
    EXPECT_EQ(ListedAll(), 1u);
    ASSERT_NE(effect->item.extra, nullptr);
    effect->Release();
    mesh->Release();
}

}  // namespace
