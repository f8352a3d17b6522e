// Sprites on the null drawing device: the quad is written only when its place changes, and its
// vertices carry the positions and texture coordinates of draw, setRect and drawPart.
#include <gtest/gtest.h>

#include <cstring>

#include "core/render/complex_sprite.h"
#include "core/base/engine_time.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/buffers/vertex_buffer.h"

namespace {

using namespace devtest;

class SpriteTest : public DeviceTest {
protected:
    void SetUp() override {
        WriteData("tile.dds", SolidDds(64, 64, 0xFF336699u));
        WriteData("frames.dds", SolidDds(32, 32, 0xFF000000u));
        MakeDevice(DefaultConfig(), true);
        renderer = std::make_unique<enRenderer>(*device);
        ASSERT_GE(resources->getResourceAs<enTexture>("tile.dds", &tile, 0, true), 0);
    }
    // Sprite and texture are released while the renderer still exists; the null checks cover a
    // SetUp that stopped early and tests that made no sprite.
    void TearDown() override {
        if (sprite) sprite->Release();
        if (tile) tile->Release();
        renderer.reset();
    }

    // The four vertices the sprite wrote last.
    std::vector<enSpriteVertex> Quad() {
        uint8_t* bytes = nullptr;
        enVertexBuffer* vb = sprite->item.vertexBuffer;
        EXPECT_NE(vb, nullptr);
        vb->lock(&bytes);
        std::vector<enSpriteVertex> quad(4);
        std::memcpy(quad.data(), bytes, sizeof(enSpriteVertex) * 4);
        vb->unlock(false);
        return quad;
    }

    // A failing ASSERT_EQ leaves only this helper, not the calling test. The pointer is
    // overwritten, so a test that wants a second sprite must release the first.
    void MakeSprite(enTexture* second = nullptr) {
        sprite = new enComplexSprite();
        ASSERT_EQ(sprite->setTexture(tile, second), 0);
    }

    std::unique_ptr<enRenderer> renderer;
    enTexture* tile = nullptr;
    enComplexSprite* sprite = nullptr;
};

TEST_F(SpriteTest, SetTextureSizesTheSpriteAndFillsItsItem) {
    MakeSprite();
    EXPECT_EQ(sprite->width, 64.0f);
    EXPECT_EQ(sprite->height, 64.0f);
    EXPECT_EQ(sprite->item.textures[0], tile);
    EXPECT_EQ(sprite->item.primitiveType, gfx::kPtTriangleStrip);
    EXPECT_EQ(sprite->item.vertexCount, 4u);
    // Four vertices in a triangle strip form two triangles.
    EXPECT_EQ(sprite->item.primitiveCount, 2u);
    EXPECT_EQ(sprite->item.vertexShader, 2);
    ASSERT_NE(sprite->item.indexBuffer, nullptr);
    EXPECT_EQ(sprite->item.vertexBuffer->vertexFormat, 0);
}

TEST_F(SpriteTest, DrawingTwiceAtOnePlaceWritesTheQuadOnce) {
    MakeSprite();
    sprite->draw(10, 20);
    sprite->draw(10, 20);
    EXPECT_EQ(sprite->quadWrites, 1u);
    EXPECT_EQ(renderer->list(14).size(), 2u);  // listed every time, in its material's list

    const std::vector<enSpriteVertex> quad = Quad();
    // Positions are moved by half a pixel: 10 - 0.5 = 9.5 and 20 - 0.5 = 19.5, with the far corner
    // at 10 + 64 - 0.5 = 73.5 and 20 + 64 - 0.5 = 83.5. The vertices run top left, top right,
    // bottom left, bottom right.
    EXPECT_EQ(quad[0].x, 9.5f);
    EXPECT_EQ(quad[0].y, 19.5f);
    EXPECT_EQ(quad[3].x, 73.5f);
    EXPECT_EQ(quad[3].y, 83.5f);
    EXPECT_EQ(quad[0].z, 0.7f);
    EXPECT_EQ(quad[0].rhw, 0.5f);
    EXPECT_EQ(quad[1].u0, 1.0f);
    EXPECT_EQ(quad[2].v0, 1.0f);

    sprite->draw(11, 20);
    EXPECT_EQ(sprite->quadWrites, 2u);
}

TEST_F(SpriteTest, AColourChangeAloneShowsOnlyWithTheNextWrite) {
    MakeSprite();
    sprite->draw(0, 0);
    EXPECT_EQ(Quad()[0].color, 0xFFFFFFFFu);
    sprite->setColor(1.0f, 0.0f, 0.0f, 0.5f);
    // The place is the same, so the quad is not written and keeps its old white. Passing true as
    // the third argument forces the write.
    sprite->draw(0, 0);
    EXPECT_EQ(Quad()[0].color, 0xFFFFFFFFu);
    sprite->draw(0, 0, true);
    // The alpha 0.5 * 255 = 127.5 is cut to 127, which is 0x7F; rounding up would give 0x80.
    EXPECT_EQ(Quad()[0].color, 0x7FFF0000u);
}

TEST_F(SpriteTest, SetRectTilesTheTextureOverTheRectangle) {
    MakeSprite();
    enSpriteRect rect{0, 0, 256, 128};
    sprite->setRect(rect);
    const std::vector<enSpriteVertex> quad = Quad();
    // The texture repeats once per 64 pixels: 256 / 64 = 4 across and 128 / 64 = 2 down.
    EXPECT_EQ(quad[3].u0, 4.0f);
    EXPECT_EQ(quad[3].v0, 2.0f);
    EXPECT_EQ(quad[3].u1, 4.0f);
    EXPECT_EQ(quad[0].x, -0.5f);
    EXPECT_EQ(quad[3].x, 255.5f);
    EXPECT_EQ(quad[0].z, 0.01f);
    // The caller's rectangle was shifted: the same object again writes nothing.
    EXPECT_EQ(rect.left, -0.5f);
    sprite->setRect(rect);
    EXPECT_EQ(sprite->quadWrites, 1u);
    enSpriteRect fresh{0, 0, 256, 128};
    // Although it describes the same area, this rectangle starts at 0 while the remembered one
    // starts at -0.5. The comparison comes before the shift, so the quad is written again.
    sprite->setRect(fresh);
    EXPECT_EQ(sprite->quadWrites, 2u);
}

TEST_F(SpriteTest, DrawPartMapsTheSourceRectangle) {
    MakeSprite();
    // The first four numbers choose a 32 x 32 area of the texture, the last four place it at 10,
    // 10 with size 64 x 64. Unlike draw, no half pixel is taken off, so the corners are exactly 10
    // and 74. The first coordinate set ends at 32 / 64 = 0.5, the second still at 1.
    sprite->drawPart(0, 0, 32, 32, 10, 10, 64, 64);
    const std::vector<enSpriteVertex> quad = Quad();
    EXPECT_EQ(quad[0].x, 10.0f);
    EXPECT_EQ(quad[0].y, 10.0f);
    EXPECT_EQ(quad[3].x, 74.0f);
    EXPECT_EQ(quad[3].y, 74.0f);
    EXPECT_EQ(quad[0].u0, 0.0f);
    EXPECT_EQ(quad[3].u0, 0.5f);
    EXPECT_EQ(quad[3].v0, 0.5f);
    EXPECT_EQ(quad[3].u1, 1.0f);
    // Always rewritten, and a later draw at the old place writes its own quad again.
    sprite->draw(10, 10);
    sprite->drawPart(0, 0, 32, 32, 10, 10, 64, 64);
    // The place matches the earlier draw, but drawPart has replaced the quad since, so draw must
    // not trust its remembered place. Four calls therefore make four writes.
    sprite->draw(10, 10);
    EXPECT_EQ(sprite->quadWrites, 4u);
}

TEST_F(SpriteTest, OnlyASpriteWithASecondTextureAdvancesItsClock) {
    MakeSprite();
    sprite->draw(0, 0);
    sprite->draw(5, 0);
    EXPECT_EQ(sprite->age, 0.0f);
    // The first sprite must go before MakeSprite overwrites the pointer, and clearing it keeps
    // TearDown from releasing it twice if a check below stops the test.
    sprite->Release();
    sprite = nullptr;

    enTexture* second = nullptr;
    ASSERT_GE(resources->getResourceAs<enTexture>("frames.dds", &second, 0, true), 0);
    // The frame time and scale are set to non-zero values before the draw. The check asks only
    // that age has grown, not by how much.
    gFrameTime = 0.05f;
    gTimeScale = 1.0f;
    MakeSprite(second);
    EXPECT_EQ(sprite->width, 32.0f);  // sized by the second texture
    sprite->draw(0, 0);
    EXPECT_GT(sprite->age, 0.0f);
    second->Release();
}

}  // namespace
