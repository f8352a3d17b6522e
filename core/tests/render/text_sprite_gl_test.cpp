// Text in a bitmap font and a sprite drawn by the renderer on the OpenGL drawing layer (SDL's
// offscreen driver, Mesa llvmpipe), checked by their pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/render/bitmap_font.h"
#include "core/render/complex_sprite.h"
#include "core/gfx/device.h"
#include "core/render/renderer.h"
#include "core/render/screen_text.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/gfx/textures/texture.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/input/input_system.h"
#include "platform/window/main_window.h"

namespace {

using namespace devtest;

// A 64 x 16 glyph sheet: an opaque 8 x 8 block for 'A' at (0, 0), nothing for 'B' at (8, 0).
std::vector<uint8_t> GlyphSheet() {
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = 64;
    image.height = 16;
    image.data.assign(64 * 16 * 4, 0xFF);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 64; ++x) image.data[(y * 64 + x) * 4 + 3] = (x < 8 && y < 8) ? 0xFF : 0x00;
    std::vector<uint8_t> bytes;
    gfx::EncodeDds(image, &bytes);
    return bytes;
}

// A 16 x 16 texture, opaque blue where x >= clearColumns and fully clear left of it.
std::vector<uint8_t> PartlyClearDds(uint32_t clearColumns) {
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = 16;
    image.height = 16;
    image.data.assign(16 * 16 * 4, 0);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) {
            uint8_t* texel = &image.data[(y * 16 + x) * 4];
            texel[0] = 0xFF;                             // blue
            texel[3] = x >= clearColumns ? 0xFF : 0x00;  // alpha
        }
    std::vector<uint8_t> bytes;
    gfx::EncodeDds(image, &bytes);
    return bytes;
}

// The clear columns of the alpha-tested sprites.
constexpr uint32_t kClearColumns[] = {0, 8, 12};

class TextSpriteGlTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        WriteData("sheet.dds", GlyphSheet());
        WriteText("tiny.fnt", "uni0\r\nsheet.dds\r\n8\r\n65 8 8 0 0\r\n66 8 8 8 0\r\n");
        WriteData("blue.dds", SolidDds(16, 16, 0xFF0000FFu));
        WriteData("green.dds", SolidDds(8, 8, 0x8000FF00u));
        for (uint32_t columns : kClearColumns)
            WriteData("clear" + std::to_string(columns) + ".dds", PartlyClearDds(columns));
        MakeGlDevice([](enResourceManager& r) { RegisterFontResources(r); });
        ASSERT_NE(device, nullptr);
        renderer = std::make_unique<enRenderer>(*device);
        ASSERT_GE(resources->getResourceAs<enFont>("tiny.fnt", &font, 0, true), 0);
        ASSERT_GE(resources->getResourceAs<enTexture>("blue.dds", &blue, 0, true), 0);
        ASSERT_GE(resources->getResourceAs<enTexture>("green.dds", &green, 0, true), 0);
    }
    void TearDown() override {
        for (enResource* r : {static_cast<enResource*>(font), static_cast<enResource*>(blue),
                              static_cast<enResource*>(green)})
            if (r) r->Release();
        renderer.reset();
        GlDeviceTest::TearDown();
    }
    std::unique_ptr<enRenderer> renderer;
    enFont* font = nullptr;
    enTexture* blue = nullptr;
    enTexture* green = nullptr;
};

TEST_F(TextSpriteGlTest, TextAndASpriteShowTheirPixels) {
    auto* text = new enScreenText();
    text->setFont(font);
    text->setText(std::string("AB"));
    text->setPosition(40, 10, 0);
    text->setColor(1.0f, 0.0f, 0.0f, 1.0f);
    auto* sprite = new enComplexSprite();
    ASSERT_EQ(sprite->setTexture(blue), 0);
    sprite->setMaterial(4);
    // The intro's picture material: the texture's colour at the vertex alpha (its fade).
    auto* faded = new enComplexSprite();
    ASSERT_EQ(faded->setTexture(blue), 0);
    faded->setMaterial(39);
    faded->setColor(0.0f, 0.0f, 0.0f, 0.5f);

    device->setClearColorArgb(0xFF000000u);
    ASSERT_EQ(device->checkDevice(), 0);
    device->beginScene();
    device->clear();
    text->draw();
    sprite->draw(80, 40);
    faded->draw(80, 70);
    renderer->flushDrawLists(false);
    device->endScene();

    const std::vector<uint32_t> pixels = ReadBack();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kGlWidth + x]; };
    auto Near = [](uint32_t a, uint32_t b) { return GlDeviceTest::Near(a, b, 4); };
    EXPECT_TRUE(Near(at(43, 13), 0xFFFF0000u)) << std::hex << at(43, 13);  // inside the 'A' block, red
    EXPECT_TRUE(Near(at(51, 13), 0xFF000000u)) << std::hex << at(51, 13);  // the empty 'B'
    EXPECT_TRUE(Near(at(43, 30), 0xFF000000u)) << std::hex << at(43, 30);  // below the line
    EXPECT_TRUE(Near(at(88, 48), 0xFF0000FFu)) << std::hex << at(88, 48);  // the sprite
    EXPECT_TRUE(Near(at(100, 60), 0xFF000000u)) << std::hex << at(100, 60);
    EXPECT_TRUE(Near(at(88, 78), 0xFF000080u)) << std::hex << at(88, 78);  // half faded in

    text->Release();
    sprite->Release();
    faded->Release();
}

// A HUD's worth of screen items in one list: half-transparent sprites overlapping each other and
// the text, tiled and partial quads, two textures. Drawn as the renderer batches them and item by
// item, the pixels must be the same, in fewer draws.
TEST_F(TextSpriteGlTest, BatchedScreenItemsDrawTheSamePixelsAsOneDrawEach) {
    std::vector<enResource*> owned;
    std::vector<std::function<void()>> draws;
    for (int i = 0; i < 6; ++i) {
        auto* sprite = new enComplexSprite();
        ASSERT_EQ(sprite->setTexture(i % 3 == 2 ? green : blue), 0);
        sprite->setColor(1.0f, 1.0f - 0.15f * static_cast<float>(i), 1.0f, 0.4f + 0.1f * static_cast<float>(i));
        owned.push_back(sprite);
        const float x = 10.0f + 9.0f * static_cast<float>(i), y = 20.0f + 5.0f * static_cast<float>(i);
        draws.push_back([sprite, x, y] { sprite->draw(x, y); });
    }
    auto* tiled = new enComplexSprite();
    ASSERT_EQ(tiled->setTexture(blue), 0);
    tiled->setColor(1.0f, 1.0f, 1.0f, 0.5f);
    owned.push_back(tiled);
    draws.push_back([tiled] {
        enSpriteRect rect{30.0f, 60.0f, 90.0f, 75.5f};
        tiled->setRect(rect);
    });
    auto* part = new enComplexSprite();
    ASSERT_EQ(part->setTexture(blue), 0);
    owned.push_back(part);
    draws.push_back([part] { part->drawPart(2, 2, 6, 6, 70.0f, 80.0f, 30.0f, 12.0f); });
    for (int i = 0; i < 3; ++i) {
        auto* text = new enScreenText();
        text->setFont(font);
        text->setText(std::string(i == 1 ? "BAAB" : "ABA"));
        text->setPosition(12.0f + 7.0f * static_cast<float>(i), 24.0f + 11.0f * static_cast<float>(i), 0);
        text->setColor(1.0f, 0.3f * static_cast<float>(i), 0.0f, 0.75f);
        owned.push_back(text);
        draws.push_back([text] { text->draw(); });
    }
    // The sprites again after the text: a run the text broke, drawn over it.
    for (int i = 0; i < 3; ++i) draws.push_back(draws[static_cast<size_t>(i)]);

    device->setClearColorArgb(0xFF202020u);
    ASSERT_EQ(device->checkDevice(), 0);
    const auto frame = [&](bool batched) {
        device->beginScene();
        device->clear();
        for (const auto& draw : draws) draw();
        const uint64_t before = device->drawsMade();
        if (batched) {
            renderer->flushDrawLists(false);
        } else {
            for (enRenderItem* item : renderer->list(kTopDrawList)) {
                device->setItemStates(*item);
                device->drawItem(*item);
            }
            renderer->clearDrawLists();
        }
        device->endScene();
        return device->drawsMade() - before;
    };
    const uint64_t eachDraws = frame(false);
    const std::vector<uint32_t> each = ReadBack();
    const uint64_t batchedDraws = frame(true);
    const std::vector<uint32_t> batched = ReadBack();

    EXPECT_EQ(eachDraws, draws.size());
    // Runs: two blue sprites, a green, two blue, a green, the tiled and partial blue quads, the three
    // lines, two blue sprites again, a green.
    EXPECT_EQ(batchedDraws, 8u);
    size_t differing = 0;
    for (size_t i = 0; i < each.size(); ++i) differing += each[i] != batched[i];
    EXPECT_EQ(differing, 0u);
    // Something of each kind was drawn at all: a sprite, the tiled quad, the text.
    const auto at = [&](int x, int y) { return batched[static_cast<size_t>(y) * kGlWidth + x]; };
    EXPECT_NE(at(14, 22), 0xFF202020u);
    EXPECT_NE(at(60, 70), 0xFF202020u);
    EXPECT_NE(at(85, 85), 0xFF202020u);

    for (enResource* r : owned) r->Release();
}

}  // namespace

namespace {

// The window tree of the counting test: two 16 x 16 sprites that overlap by half.
enComplexSprite* gCountedSprite = nullptr;
void DrawTwoSprites() {
    gCountedSprite->draw(80, 40);
    gCountedSprite->draw(88, 40);
}

TEST_F(TextSpriteGlTest, FragmentsAreCountedPerPassWhileAsked) {
    auto* sprite = new enComplexSprite();
    ASSERT_EQ(sprite->setTexture(blue), 0);
    sprite->setMaterial(4);
    gCountedSprite = sprite;
    renderer->hooks.drawWindows = &DrawTwoSprites;
    device->setClearColorArgb(0xFF000000u);

    // Not asked: nothing counted.
    renderer->drawFrame();
    EXPECT_EQ(renderer->fragmentCounts().frames, 0u);

    ASSERT_TRUE(renderer->countFragments(true));
    renderer->drawFrame();
    renderer->drawFrame();
    const enFragmentCounts& counts = renderer->fragmentCounts();
    EXPECT_EQ(counts.frames, 2u);
    // Without a game only the interface draws: both sprites whole, the overlap twice.
    EXPECT_EQ(counts.samples[static_cast<int>(enFragmentPass::kInterface)], 2u * 2u * 16u * 16u);
    for (enFragmentPass pass : {enFragmentPass::kReflection, enFragmentPass::kTerrain, enFragmentPass::kWater,
                                enFragmentPass::kUnits})
        EXPECT_EQ(counts.samples[static_cast<int>(pass)], 0u) << FragmentPassName(pass);
    // The processor time goes to the pass that drew and to the present, none to the others.
    EXPECT_GT(counts.cpuMs[static_cast<int>(enFragmentPass::kInterface)], 0.0);
    EXPECT_GT(counts.presentCpuMs, 0.0);
    for (enFragmentPass pass : {enFragmentPass::kReflection, enFragmentPass::kTerrain, enFragmentPass::kWater,
                                enFragmentPass::kUnits})
        EXPECT_EQ(counts.cpuMs[static_cast<int>(pass)], 0.0) << FragmentPassName(pass);
    // The picture is the same as uncounted.
    const std::vector<uint32_t> pixels = ReadBack();
    EXPECT_TRUE(Near(pixels[static_cast<size_t>(48) * kGlWidth + 100], 0xFF0000FFu));
    EXPECT_TRUE(Near(pixels[static_cast<size_t>(48) * kGlWidth + 106], 0xFF000000u));

    // Turned off, the counts start afresh.
    ASSERT_TRUE(renderer->countFragments(false));
    renderer->drawFrame();
    EXPECT_EQ(renderer->fragmentCounts().frames, 0u);
    EXPECT_EQ(renderer->fragmentCounts().samples[static_cast<int>(enFragmentPass::kInterface)], 0u);
    EXPECT_EQ(renderer->fragmentCounts().cpuMs[static_cast<int>(enFragmentPass::kInterface)], 0.0);
    EXPECT_EQ(renderer->fragmentCounts().presentCpuMs, 0.0);

    renderer->hooks.drawWindows = nullptr;
    gCountedSprite = nullptr;
    sprite->Release();
}

void DrawCountedSprite() {
    gCountedSprite->draw(80, 40);
}

// A fragment the alpha test throws away has been shaded first (its alpha comes from the program):
// the counter must see it among the shaded and not among the passed, or "rejected" reads nothing.
TEST_F(TextSpriteGlTest, FragmentsShadedThenThrownAwayAreCountedApart) {
    // The effect material of list 8 with its alpha test (alpha above 32 passes).
    constexpr int32_t kAlphaTestedMaterial = 17;
    const struct {
        const char* name;
        uint32_t clearColumns;
    } cases[] = {{"opaque", kClearColumns[0]},
                 {"left half clear", kClearColumns[1]},
                 {"left three quarters clear", kClearColumns[2]}};
    renderer->hooks.drawWindows = &DrawCountedSprite;
    device->setClearColorArgb(0xFF000000u);
    const int ui = static_cast<int>(enFragmentPass::kInterface);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = "clear" + std::to_string(c.clearColumns) + ".dds";
        enTexture* texture = nullptr;
        ASSERT_GE(resources->getResourceAs<enTexture>(file, &texture, 0, true), 0);
        auto* sprite = new enComplexSprite();
        ASSERT_EQ(sprite->setTexture(texture), 0);
        sprite->setMaterial(kAlphaTestedMaterial);
        gCountedSprite = sprite;

        ASSERT_TRUE(renderer->countFragments(true));
        renderer->drawFrame();
        const enFragmentCounts& counts = renderer->fragmentCounts();
        ASSERT_TRUE(counts.shadedCounted);
        const uint64_t kept = 16u * (16u - c.clearColumns);
        // Only the opaque columns pass; every fragment of the sprite was shaded.
        EXPECT_EQ(counts.samples[ui], kept);
        EXPECT_GE(counts.shaded[ui], 16u * 16u);
        // Shaded then thrown away: the clear columns, no fewer (a counter that took the passed
        // for the shaded would read 0 here).
        EXPECT_GE(counts.shaded[ui] - counts.samples[ui], 16u * c.clearColumns);
        if (c.clearColumns == 0) {
            EXPECT_LE(counts.shaded[ui] - counts.samples[ui], 16u * 16u / 4u);
        }
        ASSERT_TRUE(renderer->countFragments(false));

        gCountedSprite = nullptr;
        sprite->Release();
        texture->Release();
    }
    renderer->hooks.drawWindows = nullptr;
}

// The window tree of the shaded-count test: the blue sprite and the green one.
enComplexSprite* gSecondSprite = nullptr;
void DrawBlueAndGreen() {
    gCountedSprite->draw(80, 40);
    gSecondSprite->draw(20, 20);
}

TEST_F(TextSpriteGlTest, FragmentsShadedAreCountedBesideThoseThatPassed) {
    auto* blueSprite = new enComplexSprite();
    auto* greenSprite = new enComplexSprite();
    ASSERT_EQ(blueSprite->setTexture(blue), 0);
    ASSERT_EQ(greenSprite->setTexture(green), 0);
    blueSprite->setMaterial(4);
    greenSprite->setMaterial(4);
    gCountedSprite = blueSprite;
    gSecondSprite = greenSprite;
    renderer->hooks.drawWindows = &DrawBlueAndGreen;
    device->setClearColorArgb(0xFF000000u);

    ASSERT_TRUE(renderer->countFragments(true));
    renderer->drawFrame();
    const enFragmentCounts& counts = renderer->fragmentCounts();
    const int ui = static_cast<int>(enFragmentPass::kInterface);
    // Both sprites whole pass: 16 x 16 and 8 x 8. Mesa also counts what its fragment programs
    // ran for, at least every fragment that passed.
    EXPECT_EQ(counts.samples[ui], 16u * 16u + 8u * 8u);
    ASSERT_TRUE(counts.shadedCounted);
    EXPECT_GE(counts.shaded[ui], counts.samples[ui]);
    // Nothing else drew: no pass but the interface shaded anything.
    for (int p = 0; p < kFragmentPassCount; ++p) {
        if (p != ui) {
            EXPECT_EQ(counts.shaded[p], 0u) << FragmentPassName(static_cast<enFragmentPass>(p));
        }
    }

    ASSERT_TRUE(renderer->countFragments(false));
    renderer->hooks.drawWindows = nullptr;
    gCountedSprite = nullptr;
    gSecondSprite = nullptr;
    blueSprite->Release();
    greenSprite->Release();
}

}  // namespace
