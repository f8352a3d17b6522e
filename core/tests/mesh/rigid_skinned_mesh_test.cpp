// Rigid skinned meshes: the file and its counts, the animation table from the file or the
// description, loop bookkeeping, the pose of a node tree against matrices worked out by hand,
// node searches, cycles in the node links, and picking with a pose.
#include <gtest/gtest.h>

#include <cmath>

#include "core/gfx/buffers/index_buffer.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/tests/mesh/mesh_test_support.h"
#include "core/mesh/texture_skin.h"
#include "core/gfx/buffers/vertex_buffer.h"

namespace {

using namespace meshtest;

constexpr float kHalfRoot2 = 0.70710678f;

gfx::Quaternion AboutZ(float degrees) {
    const float half = degrees * 3.14159265f / 360.0f;
    return {0, 0, std::sin(half), std::cos(half)};
}

// Root 0 with child 1, whose child is 2; node 3 is a second child of the root (type 3, a
// contact point). Two keys: the root slides from x 1 to 3, node 1 turns 0 to 90 degrees about z.
enSkinFile ThreeNodeModel() {
    enSkinFile file;
    file.secondCount = 99;
    file.nodes.resize(4);
    file.nodes[0] = {1, -1, -1, "root", {}, 1};
    file.nodes[1] = {2, 3, 0, "turret", {}, 2};
    file.nodes[2] = {-1, -1, 1, "barrel", {}, 0};
    file.nodes[3] = {-1, -1, 0, "contact", {}, 3};
    file.nodes[2].offset = gfx::MatrixTranslation(0, 0, -5);
    file.keys = {
        {{{}, {1, 0, 0}}, {AboutZ(0), {0, 1, 0}}, {{}, {0, 0, 2}}, {{}, {4, 0, 0}}},
        {{{}, {3, 0, 0}}, {AboutZ(90), {0, 1, 0}}, {{}, {0, 0, 2}}, {{}, {4, 0, 0}}},
    };
    file.animations[0] = {0, 1, 1};
    file.animations[5] = {1, 1, 1};
    file.geometry = Square(0.0f, 4.0f);  // follows node 1
    return file;
}

void ExpectMatrix(const gfx::Matrix& actual, const gfx::Matrix& expected) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << r << "," << c;
    }
}

gfx::Matrix Rows(std::initializer_list<std::initializer_list<float>> rows) {
    gfx::Matrix m;
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (float v : row) m.m[r][c++] = v;
        ++r;
    }
    return m;
}

TEST_F(MeshTest, TheFileGivesNodesKeysTableAndBuffers) {
    const enSkinFile file = ThreeNodeModel();
    const std::vector<uint8_t> bytes = WriteRigidSkinnedMeshFile(file);
    ASSERT_EQ(bytes.size(), 400u + 2 * 4 * 48 + 4 * 144 + 12 + 4 * 36 + 12 + 12);
    WriteData("tank.rmd", bytes);
    Start();
    enRigidSkinnedMesh* mesh = Load<enRigidSkinnedMesh>("tank.rmd");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->nodeCount(), 4);
    EXPECT_EQ(mesh->keyCount, 2);
    EXPECT_EQ(mesh->secondCount, 4);  // capped at the node count
    EXPECT_EQ(mesh->nodes[0].firstChild, 1);
    EXPECT_EQ(mesh->nodes[0].nextSibling, 4);
    EXPECT_EQ(mesh->nodes[3].type, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mesh->nodes[1].stored)), "turret");
    ExpectMatrix(mesh->nodes[2].offset, gfx::MatrixTranslation(0, 0, -5));
    // The stored w is inverted; the reader turns it back.
    EXPECT_NEAR(mesh->keys[1 * 4 + 1].rotation.w, kHalfRoot2, 1e-6f);
    EXPECT_EQ(mesh->keys[1 * 4 + 0].position, (gfx::Vec3{3, 0, 0}));
    float first = 0, last = 0;
    EXPECT_EQ(mesh->getAnimationRange(5, &first, &last), 1);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(last, 1.0f);
    EXPECT_EQ(mesh->vertexBuffer->vertexCount(), 4u);
    EXPECT_EQ(mesh->indexBuffer->getIndexCount(), 6u);
    EXPECT_EQ(mesh->skin, nullptr);  // no description, so no skin
    mesh->Release();
}

TEST_F(MeshTest, AddAnimationLinesReplaceTheFilesTable) {
    WriteData("bot.rmd", WriteRigidSkinnedMeshFile(ThreeNodeModel()));
    WriteText("bot.rmd.ini",
              "[skin]\r\n[[Neutral]]\r\nNotDamaged = bot.dds\r\n"
              "[animations]\r\naddAnimation = 1 0 23\r\naddAnimation = 2 24 47\r\n"
              "addAnimation = 40 1 2\r\naddAnimation = -1 1 2\r\n");
    Start();
    enRigidSkinnedMesh* mesh = Load<enRigidSkinnedMesh>("bot.rmd");
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->animationsFromDescription);
    EXPECT_EQ(mesh->skin->sideName(0), "bot.dds");
    struct Expect {
        int32_t animation, present;
        float first, last;
    };
    for (const Expect& e :
         {Expect{0, 1, 0, 0}, Expect{1, 1, 0, 23}, Expect{2, 1, 24, 47}, Expect{5, 0, 1e10f, 1e10f},
          Expect{31, 0, 1e10f, 1e10f}, Expect{32, 0, 1e10f, 1e10f}, Expect{-1, 0, 1e10f, 1e10f}}) {
        SCOPED_TRACE(e.animation);
        float first = 0, last = 0;
        EXPECT_EQ(mesh->getAnimationRange(e.animation, &first, &last), e.present);
        EXPECT_EQ(first, e.first);
        EXPECT_EQ(last, e.last);
    }
    // Numbers outside 0..31 have no record: each is refused with a line.
    EXPECT_EQ(log.Count("ignored: numbers are 0..31"), 2);
    mesh->Release();
}

struct LoopCase {
    const char* what;
    float seconds;
    int32_t loops;
    float key;
    int32_t loopsAfter;
    float secondsAfter;
};

TEST_F(MeshTest, AdvancingAnAnimationLoopsOrHoldsItsLastKey) {
    WriteData("bot.rmd", WriteRigidSkinnedMeshFile(ThreeNodeModel()));
    WriteText("bot.rmd.ini",
              "[animations]\r\naddAnimation = 1 0 23\r\naddAnimation = 2 24 47\r\n"
              "addAnimation = 3 10 4\r\n");
    Start();
    enRigidSkinnedMesh* mesh = Load<enRigidSkinnedMesh>("bot.rmd");
    ASSERT_NE(mesh, nullptr);
    const float d = kAnimationKeySeconds;
    const std::vector<LoopCase> cases = {
        {"endless at 1.5 s", 1.5f, 0, 1.5f / d - 24, 0, 1.5f - 24 * d},
        {"within the loop", 10 * d, 0, 10, 0, 10 * d},
        {"one loop left past the end holds the last key", 30 * d, 1, 23, 0, 30 * d - 23 * d},
        {"one loop left before the end plays on", 20 * d, 1, 20, 1, 20 * d},
        {"three loops past the end: two left", 26 * d, 3, 2, 2, 2 * d},
        {"endless counts stay endless", 25 * d, 0, 1, 0, d},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.what);
        enAnimationState state;
        state.animation = 1;
        state.time = c.seconds;
        state.loops = c.loops;
        EXPECT_NEAR(mesh->advanceAnimation(state), c.key, 1e-3f);
        EXPECT_EQ(state.loops, c.loopsAfter);
        EXPECT_NEAR(state.time, c.secondsAfter, 1e-5f);
    }
    // Animation 2 counts from its own first key.
    enAnimationState second;
    second.animation = 2;
    second.time = 5 * d;
    EXPECT_NEAR(mesh->advanceAnimation(second), 29.0f, 1e-3f);
    // An animation that ends before it starts, or one outside the table, stays put.
    enAnimationState backwards;
    backwards.animation = 3;
    backwards.time = 100.0f;
    EXPECT_EQ(mesh->advanceAnimation(backwards), 10.0f);
    enAnimationState outside;
    outside.animation = 77;
    outside.time = 1.0f;
    EXPECT_EQ(mesh->advanceAnimation(outside), 0.0f);
    EXPECT_EQ(outside.time, 1.0f);
    mesh->Release();
}

TEST_F(MeshTest, ThePoseOfAThreeNodeModelMatchesMatricesWorkedOutByHand) {
    WriteData("tank.rmd", WriteRigidSkinnedMeshFile(ThreeNodeModel()));
    Start();
    enRigidSkinnedMesh* mesh = Load<enRigidSkinnedMesh>("tank.rmd");
    ASSERT_NE(mesh, nullptr);
    // Animation 0 runs keys 0 to 1; half a key in: the root at x 2, node 1 turned 45 degrees.
    enAnimationState state;
    state.time = 0.5f * kAnimationKeySeconds;
    std::vector<gfx::Matrix> pose(4);
    mesh->updatePose(state, pose.data());
    EXPECT_NEAR(state.key, 0.5f, 1e-5f);
    const float c = kHalfRoot2, s = kHalfRoot2;
    ExpectMatrix(pose[0], Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {2, 0, 0, 1}}));
    ExpectMatrix(pose[1], Rows({{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {2, 1, 0, 1}}));
    ExpectMatrix(pose[2], Rows({{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {2, 1, 2, 1}}));
    ExpectMatrix(pose[3], Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {6, 0, 0, 1}}));
    EXPECT_EQ(mesh->currentPose(), pose.data());

    // What a node's entry holds on entry comes first: a turret aimed by the scene turns with it.
    std::vector<gfx::Matrix> aimed(4);
    aimed[1] = Rows({{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});  // 90 degrees about z
    enAnimationState start;
    mesh->updatePose(start, aimed.data());
    ExpectMatrix(aimed[1], Rows({{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {1, 1, 0, 1}}));

    // The skinning matrices: offset x pose, transposed into constant rows.
    std::vector<gfx::Matrix> bones(4);
    mesh->getBoneMatrices(pose.data(), bones.data());
    ExpectMatrix(bones[2],
                 gfx::MatrixTranspose(gfx::MatrixMultiply(gfx::MatrixTranslation(0, 0, -5), pose[2])));
    mesh->Release();
}

TEST_F(MeshTest, TheOwnPoseBufferResetsContactNodes) {
    WriteData("tank.rmd", WriteRigidSkinnedMeshFile(ThreeNodeModel()));
    Start();
    enRigidSkinnedMesh* mesh = Load<enRigidSkinnedMesh>("tank.rmd");
    ASSERT_NE(mesh, nullptr);
    for (int round = 0; round < 3; ++round) {
        enAnimationState state;
        mesh->updatePose(state, nullptr);
    }
    // Node 3 (type 3) starts from the identity each time; the root (type 1) keeps what it had.
    ExpectMatrix(mesh->ownPose[3], Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {4 + 3, 0, 0, 1}}));
    ExpectMatrix(mesh->ownPose[0], Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {3, 0, 0, 1}}));
    EXPECT_EQ(mesh->currentPose(), mesh->ownPose.data());
    mesh->Release();
}

TEST_F(MeshTest, FindNodesListsDescendantsDepthFirst) {
    WriteData("tank.rmd", WriteRigidSkinnedMeshFile(ThreeNodeModel()));
    Start();
    enRigidSkinnedMesh* mesh = Load<enRigidSkinnedMesh>("tank.rmd");
    ASSERT_NE(mesh, nullptr);
    std::vector<int32_t> found{42};
    EXPECT_EQ(mesh->findNodes(0, enRigidSkinnedMesh::kAnyNodeType, found), 3);
    EXPECT_EQ(found, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(mesh->findNodes(0, 3, found), 1);
    EXPECT_EQ(found, (std::vector<int32_t>{3}));
    EXPECT_EQ(mesh->findNodes(1, enRigidSkinnedMesh::kAnyNodeType, found), 1);
    EXPECT_EQ(found, (std::vector<int32_t>{2}));
    EXPECT_EQ(mesh->findNodes(2, enRigidSkinnedMesh::kAnyNodeType, found), 0);
    EXPECT_EQ(mesh->findNodes(9, enRigidSkinnedMesh::kAnyNodeType, found), 0);
    EXPECT_TRUE(found.empty());
    mesh->Release();
}

// Links that lead back to a node already visited end the walk instead of running for ever.
TEST_F(MeshTest, NodeCyclesEndTheWalks) {
    enSkinFile file = ThreeNodeModel();
    file.nodes[2].firstChild = 0;   // back to the root
    file.nodes[3].nextSibling = 1;  // round the root's children
    file.nodes[1].parent = 77;      // not a node: the node it was reached from stands in
    WriteData("knot.rmd", WriteRigidSkinnedMeshFile(file));
    Start();
    enRigidSkinnedMesh* mesh = Load<enRigidSkinnedMesh>("knot.rmd");
    ASSERT_NE(mesh, nullptr);
    std::vector<int32_t> found;
    EXPECT_EQ(mesh->findNodes(0, enRigidSkinnedMesh::kAnyNodeType, found), 3);
    EXPECT_EQ(found, (std::vector<int32_t>{1, 2, 3}));
    std::vector<gfx::Matrix> pose(4);
    enAnimationState state;
    mesh->updatePose(state, pose.data());
    ExpectMatrix(pose[1], Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 1, 0, 1}}));
    mesh->Release();
}

TEST_F(MeshTest, PickingWithAPoseMovesEachVertexByItsNode) {
    WriteData("tank.rmd", WriteRigidSkinnedMeshFile(ThreeNodeModel()));
    Start();
    enRigidSkinnedMesh* mesh = Load<enRigidSkinnedMesh>("tank.rmd");
    ASSERT_NE(mesh, nullptr);
    std::vector<gfx::Matrix> pose(4);
    pose[1] = gfx::MatrixTranslation(10, 0, 0);
    gfx::Vec3 hit;
    EXPECT_EQ(mesh->intersectSegment(&hit, {0.5f, 0.25f, -1}, {0.5f, 0.25f, 1}, nullptr), 1);
    EXPECT_EQ(mesh->intersectSegment(&hit, {0.5f, 0.25f, -1}, {0.5f, 0.25f, 1}, pose.data()), 0);
    EXPECT_EQ(mesh->intersectSegment(&hit, {10.5f, 0.25f, -1}, {10.5f, 0.25f, 1}, pose.data()), 1);
    EXPECT_NEAR(hit.x, 10.5f, 1e-5f);
    EXPECT_NEAR(hit.z, 0.0f, 1e-5f);
    mesh->Release();
}

TEST_F(MeshTest, RigidSkinnedCountsThatDoNotFitTheBytesAreRefused) {
    const std::vector<uint8_t> good = WriteRigidSkinnedMeshFile(ThreeNodeModel());
    auto patched = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> b = good;
        PutMeshInt32(b.data() + offset, value);
        return b;
    };
    const std::vector<std::vector<uint8_t>> bad = {
        patched(8, 3),            // one key more than there is
        patched(8, 0x7FFFFFFF),   // keys
        patched(12, 0x7FFFFFFF),  // nodes
        patched(8, -1),           // negative keys
        patched(12, -4),          // negative nodes
        patched(8, 0x40000),
        patched(12, 0x40000),  // their product fits 32 bits only when wrapped
        std::vector<uint8_t>(good.begin(), good.begin() + 399),
        std::vector<uint8_t>(good.begin(), good.end() - 12),  // the index block is missing
        {'R', 'M', '0', '1'},
    };
    for (size_t i = 0; i < bad.size(); ++i) WriteData("bad" + std::to_string(i) + ".rmd", bad[i]);
    Start();
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        const size_t before = log.Lines().size();
        int32_t result = 0;
        EXPECT_EQ(Load<enRigidSkinnedMesh>("bad" + std::to_string(i) + ".rmd", &result), nullptr);
        EXPECT_LT(result, 0);
        EXPECT_GT(log.Lines().size(), before);
    }
}

// A table naming keys the file does not have holds each node to the keys there are.
TEST_F(MeshTest, KeysOutsideTheFileAreHeldToTheLastOne) {
    WriteData("tank.rmd", WriteRigidSkinnedMeshFile(ThreeNodeModel()));
    WriteText("tank.rmd.ini", "[animations]\r\naddAnimation = 4 100 200\r\n");
    Start();
    enRigidSkinnedMesh* mesh = Load<enRigidSkinnedMesh>("tank.rmd");
    ASSERT_NE(mesh, nullptr);
    enAnimationState state;
    state.animation = 4;
    state.time = 3.3f;
    std::vector<gfx::Matrix> pose(4);
    mesh->updatePose(state, pose.data());
    ExpectMatrix(pose[0], gfx::MatrixTranslation(3, 0, 0));
    mesh->Release();
}

}  // namespace
