// Text in a bitmap font and a sprite drawn by the renderer on the OpenGL drawing layer (SDL's
// offscreen driver, Mesa llvmpipe), checked by their pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/bitmap_font.h"
#include "core/complex_sprite.h"
#include "core/device.h"
#include "core/renderer.h"
#include "core/screen_text.h"
#include "core/tests/device_test_support.h"
#include "core/tests/gl_test_window.h"
#include "core/texture.h"
#include "platform/gfx/gl_gfx_device.h"
#include "platform/input/input_system.h"
#include "platform/window/main_window.h"

namespace {

using namespace devtest;

// The window, the video mode and the surface read back share this size, so drawing positions can
// be checked as pixel positions.
constexpr int32_t kWidth = 128;
constexpr int32_t kHeight = 96;

// A 64 x 16 glyph sheet: an opaque 8 x 8 block for 'A' at (0, 0), nothing for 'B' at (8, 0).
std::vector<uint8_t> GlyphSheet() {
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = 64;
    image.height = 16;
    // Everything is white and the loop below changes only the alpha byte at offset 3, so the
    // colour seen on the screen comes from the text's own colour.
    image.data.assign(64 * 16 * 4, 0xFF);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 64; ++x) image.data[(y * 64 + x) * 4 + 3] = (x < 8 && y < 8) ? 0xFF : 0x00;
    std::vector<uint8_t> bytes;
    gfx::EncodeDds(image, &bytes);
    return bytes;
}

// Compares blue, green and red, each to within 4 steps, and ignores alpha. The slack leaves room
// for rounding in blending, where half of 255 may end as 127 or 128.
bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 4)
            return false;
    return true;
}

class TextSpriteGlTest : public DeviceTest {
protected:
    // The renderer was built on the device and goes first. The device belongs to the base class,
    // whose members outlive glHost, so it is ended here while the host it was given still exists.
    void TearDown() override {
        renderer.reset();
        resources.reset();
        device.reset();
    }
    std::unique_ptr<enRenderer> renderer;
    WindowHost glHost;
};

TEST_F(TextSpriteGlTest, TextAndASpriteShowTheirPixels) {
    plat::MainWindow* window = OffscreenGlWindow(kWidth, kHeight);
    ASSERT_NE(window, nullptr);
    WriteData("sheet.dds", GlyphSheet());
    // Each glyph line holds the character code, width, height and place in the sheet: 65 is 'A', 8
    // x 8 at (0, 0), and 66 is 'B', 8 x 8 at (8, 0).
    WriteText("tiny.fnt", "uni0\r\nsheet.dds\r\n8\r\n65 8 8 0 0\r\n66 8 8 8 0\r\n");
    WriteData("blue.dds", SolidDds(16, 16, 0xFF0000FFu));
    std::filesystem::create_directories(dataDir());
    files = std::make_unique<enFileSystemManager>(dataDir() + "\\*.dat", dataDir());
    resources = std::make_unique<enResourceManager>(*files);
    std::string error;
    std::unique_ptr<gfx::System> gl = gfx::CreateGlSystem(window->nativeHandle(), &error);
    ASSERT_NE(gl, nullptr) << error;
    glHost.window = window;
    device = std::make_unique<enDevice>(std::move(gl), &glHost, resources.get());
    // Fonts and textures are registered with the manager before the first getResourceAs asks for
    // one.
    RegisterDeviceResources(*resources, *device);
    RegisterFontResources(*resources);
    device->init(true, kWidth, kHeight);
    ASSERT_NE(device->d3dDevice(), nullptr);
    enVideoMode mode;
    mode.width = kWidth;
    mode.height = kHeight;
    mode.bitsPerPixel = 32;
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    renderer = std::make_unique<enRenderer>(*device);

    enFont* font = nullptr;
    ASSERT_GE(resources->getResourceAs<enFont>("tiny.fnt", &font, 0, true), 0);
    enTexture* blue = nullptr;
    ASSERT_GE(resources->getResourceAs<enTexture>("blue.dds", &blue, 0, true), 0);

    // The text and the sprites are reference counted, so they are given back with Release at the
    // end and not deleted.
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
    // The black must not show: the check below expects the texture's blue at half strength, so
    // only the alpha counts.
    faded->setColor(0.0f, 0.0f, 0.0f, 0.5f);

    device->setClearColorArgb(0xFF000000u);
    ASSERT_EQ(device->checkDevice(), 0);
    device->beginScene();
    device->clear();
    text->draw();
    sprite->draw(80, 40);
    faded->draw(80, 70);
    // Flushed before the scene ends, so that what the draw calls left in the renderer's lists is
    // in the picture that is read back.
    renderer->flushDrawLists(false);
    device->endScene();

    std::shared_ptr<gfx::Surface> back, copy;
    ASSERT_EQ(device->getBackBuffer(&back), 0);
    // The back buffer is copied to an image surface, and it is this copy that is locked and read.
    ASSERT_EQ(device->d3dDevice()->createImageSurface(kWidth, kHeight, gfx::kFmtA8R8G8B8, &copy), 0);
    ASSERT_EQ(device->d3dDevice()->copyRects(*back, {}, *copy, {}), 0);
    gfx::LockedRect locked;
    copy->lockRect(&locked, nullptr, 0);
    auto at = [&](int x, int y) {
        uint32_t v;
        // The pitch is in bytes and may be more than 4 x width, so rows are stepped by it. memcpy
        // reads the word without asking for alignment.
        std::memcpy(&v, locked.bits + y * locked.pitch + x * 4, 4);
        return v;
    };
    // The text starts at (40, 10), so 'A' covers x 40 to 47 and y 10 to 17, and 'B' follows at x
    // 48 to 55.
    EXPECT_TRUE(Near(at(43, 13), 0xFFFF0000u)) << std::hex << at(43, 13);  // inside the 'A' block, red
    EXPECT_TRUE(Near(at(51, 13), 0xFF000000u)) << std::hex << at(51, 13);  // the empty 'B'
    EXPECT_TRUE(Near(at(43, 30), 0xFF000000u)) << std::hex << at(43, 30);  // below the line
    // The middle of the 16 x 16 sprite drawn at (80, 40).
    EXPECT_TRUE(Near(at(88, 48), 0xFF0000FFu)) << std::hex << at(88, 48);  // the sprite
    // Right of both sprites, which end at x 95, and in the gap between them, y 56 to 69: nothing
    // may be drawn here.
    EXPECT_TRUE(Near(at(100, 60), 0xFF000000u)) << std::hex << at(100, 60);
    // Blue 255 at alpha 0.5 over black gives about 128, which is 0x80.
    EXPECT_TRUE(Near(at(88, 78), 0xFF000080u)) << std::hex << at(88, 78);  // half faded in
    copy->unlockRect();

    // These go before TearDown ends the resource manager and the device they were made with.
    text->Release();
    sprite->Release();
    faded->Release();
    font->Release();
    blue->Release();
}

}  // namespace
