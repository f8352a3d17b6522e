// Text in a bitmap font and a sprite drawn by the renderer on the OpenGL drawing layer (SDL's
// offscreen driver, Mesa llvmpipe), checked by their pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/render/bitmap_font.h"
#include "core/render/complex_sprite.h"
#include "core/gfx/device.h"
#include "core/render/renderer.h"
#include "core/render/screen_text.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/gfx/texture.h"
#include "platform/gfx/gl_gfx_device.h"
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

class TextSpriteGlTest : public GlDeviceTest {
protected:
    void TearDown() override {
        renderer.reset();
        GlDeviceTest::TearDown();
    }
    std::unique_ptr<enRenderer> renderer;
};

TEST_F(TextSpriteGlTest, TextAndASpriteShowTheirPixels) {
    WriteData("sheet.dds", GlyphSheet());
    WriteText("tiny.fnt", "uni0\r\nsheet.dds\r\n8\r\n65 8 8 0 0\r\n66 8 8 8 0\r\n");
    WriteData("blue.dds", SolidDds(16, 16, 0xFF0000FFu));
    MakeGlDevice([](enResourceManager& r) { RegisterFontResources(r); });
    ASSERT_NE(device, nullptr);
    renderer = std::make_unique<enRenderer>(*device);

    enFont* font = nullptr;
    ASSERT_GE(resources->getResourceAs<enFont>("tiny.fnt", &font, 0, true), 0);
    enTexture* blue = nullptr;
    ASSERT_GE(resources->getResourceAs<enTexture>("blue.dds", &blue, 0, true), 0);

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
    font->Release();
    blue->Release();
}

}  // namespace
