#pragma once
// The effects' OpenGL pixel tests: a device on the offscreen window whose resource manager the
// scene's builders use, a camera looking straight down on the ground (4 pixels a unit, x to the
// right and z up on screen), the textures "white.dds" and "beam_blue.dds" (0xFF40C0FF) in its
// data folder, and the frame written as a PNG to the folder named by QRV_TEST_PICTURES.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/gfx/device.h"
#include "core/gfx/textures/texture.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "scene/terrain/terrain_links.h"
#include "scene/tests/scene_test_support.h"

namespace effectsgltest {

namespace gfx = plat::gfx;

class EffectsGlTest : public devtest::GlDeviceTest {
protected:
    static constexpr float kPixelsPerUnit = 4.0f;

    void SetUp() override {
        savedDevice_ = gDevice;
        // The file system indexes its folder when it is made: the pictures are written first.
        WriteData("white.dds", devtest::SolidDds(4, 4, 0xFFFFFFFFu));
        WriteData("beam_blue.dds", devtest::SolidDds(4, 4, 0xFF40C0FFu));
        MakeGlDevice();
        SetTerrainResourceManager(resources.get());
        camera.view = gfx::MatrixLookAtLH({0, 100, 0}, {0, 0, 0}, {0, 0, 1});
        camera.projection =
            gfx::MatrixOrthoLH(kGlWidth / kPixelsPerUnit, kGlHeight / kPixelsPerUnit, 1, 1000);
        camera.width = kGlWidth;
        camera.height = kGlHeight;
        SetSceneCameras(&camera, nullptr);
        enResource* loaded = nullptr;
        ASSERT_EQ(resources->getResource("white.dds", &loaded, 0, true), 0);
        white = static_cast<enTexture*>(loaded);
        loaded = nullptr;
        ASSERT_EQ(resources->getResource("beam_blue.dds", &loaded, 0, true), 0);
        blue = static_cast<enTexture*>(loaded);
    }
    void TearDown() override {
        if (white) white->Release();
        if (blue) blue->Release();
        SetSceneCameras(nullptr, nullptr);
        SetTerrainResourceManager(nullptr);
        devtest::GlDeviceTest::TearDown();
        // Other tests of the program go on with the device they made.
        gDevice = savedDevice_;
    }

    // Clears, lets draw() list the scene, flushes the lists and reads the frame back.
    template <typename Draw>
    std::vector<uint32_t> Frame(const std::string& picture, Draw draw) {
        enRenderer renderer(*device);
        device->setClearColorArgb(0xFF202040u);
        EXPECT_EQ(device->checkDevice(), 0);
        device->clear();
        device->beginScene();
        draw();
        renderer.flushDrawLists(false);
        device->endScene();
        std::vector<uint32_t> p = ReadBack();
        if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
            EXPECT_TRUE(qrvtest::WritePng(std::string(folder) + "/" + picture, p, kGlWidth, kGlHeight));
        }
        return p;
    }

    // The pixel of a ground point (x, z).
    uint32_t At(const std::vector<uint32_t>& p, float x, float z) const {
        const int px = static_cast<int>(x * kPixelsPerUnit + kGlWidth / 2.0f);
        const int py = static_cast<int>(kGlHeight / 2.0f - z * kPixelsPerUnit);
        return p[static_cast<size_t>(py) * kGlWidth + static_cast<size_t>(px)];
    }

    scenetest::FakeCamera camera;
    enTexture* white = nullptr;
    enTexture* blue = nullptr;

private:
    enDevice* savedDevice_ = nullptr;
};

// The one suite of the effects' pixel tests: they share a process, which keeps the drawing
// driver loaded between them.
class EffectsPixelTest : public EffectsGlTest {};

}  // namespace effectsgltest
