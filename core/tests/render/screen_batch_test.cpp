// The screen batch on the null drawing device: which items may join a batch, and the triangles an
// item adds, read from its buffers' memory copies as the device would fetch them.
#include <gtest/gtest.h>

#include <cstring>

#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/textures/texture.h"
#include "core/render/complex_sprite.h"
#include "core/render/renderer.h"
#include "core/render/screen_batch.h"
#include "core/tests/gfx/device_test_support.h"

namespace {

using namespace devtest;

// Each test starts from one 8 x 8 sprite already drawn at (10, 20), whose render item it then
// copies, changes or feeds to a batch.
class ScreenBatchTest : public DeviceTest {
protected:
    void SetUp() override {
        WriteData("tile.dds", SolidDds(8, 8, 0xFF336699u));
        MakeDevice(DefaultConfig(), true);
        renderer = std::make_unique<enRenderer>(*device);
        ASSERT_GE(resources->getResourceAs<enTexture>("tile.dds", &tile, 0, true), 0);
        sprite = new enComplexSprite();
        ASSERT_EQ(sprite->setTexture(tile), 0);
        // The draw puts the quad's position into the item's buffers. The lists are cleared after
        // it because the tests use sprite->item directly and need nothing queued.
        sprite->draw(10, 20);
        renderer->clearDrawLists();
    }
    void TearDown() override {
        // A failed ASSERT in SetUp returns early and TearDown still runs, so either pointer may be
        // null here.
        if (sprite) sprite->Release();
        if (tile) tile->Release();
        renderer.reset();
    }
    // The sprite's quad, vertex i given colour argb.
    void Recolour(int i, uint32_t argb) {
        uint8_t* bytes = nullptr;
        ASSERT_GE(sprite->item.vertexBuffer->lock(&bytes), 0);
        // Only the four colour bytes of vertex i are overwritten; its position and the other
        // vertices keep what the draw wrote.
        std::memcpy(bytes + i * sizeof(enSpriteVertex) + offsetof(enSpriteVertex, color), &argb, 4);
        sprite->item.vertexBuffer->unlock(true);
    }

    std::unique_ptr<enRenderer> renderer;
    enTexture* tile = nullptr;
    enComplexSprite* sprite = nullptr;
};

// The strip's corners 0, 1, 2, 3 must come out as the list 0, 1, 2 and 2, 1, 3. Every second
// triangle of a strip runs the other way round, so its first two corners are swapped to keep the
// winding.
TEST_F(ScreenBatchTest, AStripTurnsIntoTrianglesOfTheSameWinding) {
    enScreenBatch batch;
    ASSERT_TRUE(enScreenBatch::Batchable(sprite->item));
    ASSERT_TRUE(batch.append(sprite->item));
    ASSERT_EQ(batch.triangles(), 2u);
    // The quad's corners: top-left, top-right, bottom-left, bottom-right (half a pixel up-left).
    const float xs[6] = {9.5f, 17.5f, 9.5f, 9.5f, 17.5f, 17.5f};
    const float ys[6] = {19.5f, 19.5f, 27.5f, 27.5f, 19.5f, 27.5f};
    for (int i = 0; i < 6; ++i) {
        // Exact comparison is sound because the values are whole halves, such as 10 - 0.5 and 10 +
        // 8 - 0.5, which a float holds exactly.
        EXPECT_EQ(batch.vertices()[i].x, xs[i]) << i;
        EXPECT_EQ(batch.vertices()[i].y, ys[i]) << i;
    }
    // A second item follows the first.
    ASSERT_TRUE(batch.append(sprite->item));
    EXPECT_EQ(batch.triangles(), 4u);
}

TEST_F(ScreenBatchTest, ItemsThatCannotBeReadOrSharedAreLeftToTheirOwnDraw) {
    enVertexBuffer* other = sprite->item.vertexBuffer;
    // Two gates are checked: Batchable judges the item's fields, append then reads its buffers.
    // The quad has four indices for two strip triangles, so starting at index 1 or asking for
    // three triangles needs a fifth, which only append notices.
    const struct {
        const char* what;
        void (*change)(enRenderItem&, enVertexBuffer*);
        bool batchable;
        bool appended;
    } cases[] = {
        {"as drawn", [](enRenderItem&, enVertexBuffer*) {}, true, true},
        {"a 3D item", [](enRenderItem& i, enVertexBuffer*) { i.vertexShader = 1; }, false, true},
        {"the distortion", [](enRenderItem& i, enVertexBuffer*) { i.material = 52; }, false, true},
        {"two streams", [](enRenderItem& i, enVertexBuffer* b) { i.secondVertexBuffer = b; }, false, true},
        {"lines", [](enRenderItem& i, enVertexBuffer*) { i.primitiveType = gfx::kPtLineList; }, false, true},
        {"no primitives", [](enRenderItem& i, enVertexBuffer*) { i.primitiveCount = 0; }, false, true},
        {"no vertices", [](enRenderItem& i, enVertexBuffer*) { i.vertexBuffer = nullptr; }, false, false},
        {"indices past the buffer", [](enRenderItem& i, enVertexBuffer*) { i.firstIndex = 1; }, true, false},
        {"more triangles than indices", [](enRenderItem& i, enVertexBuffer*) { i.primitiveCount = 3; }, true,
         false},
        {"a list past its vertices",
         [](enRenderItem& i, enVertexBuffer*) {
             // Without indices, two list triangles read six vertices in a row, and the quad has
             // four.
             i.indexBuffer = nullptr;
             i.primitiveType = gfx::kPtTriangleList;
         },
         true, false},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row keeps one change from leaking into the next; the buffers stay
        // shared with the sprite.
        enRenderItem item = sprite->item;
        c.change(item, other);
        EXPECT_EQ(enScreenBatch::Batchable(item), c.batchable) << c.what;
        // For unbatchable rows the appended column is not consulted. The null check still matters,
        // since a failed EXPECT above doesn't stop the loop.
        if (!c.batchable || !item.vertexBuffer) continue;
        enScreenBatch batch;
        EXPECT_EQ(batch.append(item), c.appended) << c.what;
        if (!c.appended) {
            // A refused item must leave nothing behind, not even the triangles read before the
            // refusal.
            EXPECT_EQ(batch.triangles(), 0u) << c.what;
        }
    }

    // A strip whose corners differ in colour keeps its own draw.
    enScreenBatch batch;
    // Corner 3 belongs to the second triangle alone, so the first one is uniform in colour and
    // must still not stay in the batch. This writes to the buffer the table's copies share, hence
    // its place after the loop.
    Recolour(3, 0xFF00FF00u);
    EXPECT_FALSE(batch.append(sprite->item));
    EXPECT_EQ(batch.triangles(), 0u);
}

TEST_F(ScreenBatchTest, StatesThatDifferSplitTheRuns) {
    enRenderItem base = sprite->item;
    // Each row changes one field of the base item, so a wrong answer points at that field.
    // firstVertex says which vertices are read, not how they are drawn, and must not split a run.
    const struct {
        const char* what;
        void (*change)(enRenderItem&);
        bool same;
    } cases[] = {
        {"as is", [](enRenderItem&) {}, true},
        {"another texture", [](enRenderItem& i) { i.textures[1] = i.textures[0]; }, false},
        {"another material", [](enRenderItem& i) { i.material = 33; }, false},
        {"another pixel shader", [](enRenderItem& i) { i.pixelShader = 28; }, false},
        {"another lighting material", [](enRenderItem& i) { i.d3dMaterial.diffuse.r = 0.5f; }, false},
        {"another place", [](enRenderItem& i) { i.firstVertex = 2; }, true},
    };
    for (const auto& c : cases) {
        enRenderItem item = base;
        c.change(item);
        EXPECT_EQ(enScreenBatch::SameStates(base, item), c.same) << c.what;
    }
}

}  // namespace
