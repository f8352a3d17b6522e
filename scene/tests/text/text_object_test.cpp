// Text objects on the null device: creation, buffers that grow, the measures, the glyph quads of
// screen and 3D text, the life indicator's scaling and switch, and what reaches the draw lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/render/bitmap_font.h"
#include "core/render/renderer.h"
#include "scene/text/text_object.h"
#include "scene/tests/terrain/terrain_test_support.h"

namespace {

namespace gfx = plat::gfx;
using scenetest::ExpectMatrixNear;
using scenetest::ExpectVecNear;

// Mirrors one vertex of the text's buffer, 20 bytes with the position first. Vertices() copies raw
// bytes into it, so the order and size of these fields must match what the text object writes.
struct TextVertex {
    float x, y, z, u, v;
};

// Advances of 10 pixels, height 12 (20 for W), spacing 2.
enFont* TenPixelFont() {
    enFontFile file;
    file.text = true;
    // Codes 1 to 0x4FF get a cell, which covers the ASCII letters and the accented 0xE9 used
    // below. The second value is the width; W is taller because the centring of 3D text is
    // measured against a capital W.
    for (int32_t code = 1; code < 0x500; ++code) file.cells.push_back({code, 10, code == 87 ? 20 : 12, 0, 0});
    auto* font = new enFont();
    font->fill(file, 256, 256);
    // The spacing is added to each glyph's advance, so a character takes 10 + 2 = 12 pixels in the
    // measures below.
    font->spacing = 2;
    return font;
}

class TextObjectTest : public terraintest::TerrainTest {
protected:
    // The aspect of 2 matches the 1000 by 500 viewport, and the near plane of 9.9 leaves a text at
    // depth 10 just inside the view. The switch is turned on here so that a life indicator draws
    // unless a test turns it off.
    TextObjectTest() {
        font = TenPixelFont();
        camera.width = 1000.0f;
        camera.height = 500.0f;
        camera.projection = gfx::MatrixPerspectiveFovLH(1.0471976f, 2.0f, 9.9f, 10000.0f);
        SetTextDrawHitpoints(1);
    }
    // The switch outlives the fixture, so it is put back to -1 for whatever test runs next. The
    // release drops the reference taken when the font was made.
    ~TextObjectTest() override {
        SetTextDrawHitpoints(-1);
        font->Release();
    }
    // Reads back the quads, six vertices to a character. The size comes from the text and not from
    // the buffer, which may be larger after a longer text. If the lock fails, the result is zeroed
    // vertices, so a test then fails on its values and does not crash.
    std::vector<TextVertex> Vertices(enString& text) {
        std::vector<TextVertex> out(text.text().size() * 6);
        uint8_t* bytes = nullptr;
        if (text.vertexBuffer->lock(&bytes) >= 0 && bytes) {
            std::memcpy(out.data(), bytes, out.size() * sizeof(TextVertex));
            text.vertexBuffer->unlock(false);
        }
        return out;
    }
    // Sums over the draw lists, so a test can count what was drawn without depending on which list
    // an entry was sorted into.
    size_t Listed(enRenderer& renderer) {
        size_t n = 0;
        for (int l = 0; l < kDrawListCount; ++l) n += renderer.list(l).size();
        return n;
    }

    enFont* font = nullptr;
};

TEST_F(TextObjectTest, CreateLeavesAGreenTextAtTheScreenOriginTenDeep) {
    auto* text = new enString();
    EXPECT_EQ(text->typeCode, kClassText);
    // The 1 and the 3 passed here are the values expected back below in ignoreCamera and
    // item.material.
    ASSERT_EQ(text->create(font, 1, 3, 0), 0);
    // Only the green byte is set. The top byte is zero, which is why the emissive alpha is
    // expected to be 0 as well.
    EXPECT_EQ(text->color, 0x0000FF00u);
    EXPECT_EQ(text->item.d3dMaterial.emissive.g, 1.0f);
    EXPECT_EQ(text->item.d3dMaterial.emissive.r, 0.0f);
    EXPECT_EQ(text->item.d3dMaterial.emissive.a, 0.0f);
    EXPECT_EQ(text->item.material, 3);
    EXPECT_EQ(text->ignoreCamera, 1);
    EXPECT_FLOAT_EQ(text->spacing, 2.0f);
    // Room for ten characters at six vertices each, present before any text has been set.
    EXPECT_EQ(text->vertexBuffer->vertexCount(), 60u);
    EXPECT_EQ(text->indexBuffer->getIndexCount(), 60);
    // Pixel (0, 0) at depth 10: the top-left corner of the viewport seen 10 units deep.
    const gfx::Matrix& p = camera.projection;
    // Runs the projection backwards: the pixel centre 0.5 becomes 0.5 * 2 / 1000 - 1 = -0.999 in
    // clip space, is divided by the projection's x scale and multiplied by the depth 10. The y
    // value is negated because pixel rows count downwards.
    ExpectVecNear(text->getLocalPosition(),
                  {(0.5f * 2 / 1000 - 1) / p.m[0][0] * 10, -((0.5f * 2 / 500 - 1) / p.m[1][1] * 10), 10});
    // Projects the position forward again as a cross-check; half the viewport, 500 by 250, turns
    // clip space back into pixels.
    gfx::Vec3 screen = gfx::Vec3TransformCoord(text->getLocalPosition(), p);
    EXPECT_NEAR((screen.x + 1) * 500, 0.5f, 1e-3f);
    EXPECT_NEAR((1 - screen.y) * 250, 0.5f, 1e-3f);
    text->Release();
}

TEST_F(TextObjectTest, WithoutCreateTheTextIsRefusedAndLeftAsItWas) {
    auto* text = new enString();
    // The expected code is E_FAIL. The cast is needed because the hex literal is unsigned while
    // the result is signed.
    EXPECT_EQ(text->setTextString(L"abc"), static_cast<int32_t>(0x80004005));
    EXPECT_TRUE(text->text().empty());
    text->Release();
}

TEST_F(TextObjectTest, BuffersGrowByAtLeastThirtyAndTheItemCoversTheText) {
    auto* text = new enString();
    ASSERT_EQ(text->create(font, 0, 2, 0), 0);
    // The cases run in order on one text, each starting from the buffer the last one left. 11
    // characters need 66 vertices, so 60 grows by the minimum of 30 to 90, and 12 need 72 and
    // still fit. 30 characters need 180, more than 90 + 30, so the buffer gets exactly that. 5
    // characters do not shrink it.
    struct GrowCase {
        size_t characters;
        uint32_t vertices;
    } cases[] = {{10, 60}, {11, 90}, {12, 90}, {30, 180}, {5, 180}};
    for (const GrowCase& c : cases) {
        ASSERT_EQ(text->setTextString(std::wstring(c.characters, L'a')), 0);
        EXPECT_EQ(text->vertexBuffer->vertexCount(), c.vertices) << c.characters;
        EXPECT_EQ(static_cast<uint32_t>(text->indexBuffer->getIndexCount()), c.vertices) << c.characters;
        // The counts follow the text and not the buffer: in the last case 30 vertices and 10
        // triangles are drawn from a buffer of 180.
        EXPECT_EQ(text->item.vertexCount, c.characters * 6);
        EXPECT_EQ(text->item.primitiveCount, c.characters * 2);
        // Compared after each case, since a growth that left the item on an earlier buffer would
        // draw the wrong one.
        EXPECT_EQ(text->item.vertexBuffer, text->vertexBuffer);
        EXPECT_EQ(text->item.indexBuffer, text->indexBuffer);
        EXPECT_EQ(text->item.vertexShader, 7);
    }
    // The index buffer is an identity list.
    uint8_t* bytes = nullptr;
    ASSERT_GE(text->indexBuffer->lock(&bytes), 0);
    const auto* index = reinterpret_cast<const uint16_t*>(bytes);
    for (uint16_t i = 0; i < 180; ++i) EXPECT_EQ(index[i], i);
    text->indexBuffer->unlock(false);
    text->Release();
}

TEST_F(TextObjectTest, MeasuresAddTheSpacingAndTheScale) {
    auto* text = new enString();
    ASSERT_EQ(text->create(font, 0, 2, 0), 0);
    text->setText("abc");
    // Three times 10 + 2, so the spacing after the last glyph is counted too.
    EXPECT_EQ(text->getTextWidth(), 36u);
    // Measures its argument; the text held by the object stays "abc".
    EXPECT_EQ(text->measureString("abcd"), 48);
    EXPECT_EQ(text->measureWideString(L"ab"), 24);
    // The new scale shows in the measures at once, without setting the text again: 36 * 0.5 = 18.
    text->scale = 0.5f;
    EXPECT_EQ(text->getTextWidth(), 18u);
    EXPECT_EQ(text->measureString("abc"), 18);
    // A negative scale is clamped to a width of 0. Without that, -36 would turn into a huge number
    // in the unsigned width.
    text->scale = -1.0f;
    EXPECT_EQ(text->getTextWidth(), 0u);
    EXPECT_EQ(text->measureString("abc"), 0);
    text->Release();
}

TEST_F(TextObjectTest, ACentredThreeDTextStartsAtMinusAQuarterOfItsWidth) {
    auto* text = new enString();
    ASSERT_EQ(text->create(font, 0, 2, 0), 0);
    text->setText("abc");  // width 36
    const std::vector<TextVertex> v = Vertices(*text);
    // One pixel is half a unit in 3D text, so the 36 pixels are 18 units wide and the text starts
    // at half of that, -9. Within a glyph, vertex 0 is the top left, 1 the top right and 2 the
    // bottom left.
    EXPECT_FLOAT_EQ(v[0].x, -9.0f);
    EXPECT_FLOAT_EQ(v[0].y, 0.5f * 20 * 0.5f);  // half a capital W, in half pixels
    EXPECT_FLOAT_EQ(v[1].x, -9.0f + 5.0f);
    EXPECT_FLOAT_EQ(v[2].y, 5.0f - 6.0f);
    EXPECT_FLOAT_EQ(v[5].x, -4.0f);
    EXPECT_FLOAT_EQ(v[6].x, -4.0f + 2.0f);  // pen += width + spacing
    // Aligned text starts at the position.
    text->alignment = 1;
    // The same string is set again because the quads are laid when the text is set; the changed
    // alignment shows in the buffer after that.
    text->setText("abc");
    EXPECT_FLOAT_EQ(Vertices(*text)[0].x, 0.0f);
    EXPECT_FLOAT_EQ(Vertices(*text)[0].y, 0.0f);
    text->Release();
}

TEST_F(TextObjectTest, ScreenGlyphsArePixelsAtTheirDepth) {
    auto* text = new enString();
    ASSERT_EQ(text->create(font, 1, 3, 1), 0);
    text->setScreenPosition(100.0f, 50.0f, 20.0f);
    text->setText("ab");
    const std::vector<TextVertex> v = Vertices(*text);
    // Each glyph spans 10 pixels on screen, 12 down, with 2 pixels between.
    const gfx::Matrix toScreen = gfx::MatrixMultiply(text->localMatrix, camera.projection);
    auto pixel = [&](const TextVertex& t) {
        const gfx::Vec3 q = gfx::Vec3TransformCoord({t.x, t.y, t.z}, toScreen);
        return gfx::Vec3{(q.x + 1) * 500, (1 - q.y) * 250, 0};
    };
    // The half pixel is the pixel's centre. The sizes come out as 10 by 12 pixels although the
    // text lies at depth 20, so the quads must have been scaled up for that depth.
    ExpectVecNear(pixel(v[0]), {100.5f, 50.5f, 0}, 1e-2f);
    ExpectVecNear(pixel(v[1]), {110.5f, 50.5f, 0}, 1e-2f);
    ExpectVecNear(pixel(v[2]), {100.5f, 62.5f, 0}, 1e-2f);
    ExpectVecNear(pixel(v[6]), {112.5f, 50.5f, 0}, 1e-2f);
    text->Release();
}

TEST_F(TextObjectTest, ARepeatedTextOfNoneIsEmptyAndDrawsNothing) {
    // draw() is given no renderer, yet its entries turn up in the lists of this one, so it is
    // built before the first draw.
    enRenderer renderer(*terraintest::TheNullEngine().device);
    auto* text = new enString();
    ASSERT_EQ(text->create(font, 0, 2, 0), 0);
    text->setTextRepeated("|", 4);
    EXPECT_EQ(text->text(), L"||||");
    text->draw();
    EXPECT_EQ(Listed(renderer), 1u);
    renderer.clearDrawLists();
    text->setTextRepeated("|", 0);
    EXPECT_TRUE(text->text().empty());
    // A negative count gives an empty text just as 0 does; taken as an unsigned length it would
    // ask for an enormous string.
    text->setTextRepeated("|", -3);
    EXPECT_TRUE(text->text().empty());
    text->draw();
    EXPECT_EQ(Listed(renderer), 0u);
    text->Release();
}

TEST_F(TextObjectTest, ALifeIndicatorNearTheCameraShrinksWithItsDistanceAndObeysTheSwitch) {
    enRenderer renderer(*terraintest::TheNullEngine().device);
    // The camera stands at the origin looking along +z, so the z passed to setLocalPosition is the
    // distance itself.
    camera.view = gfx::MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    auto* text = new enString();
    ASSERT_EQ(text->create(font, 0, 2, 0), 0);
    text->effectKind = enString::kLifeIndicatorKind;
    text->setText("12");
    // The scale is the distance over 450, capped at 1: 225 / 450 = 0.5 and 90 / 450 = 0.2, while
    // 900 would give 2 and stays at 1.
    struct ScaleCase {
        float distance;
        float scale;
    } cases[] = {{225.0f, 0.5f}, {90.0f, 0.2f}, {450.0f, 1.0f}, {900.0f, 1.0f}};
    for (const ScaleCase& c : cases) {
        text->setLocalPosition(0, 0, c.distance);
        text->draw();
        const gfx::Matrix world = text->getWorldMatrix();
        // The scale comes before the world matrix, so the text shrinks about its own origin and
        // does not move towards the world's. The item stores its matrices transposed, and
        // transforms[2] keeps the world matrix without the scale.
        const gfx::Matrix expected = gfx::MatrixMultiply(
            gfx::MatrixMultiply(gfx::MatrixMultiply(gfx::MatrixScaling(c.scale, c.scale, c.scale), world), camera.view),
            camera.projection);
        ExpectMatrixNear(gfx::MatrixTranspose(text->item.transforms[1]), expected);
        ExpectMatrixNear(gfx::MatrixTranspose(text->item.transforms[2]), world);
    }
    // One entry for each of the four distances, as the lists were not cleared between the draws.
    EXPECT_EQ(Listed(renderer), 4u);
    renderer.clearDrawLists();
    SetTextDrawHitpoints(0);
    text->draw();
    EXPECT_EQ(Listed(renderer), 0u);
    // Any other kind is not a life indicator: it draws and keeps its size.
    text->effectKind = 5;
    text->setLocalPosition(0, 0, 100.0f);
    text->draw();
    EXPECT_EQ(Listed(renderer), 1u);
    // Empties the lists before the text is released, so that no entry for it stays behind.
    renderer.clearDrawLists();
    text->Release();
}

TEST_F(TextObjectTest, ThreeDTextFacesTheCameraAndItsDeadFlagDoesNotEndIt) {
    camera.view = gfx::MatrixLookAtLH({100, 200, -300}, {0, 0, 0}, {0, 1, 0});
    auto* text = new enString();
    ASSERT_EQ(text->create(font, 0, 2, 0), 0);
    // The rotation about y is there to be replaced: the world matrix takes its axes from the
    // camera and keeps only the translation (5, 6, 7).
    text->setLocalMatrix(gfx::MatrixMultiply(gfx::MatrixRotationY(1.0f), gfx::MatrixTranslation(5, 6, 7)));
    const gfx::Matrix world = text->getWorldMatrix();
    // Its rows are the camera's axes: the view turns it back to the screen's axes.
    const gfx::Matrix turned = gfx::MatrixMultiply(world, camera.view);
    ExpectVecNear({turned.m[0][0], turned.m[0][1], turned.m[0][2]}, {1, 0, 0});
    ExpectVecNear({turned.m[1][0], turned.m[1][1], turned.m[1][2]}, {0, 1, 0});
    ExpectVecNear({world.m[3][0], world.m[3][1], world.m[3][2]}, {5, 6, 7});

    // For a plain node either of these, a set dead flag or a reached lifetime, makes update()
    // return kFinished. The text is expected to return 0 with both.
    text->setDeadFlag(1);
    text->lifeTime = 0.0f;
    EXPECT_EQ(text->update(1.0f), 0u);
    text->Release();
}

TEST_F(TextObjectTest, TheCommandTextTargetWritesTheText) {
    auto* text = new enString();
    ASSERT_EQ(text->create(font, 0, 2, 0), 0);
    enTextTarget* target = text;
    // Each byte becomes the wide character of the same value, with no UTF-8 decoding. Bytes from
    // 0x80 up are the delicate ones, since a signed char widened directly would turn 0xE9 into a
    // negative value.
    target->setText("\xE9t\xE9");
    EXPECT_EQ(text->text(), L"\xE9t\xE9");
    text->Release();
}

}  // namespace
