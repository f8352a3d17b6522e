#pragma once
// The toolkit's pixel tests on OpenGL (SDL's offscreen driver, Mesa llvmpipe): a test writes the
// pictures it needs into its data folder, starts the engine's resource manager, a device and the
// renderer on the offscreen window with the UI fonts loaded, draws one window into a frame, writes
// the frame to a PNG in the test's folder and checks it pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/render/bitmap_font.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "ui/looks/ui_fonts.h"
#include "ui/win.h"
#include "ui/window_tree.h"

namespace uitest {

// One pixel a test expects: where, its colour (alpha is not compared) and what it shows.
struct PixelProbe {
    int x, y;
    uint32_t color;
    const char* what;
};

class UiGlPixelTest : public devtest::DeviceTest {
protected:
    // The fonts' glyphs are solid 6 x 10 blocks, the blank empty; every UI font uses them.
    void WriteBlockFonts() {
        devtest::gfx::Image image;
        image.format = devtest::gfx::kFmtA8R8G8B8;
        image.width = 32;
        image.height = 16;
        image.data.assign(32 * 16 * 4, 0xFF);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 32; ++x) image.data[(y * 32 + x) * 4 + 3] = (x < 6 && y < 10) ? 0xFF : 0x00;
        std::vector<uint8_t> sheet;
        devtest::gfx::EncodeDds(image, &sheet);
        WriteData("glyphs.dds", sheet);
        std::string font = "uni0\r\nglyphs.dds\r\n10\r\n32 6 10 16 0\r\n";
        for (int code = 33; code < 127; ++code) font += std::to_string(code) + " 6 10 0 0\r\n";
        for (int i = 0; i < kUIFontCount; ++i) WriteText(UIFontFileName(i), font);
    }

    // The engine, device and renderer on the offscreen window in a screen of width x height, and
    // the UI fonts; called once the test's data files are written. Fails the test when OpenGL is
    // not there.
    void StartGl(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
        plat::MainWindow* window = devtest::OffscreenGlWindow(width, height);
        ASSERT_NE(window, nullptr);
        files = std::make_unique<enFileSystemManager>(dataDir() + "\\*.dat", dataDir());
        engine = std::make_unique<enEngine>();
        engine->resourceManager = std::make_unique<enResourceManager>(*files);
        std::string error;
        std::unique_ptr<devtest::gfx::System> gl = devtest::gfx::CreateGlSystem(window->nativeHandle(), &error);
        ASSERT_NE(gl, nullptr) << error;
        glHost.window = window;
        device = std::make_unique<enDevice>(std::move(gl), &glHost, engine->resourceManager.get());
        RegisterDeviceResources(*engine->resourceManager, *device);
        RegisterFontResources(*engine->resourceManager);
        device->init(true, width, height);
        ASSERT_NE(device->d3dDevice(), nullptr);
        enVideoMode mode;
        mode.width = width;
        mode.height = height;
        mode.bitsPerPixel = 32;
        ASSERT_EQ(device->changeVideoMode(&mode), 0);
        renderer = std::make_unique<enRenderer>(*device);
        SetScreenSize(width, height);
        LoadUIFonts();
    }

    // The fonts and the renderer go before the resources they hold, the resources before the
    // device whose objects they are, and all of it while the window's host still exists.
    void TearDown() override {
        ReleaseUIFonts();
        renderer.reset();
        if (engine) engine->resourceManager.reset();
        device.reset();
        engine.reset();
        files.reset();
    }

    // One frame cleared to the colour with the window drawn on it; the frame is written to the
    // PNG file named in the test's folder. Empty when the device cannot draw.
    std::vector<uint32_t> DrawFrame(XWin& window, uint32_t clear, const char* pngName) {
        device->setClearColorArgb(clear);
        if (device->checkDevice() != 0) {
            ADD_FAILURE() << "the device cannot draw";
            return {};
        }
        device->beginScene();
        device->clear();
        window.Draw();
        renderer->flushDrawLists(false);
        device->endScene();
        std::vector<uint32_t> pixels = ReadBack();
        EXPECT_TRUE(qrvtest::WritePng(pngName, pixels, width_, height_));
        return pixels;
    }

    // Every probe's colour channels within the tolerance of the frame's pixel.
    void ExpectPixels(const std::vector<uint32_t>& pixels, std::span<const PixelProbe> probes, int tolerance = 4) {
        ASSERT_EQ(pixels.size(), static_cast<size_t>(width_) * height_);
        for (const PixelProbe& p : probes) {
            ASSERT_TRUE(p.x >= 0 && p.x < width_ && p.y >= 0 && p.y < height_) << p.what;
            const uint32_t seen = pixels[static_cast<size_t>(p.y) * width_ + p.x];
            EXPECT_TRUE(Near(seen, p.color, tolerance))
                << p.what << " at " << p.x << "," << p.y << ": " << std::hex << seen;
        }
    }

    devtest::WindowHost glHost;
    std::unique_ptr<enEngine> engine;
    std::unique_ptr<enRenderer> renderer;

private:

    // The back buffer's pixels, row by row, as A8R8G8B8.
    std::vector<uint32_t> ReadBack() {
        std::shared_ptr<devtest::gfx::Surface> back, copy;
        EXPECT_EQ(device->getBackBuffer(&back), 0);
        EXPECT_EQ(device->d3dDevice()->createImageSurface(width_, height_, devtest::gfx::kFmtA8R8G8B8, &copy), 0);
        EXPECT_EQ(device->d3dDevice()->copyRects(*back, {}, *copy, {}), 0);
        devtest::gfx::LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        std::vector<uint32_t> pixels(static_cast<size_t>(width_) * height_);
        for (int32_t y = 0; y < height_; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * width_], locked.bits + y * locked.pitch,
                        static_cast<size_t>(width_) * 4);
        copy->unlockRect();
        return pixels;
    }

    static bool Near(uint32_t a, uint32_t b, int tolerance) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
                return false;
        }
        return true;
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace uitest
