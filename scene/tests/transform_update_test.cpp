// The scene node's defaults and its per-frame update: life, children finishing during the walk,
// bounds, interpolators and the laying of geometry on the terrain.
#include <gtest/gtest.h>

#include "core/gfx/buffers/vertex_buffer.h"
#include "core/tests/gfx/device_test_support.h"
#include "scene/curves/field_selectors.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace scenetest;

class NodeUpdateTest : public SceneTest {};

TEST_F(NodeUpdateTest, ANewNodeHasItsDefaults) {
    enTransform node;
    // The creator owns the first reference.
    EXPECT_EQ(node.refCount, 1u);
    EXPECT_EQ(node.uid, -1);
    EXPECT_EQ(node.typeCode, kClassNode);
    EXPECT_EQ(node.capacity, 1.0f);
    EXPECT_EQ(node.heldSpace, 0.0f);
    EXPECT_EQ(node.reservedSpace, 0.0f);
    EXPECT_EQ(node.solid, 0);
    EXPECT_EQ(node.lifeTime, 1e10f);
    EXPECT_EQ(node.age, 0.0f);
    EXPECT_EQ(node.deadFlag, 0);
    EXPECT_EQ(node.scriptSet, 0);
    EXPECT_EQ(node.drape, 0);
    EXPECT_EQ(node.renderMode, 0);
    EXPECT_EQ(node.busyCount, 0);
    EXPECT_EQ(node.worldCell, nullptr);
    // Far from any ordinary position, so that the first update of a draped node sees a move of
    // more than one unit and lays its geometry.
    EXPECT_EQ(node.lastDrapedPosition, (gfx::Vec3{1e6f, 1e6f, 1e6f}));
    EXPECT_EQ(node.animateTexture, 1);
    EXPECT_EQ(node.ignoreCamera, 0);
    EXPECT_EQ(node.visibility, 3);
    EXPECT_EQ(node.localMatrix, gfx::Matrix{});
    EXPECT_EQ(node.commandScript, nullptr);
    EXPECT_EQ(node.currentCommand.command, 0);
    EXPECT_EQ(node.currentCommand.uid, 0);
    // A node's command starts out linked to the node itself.
    EXPECT_EQ(node.currentCommand.ownerLink, &node);
    EXPECT_EQ(node.currentAnimation, 0);
    EXPECT_EQ(node.repeatCount, 0x0FFFFFFF);
    EXPECT_EQ(node.owner, nullptr);
    // A plain node has no boxes. The bounds test further down uses TestEffect, which brings both.
    EXPECT_EQ(node.localBox, nullptr);
    EXPECT_EQ(node.aggregateBox, nullptr);
    EXPECT_EQ(node.visible, 1);
    EXPECT_EQ(node.moveType, 0);
    EXPECT_EQ(node.worldLayer, 3);
    // The render item: owned by the node, pixel shader 16, triangle lists, unit scale.
    EXPECT_EQ(node.item.owner, &node);
    EXPECT_EQ(node.item.pixelShader, 16);
    EXPECT_EQ(node.item.primitiveType, gfx::kPtTriangleList);
    EXPECT_EQ(node.item.primitiveCount, 0u);
    EXPECT_EQ(node.item.material, 0);
    EXPECT_EQ(node.item.transforms[1].m[0][0], 0.0f);
    EXPECT_EQ(node.item.textureMatrix, gfx::Matrix{});
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(node.item.textures[i], nullptr);
        EXPECT_EQ(node.item.textureOffsets[i], 0.0f);
        EXPECT_EQ(node.item.textureScales[i], 1.0f);
    }
    for (float s : node.item.scale) EXPECT_EQ(s, 1.0f);
    for (float p : node.item.shaderParameters) EXPECT_EQ(p, 1.0f);
    EXPECT_EQ(node.item.patchColumn, 0);
    EXPECT_EQ(node.item.paletteCount, 0u);
    EXPECT_EQ(node.getCurrentCommandUID(), 0);
    EXPECT_FALSE(node.isBusy());
}

// One update case: a node with two children; what is set before the step, and what must come out.
struct UpdateCase {
    const char* name;
    float lifeTime;         // of the parent
    bool firstChildDies;    // sets its dead flag inside its own update
    float secondChildLife;  // reached in this step when <= the step
    bool parentDeadBefore;  // dead flag set before the step
    // Either 0 or kFinished. A child that finishes does not change the parent's result.
    uint32_t expectedResult;
    size_t childrenLeft;
    bool childrenUpdated;  // the walk ran at all
};

TEST_F(NodeUpdateTest, UpdateCasesReportTheirResultAndLeaveTheRightChildren) {
    // The step is 1.0 throughout. A lifetime of 0.5 or of exactly 1.0 is reached, and the update
    // ends before the walk, so both children stay and neither is stepped. A dead flag set
    // beforehand is different: the children are still updated, and the parent reports its end
    // afterwards.
    const UpdateCase cases[] = {
        {"alive", 1e10f, false, 1e10f, false, 0, 2, true},
        {"life reached", 0.5f, false, 1e10f, false, enTransform::kFinished, 2, false},
        {"life exactly reached", 1.0f, false, 1e10f, false, enTransform::kFinished, 2, false},
        {"first child dies mid-walk", 1e10f, true, 1e10f, false, 0, 1, true},
        {"second child's life ends", 1e10f, false, 1.0f, false, 0, 1, true},
        {"both children end", 1e10f, true, 0.25f, false, 0, 0, true},
        {"dead before the step", 1e10f, false, 1e10f, true, enTransform::kFinished, 2, true},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives outside the inner block because the nodes still write to it while they are being
        // destroyed.
        std::vector<std::string> journal;
        {
            TestEffect parent(100, &journal);
            parent.lifeTime = c.lifeTime;
            parent.deadFlag = c.parentDeadBefore ? 1 : 0;
            TestEffect* first = AddChild(parent, 1, &journal);
            TestEffect* second = AddChild(parent, 2, &journal);
            first->dieInUpdate = c.firstChildDies;
            second->lifeTime = c.secondChildLife;
            // Drops the entries from building the tree, so that the counts below belong to this
            // one step.
            journal.clear();

            EXPECT_EQ(parent.update(1.0f), c.expectedResult);
            // The age moves on even in the cases where the node finishes.
            EXPECT_EQ(parent.age, 1.0f);
            EXPECT_EQ(parent.children.size(), c.childrenLeft);
            const bool updated = std::count(journal.begin(), journal.end(), "update 1") == 1;
            EXPECT_EQ(updated, c.childrenUpdated);
            if (c.childrenUpdated) {
                // Both were stepped, in order, even when the first went.
                EXPECT_EQ(std::count(journal.begin(), journal.end(), "update 2"), 1);
            }
            const int expectedDeaths = c.firstChildDies ? 1 : 0;
            // Counted while the parent is still in scope, so the children it destroys at its own
            // end are not among them.
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "destroyed 1"), expectedDeaths);
        }
    }
}

TEST_F(NodeUpdateTest, AChildThatRemovesItsSiblingDuringItsUpdateLeavesTheWalkSound) {
    std::vector<std::string> journal;
    TestEffect parent(100, &journal);
    TestEffect* first = AddChild(parent, 1, &journal);
    AddChild(parent, 2, &journal);
    AddChild(parent, 3, &journal);
    // A child put in front kills the kind-2 sibling through its owner during its own update.
    struct Killer : TestEffect {
        using TestEffect::TestEffect;
        uint32_t update(float dt) override {
            // Runs before its own base update, so the list changes while the parent is in the
            // middle of walking it. The true takes out each sibling of kind 2.
            owner->killEffectsOfKind(2, true);
            return TestEffect::update(dt);
        }
    };
    auto* killer = new Killer(9, &journal);
    // Linked by hand because the killer must stand in front of the others. There is no Release
    // afterwards: the creator's reference passes to the child list.
    killer->setOwnerLink(&parent);
    parent.children.insert(parent.children.begin(), killer);
    journal.clear();
    EXPECT_EQ(parent.update(0.1f), 0u);
    // Four children less the one that was removed, with the order of the others kept.
    ASSERT_EQ(parent.children.size(), 3u);
    EXPECT_EQ(parent.children[0], killer);
    EXPECT_EQ(parent.children[1], first);
    EXPECT_EQ(parent.children[2]->getEffectType(), 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "destroyed 2"), 1);
    // Kind 3 moved from index 3 to 2 during the walk and must still be stepped exactly once,
    // neither left out nor repeated.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "update 3"), 1);
}

TEST_F(NodeUpdateTest, AFinishedOnceCurveIsRemovedInTheSameUpdateAndItsFieldKeepsItsValue) {
    enTransform node;
    enInterpolator curve;
    curve.addKey(0, 0);
    curve.addKey(1, 5);
    curve.finalize(false);
    // The selector 4 stands for the x translation, m[3][0] of the local matrix. The true makes the
    // curve run once.
    node.addInterpolator(curve, getFieldOffset(4), true);
    EXPECT_EQ(node.interpolators.size(), 1u);
    // The step of 1.2 goes past the last key at 1, so the value is held at 5 and not carried on to
    // 6.
    node.update(1.2f);
    EXPECT_TRUE(node.interpolators.empty());
    EXPECT_EQ(node.localMatrix.m[3][0], 5.0f);
}

TEST_F(NodeUpdateTest, AggregateBoundsCoverTheDrawableChildrenWhileTheSwitchIsOn) {
    TestEffect parent;
    // With the parent at x = 100 its own box spans 99 to 101; whatever lies beyond that must come
    // from the children.
    parent.localBox->setBox({-1, -1, -1}, {1, 1, 1});
    // Classes that count: model, geometry, dynamic geometry, particles; render mode 1 does not.
    const int32_t types[] = {kClassGeometry, kClassLight, kClassMeshInstance, kClassGeometry};
    const float offsets[] = {10, 20, -30, 40};
    const int32_t modes[] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        TestEffect* child = AddChild(parent);
        child->typeCode = types[i];
        child->renderMode = modes[i];
        // This box is replaced when the child updates and fits it to its zero local box, so the
        // maximum is 110 and not 111.
        child->aggregateBox->setBox({0, 0, 0}, {1, 1, 1});
        child->setLocalPosition(offsets[i], 0, 0);
    }
    parent.setLocalPosition(100, 0, 0);
    parent.update(0.01f);
    // Children's own updates fitted their aggregate boxes to their zero local boxes; then grew.
    EXPECT_NEAR(parent.aggregateBox->minimum.x, 100 - 30, 1e-3f);
    EXPECT_NEAR(parent.aggregateBox->maximum.x, 110, 1e-3f);
    // The children lie flat at y = 0, so the height comes from the parent's own box.
    EXPECT_NEAR(parent.aggregateBox->maximum.y, 1, 1e-3f);
}

// The draping cases: where the node stands, its scale, and what the vertex of the buffer holds.
class DrapeTest : public devtest::DeviceTest {
protected:
    void SetUp() override {
        // The device comes first, as MakeBuffer takes its buffer manager from it.
        MakeDevice(devtest::DefaultConfig(), true);
        SetSceneView(&view);
    }
    // The registered view is a member of the fixture and is destroyed with it, so the pointer is
    // cleared before that.
    void TearDown() override { SetSceneView(nullptr); }

    // Returns a buffer whose single reference belongs to the caller, who must release it.
    enVertexBuffer* MakeBuffer(const std::vector<gfx::Vec3>& points) {
        auto* vb = new enVertexBuffer(device->buffersManager());
        EXPECT_EQ(vb->create(10, static_cast<int32_t>(points.size())), 0);  // position, u, v
        uint8_t* bytes = nullptr;
        EXPECT_EQ(vb->lock(&bytes), 0);
        // The stride is 20 bytes, three floats of position and two of texture coordinates. Only
        // the first 12 are written.
        for (size_t i = 0; i < points.size(); ++i) std::memcpy(bytes + i * 20, &points[i], 12);
        vb->unlock(true);
        return vb;
    }
    gfx::Vec3 Vertex(enVertexBuffer* vb, int i) {
        uint8_t* bytes = nullptr;
        EXPECT_EQ(vb->lock(&bytes), 0);
        gfx::Vec3 v;
        std::memcpy(&v, bytes + i * 20, 12);
        vb->unlock(false);
        return v;
    }

    FakeView view;
};

TEST_F(DrapeTest, AMoveOfMoreThanOneUnitLaysTheVerticesTwoAndAHalfAboveTheTerrain) {
    // The slope differs in x and z, so a vertex sampled at the wrong place, or at the node's own
    // position, gets a wrong height.
    view.height = [](float x, float z) { return x + 10 * z; };
    TestEffect node;
    enVertexBuffer* vb = MakeBuffer({{1, 0, 0}, {0, 0, 2}});
    node.item.vertexBuffer = vb;
    node.drape = 1;
    node.setLocalPosition(100, 7, 0);
    node.update(0.01f);
    // World (101, ?, 0): height 101 + 2.5, relative to y 7.
    ExpectVecNear(Vertex(vb, 0), {1, 101 + 2.5f - 7, 0});
    // World (100, ?, 2): the height is 100 + 10 * 2 = 120, plus 2.5 and less the node's 7, which
    // is 115.5.
    ExpectVecNear(Vertex(vb, 1), {0, 100 + 20 + 2.5f - 7, 2});
    EXPECT_EQ(node.lastDrapedPosition, (gfx::Vec3{100, 7, 0}));

    // A move of exactly 1.0 is not enough; more is.
    view.height = [](float, float) { return 50.0f; };
    node.setLocalPosition(101, 7, 0);
    node.update(0.01f);
    EXPECT_NEAR(Vertex(vb, 0).y, 101 + 2.5f - 7, 1e-3f);
    // This is just 0.5 from the previous position but 1.5 from the last draped one. The move is
    // measured from the latter, so slow steps add up and still lead to a laying.
    node.setLocalPosition(101.5f, 7, 0);
    node.update(0.01f);
    EXPECT_NEAR(Vertex(vb, 0).y, 50 + 2.5f - 7, 1e-3f);
    // The node outlives the buffer here, so the pointer is taken out before the release.
    node.item.vertexBuffer = nullptr;
    vb->Release();
}

TEST_F(DrapeTest, ScaledGeometryIsDividedBackAndAZeroScaleAxisStaysUndivided) {
    view.flatHeight = 4.0f;
    TestEffect node;
    enVertexBuffer* vb = MakeBuffer({{2, 1, 3}});
    node.item.vertexBuffer = vb;
    node.drape = 1;
    // The middle scale of 0 is the edge case: dividing the height by it would give an infinity, or
    // NaN for 0 / 0.
    node.setScale(2, 0, 0.5f);
    node.setLocalPosition(10, 1, 20);
    node.update(0.01f);
    const gfx::Vec3 v = Vertex(vb, 0);
    EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    // x: (2 * 2 + 10 - 10) / 2 = 2; y: height 4 + 2.5 - 1 = 5.5, scale 0: undivided; z: 3 * 0.5 / 0.5.
    ExpectVecNear(v, {2, 5.5f, 3});
    node.item.vertexBuffer = nullptr;
    vb->Release();
}

}  // namespace
