// Frame-animated meshes: the 32 entries with their frames and the shared index block, the frame
// pair and loop bookkeeping at a time, and counts checked against the bytes.
#include <gtest/gtest.h>

#include "core/mesh/frame_animated_mesh.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/mesh/static_mesh.h"
#include "core/tests/mesh/mesh_test_support.h"
#include "core/gfx/buffers/vertex_buffer.h"

namespace {

using namespace meshtest;

// A frame whose vertices all sit at height y, so that frames are told apart by their data.
enMeshFileGeometry Frame(float y) {
    return Geometry({{0, y, 0, 0, 1, 0, 0, 0, 0}, {1, y, 0, 0, 1, 0, 0, 0, 0}, {0, y, 1, 0, 1, 0, 0, 0, 0}},
                    {}, false);
}

float FrameHeight(enVertexBuffer* buffer) {
    uint8_t* p = nullptr;
    buffer->lock(&p);
    float y;
    std::memcpy(&y, p + 4, 4);
    return y;
}

std::vector<enFrameFileAnimation> FourFramesInAnimation(size_t slot) {
    std::vector<enFrameFileAnimation> animations(slot + 1);
    animations[slot].values[0] = 5, animations[slot].values[3] = -2;
    for (int f = 0; f < 4; ++f) animations[slot].frames.push_back(Frame(static_cast<float>(f)));
    return animations;
}

TEST_F(MeshTest, AllEmptyEntriesStillNeedTheirIndexBlock) {
    const std::vector<uint8_t> empty = WriteFrameAnimatedMeshFile({}, {0, 1, 2});
    ASSERT_EQ(empty.size(), 8u + 32u * 24u + 12u + 6u);
    WriteData("empty.fmd", empty);
    WriteData("noindex.fmd", std::vector<uint8_t>(empty.begin(), empty.end() - 18));
    Start();
    enFrameAnimatedMesh* mesh = Load<enFrameAnimatedMesh>("empty.fmd");
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->indexBuffer, nullptr);
    EXPECT_EQ(mesh->indexBuffer->getIndexCount(), 3u);
    EXPECT_EQ(mesh->material, 1);
    EXPECT_EQ(mesh->vertexShader, 8);
    for (const enFrameAnimation& a : mesh->animations) EXPECT_EQ(a.frameCount(), 0);
    enAnimationState state;
    enVertexBuffer* first = nullptr;
    EXPECT_EQ(mesh->getFramePair(state, &first, nullptr, nullptr), E_FAIL);
    mesh->Release();

    int32_t result = 0;
    EXPECT_EQ(Load<enFrameAnimatedMesh>("noindex.fmd", &result), nullptr);
    EXPECT_LT(result, 0);
}

// The last entry's last frame is followed directly by the shared block, which stays the mesh's.
TEST_F(MeshTest, FramesAreSeparateResourcesAndTheLastEntryLeavesTheSharedBlock) {
    WriteData("first.fmd", WriteFrameAnimatedMeshFile(FourFramesInAnimation(2), {0, 2, 1}));
    WriteData("last.fmd", WriteFrameAnimatedMeshFile(FourFramesInAnimation(31), {0, 2, 1}));
    Start();
    for (const auto& [name, slot] : {std::pair<const char*, int>{"first.fmd", 2}, {"last.fmd", 31}}) {
        SCOPED_TRACE(name);
        const size_t before = resources->cacheSize(enResourceManager::kPrivateCache);
        enFrameAnimatedMesh* mesh = Load<enFrameAnimatedMesh>(name);
        ASSERT_NE(mesh, nullptr);
        const enFrameAnimation& a = mesh->animations[slot];
        ASSERT_EQ(a.frameCount(), 4);
        EXPECT_EQ(a.values[0], 5);
        EXPECT_EQ(a.values[3], -2);
        for (int f = 0; f < 4; ++f) {
            EXPECT_EQ(FrameHeight(a.frames[f]->vertexBuffer), static_cast<float>(f));
            EXPECT_EQ(a.frames[f]->indexBuffer, nullptr);
            EXPECT_FALSE(a.frames[f]->cacheKey.empty());
        }
        // Each frame is a static mesh with its vertex buffer, and the mesh has its index buffer.
        EXPECT_GE(resources->cacheSize(enResourceManager::kPrivateCache), before + 4 * 2 + 1);
        ASSERT_NE(mesh->indexBuffer, nullptr);
        EXPECT_EQ(mesh->indexBuffer->getIndexCount(), 3u);
        mesh->Release();
    }
}

struct PairCase {
    const char* what;
    float frames;  // time in frame lengths
    int32_t loops;
    int first, second;
    float factor;
    int32_t loopsAfter;
    float framesAfter;
};

TEST_F(MeshTest, TheFramePairFollowsTheTimeAndCountsTheLoops) {
    WriteData("walk.fmd", WriteFrameAnimatedMeshFile(FourFramesInAnimation(1), {0, 2, 1}));
    Start();
    enFrameAnimatedMesh* mesh = Load<enFrameAnimatedMesh>("walk.fmd");
    ASSERT_NE(mesh, nullptr);
    const std::vector<PairCase> cases = {
        {"within the first loop", 1.5f, 2, 1, 2, 0.5f, 2, 1.5f},
        {"the last frame morphs into the first", 3.25f, 3, 3, 0, 0.25f, 3, 3.25f},
        {"past the end: one loop less", 5.5f, 2, 1, 2, 0.5f, 1, 1.5f},
        {"endless loops keep counting down", 4.5f, -1, 0, 1, 0.5f, -2, 0.5f},
        {"the last loop holds the last frame", 3.2f, 1, 3, 3, 0.0f, 0, -0.8f},
        {"a finished count stays on the last frame", 0.5f, 0, 0, 3, 0.5f, 0, 0.5f},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        enAnimationState state;
        state.animation = 1;
        state.time = c.frames * kAnimationKeySeconds;
        state.loops = c.loops;
        enVertexBuffer *first = nullptr, *second = nullptr;
        float factor = -1;
        ASSERT_EQ(mesh->getFramePair(state, &first, &second, &factor), 0);
        EXPECT_EQ(first, mesh->animations[1].frames[c.first]->vertexBuffer);
        EXPECT_EQ(second, mesh->animations[1].frames[c.second]->vertexBuffer);
        EXPECT_NEAR(factor, c.factor, 1e-3f);
        EXPECT_EQ(state.loops, c.loopsAfter);
        EXPECT_NEAR(state.time, c.framesAfter * kAnimationKeySeconds, 1e-4f);
    }
    // Animations outside the table or without frames give nothing.
    for (int32_t animation : {-1, 32, 1000, 0}) {
        enAnimationState state;
        state.animation = animation;
        enVertexBuffer* first = nullptr;
        EXPECT_EQ(mesh->getFramePair(state, &first, nullptr, nullptr), E_FAIL);
        EXPECT_EQ(first, nullptr);
    }
    // A time below zero starts the loop again instead of reading before the first frame.
    enAnimationState state;
    state.animation = 1;
    state.time = -3.0f;
    enVertexBuffer* first = nullptr;
    float factor = -1;
    ASSERT_EQ(mesh->getFramePair(state, &first, nullptr, &factor), 0);
    EXPECT_EQ(first, mesh->animations[1].frames[0]->vertexBuffer);
    EXPECT_EQ(factor, 0.0f);
    mesh->Release();
}

TEST_F(MeshTest, FrameCountsThatDoNotFitTheBytesAreRefused) {
    const std::vector<uint8_t> good = WriteFrameAnimatedMeshFile(FourFramesInAnimation(0), {0, 1, 2});
    auto patched = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> b = good;
        PutMeshInt32(b.data() + offset, value);
        return b;
    };
    const std::vector<std::vector<uint8_t>> bad = {
        patched(8, 0x7FFFFFFF),  // frame count of the first entry
        patched(8, -1),
        patched(8, 5),  // one frame more than there is: the entries after it are read as a frame
        std::vector<uint8_t>(good.begin(), good.begin() + 100),
        {'F', 'M', '0', '1', 0, 0, 0, 0},
        {'F', 'M', '0', '0'},
    };
    for (size_t i = 0; i < bad.size(); ++i) WriteData("bad" + std::to_string(i) + ".fmd", bad[i]);
    Start();
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        const size_t before = log.Lines().size();
        int32_t result = 0;
        EXPECT_EQ(Load<enFrameAnimatedMesh>("bad" + std::to_string(i) + ".fmd", &result), nullptr);
        EXPECT_LT(result, 0);
        EXPECT_GT(log.Lines().size(), before);
    }
}

}  // namespace
