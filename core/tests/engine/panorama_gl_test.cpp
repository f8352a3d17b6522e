// The engine's panorama on the OpenGL device (SDL's offscreen driver): each frame's middle column
// is copied into the wide picture while the camera turns, and the finished picture is written as
// "composed.bmp". The view shows a picture of known columns that slides one column per turn, so
// the panorama must hold those columns in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/engine/engine.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_install.h"
#include "core/gfx/textures/texture.h"
#include "core/render/complex_sprite.h"
#include "core/render/renderer_install.h"
#include "core/tests/engine/engine_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/images/image.h"

namespace {

namespace gfx = plat::gfx;

// The view's height sets the size of the panorama: 6 x 32 = 192 strips, each one pixel wide.
constexpr int32_t kViewWidth = 160;
constexpr int32_t kViewHeight = 32;
// Wide enough for a whole turn, whose last strip shows column 17 + 191 = 208, and small enough
// that a column number fits in one colour byte.
constexpr uint32_t kPictureWidth = 256;
// The picture's left edge in the first frame: the view's middle column shows picture column 16.
constexpr int32_t kFirstLeft = kViewWidth / 2 - 16;

// Column c of the picture: red c, green 255 - c, blue 0x40.
uint32_t ColumnColour(uint32_t c) {
    // Column 16 gives 0xFF10EF40. Red rises as green falls, so the colour encodes the column it
    // belongs to.
    return 0xFF000000u | (c << 16) | ((255u - c) << 8) | 0x40u;
}

// Every row is the same, so the expected colours depend on the column alone. The picture is
// encoded as DDS because the engine loads it by file name from the data folder.
std::vector<uint8_t> ColumnsPicture() {
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = kPictureWidth;
    image.height = kViewHeight;
    image.data.resize(static_cast<size_t>(kPictureWidth) * kViewHeight * 4);
    for (uint32_t y = 0; y < static_cast<uint32_t>(kViewHeight); ++y) {
        for (uint32_t x = 0; x < kPictureWidth; ++x) {
            const uint32_t c = ColumnColour(x);
            std::memcpy(&image.data[(y * kPictureWidth + x) * 4], &c, 4);
        }
    }
    std::vector<uint8_t> bytes;
    gfx::EncodeDds(image, &bytes);
    return bytes;
}

// Ignores the pointer it is passed and makes the GL system on the offscreen window kept for the
// tests. With no such window it returns null, and SetUp cannot get past its device checks.
std::unique_ptr<gfx::System> GlOnTheSharedWindow(void*, std::string* error) {
    plat::MainWindow* window =
        devtest::KeptOffscreenGlWindow(devtest::GlDeviceTest::kGlWidth, devtest::GlDeviceTest::kGlHeight);
    if (!window) return nullptr;
    return gfx::CreateGlSystem(window->nativeHandle(), error);
}

// Records the turns instead of moving a view: the count shifts the picture in SlidingPictureTree,
// and the summed angle lets a test check the full turn. The sum is a double to keep rounding small
// over 193 steps.
class TurningCamera : public enCameraSlot {
public:
    void setLimits(float, float, float, float) override {}
    void rotateYaw(float radians) override {
        ++turns;
        yaw += radians;
    }
    int turns = 0;
    double yaw = 0.0;
};

// The view: the picture of known columns, slid left by one column for each turn of the camera.
class SlidingPictureTree : public qrvtest::FakeWindowTreeHost {
public:
    using FakeWindowTreeHost::FakeWindowTreeHost;
    // After n turns the left edge is at 64 - n, so the view's middle column, 80, shows picture
    // column 16 + n. Nothing is drawn while either pointer is null, as before SetUp has set them.
    void drawWindows() override {
        if (sprite && camera) sprite->draw(static_cast<float>(kFirstLeft - camera->turns), 0.0f);
    }
    enComplexSprite* sprite = nullptr;
    TurningCamera* camera = nullptr;
};

class PanoramaGlTest : public qrvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::create_directories(dir / "data");
        const std::vector<uint8_t> picture = ColumnsPicture();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine looks for it.
        std::ofstream(dir / "data/columns.dds", std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.data()),
                   static_cast<std::streamsize>(picture.size()));
        gEngineFactories.fileSystem = [this] {
            return std::make_unique<enFileSystemManager>(dir / "data/*.dat", dir / "data");
        };
        gEngineFactories.camera = [this] {
            auto made = std::make_unique<TurningCamera>();
            // Ownership leaves with the returned pointer; the plain one kept here serves the turn
            // counts and is valid only while the camera lives.
            camera = made.get();
            return made;
        };
        SetDrawingSystemMaker(GlOnTheSharedWindow);
        InstallGraphicsDevice();
        InstallRenderer();
        SetWindowTreeHost(&tree);
        WriteSettings("[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nWidth=" + std::to_string(kViewWidth) +
                      "\nHeight=" + std::to_string(kViewHeight) + "\nDrawShadows=0\n");
        MakeEngine();
        ASSERT_EQ(initResult, kInitOk);
        ASSERT_NE(EngineDevice(), nullptr);
        ASSERT_NE(EngineDevice()->d3dDevice(), nullptr) << "no OpenGL device";
        enTexture* texture = nullptr;
        ASSERT_GE(engine->resourceManager->getResourceAs<enTexture>("columns.dds", &texture, 2, true), 0);
        tree.sprite = new enComplexSprite();
        tree.sprite->setTexture(texture);
        tree.sprite->setMaterial(4);
        texture->Release();
        tree.camera = camera;
        engine->setClearColor(0xFF000000u);
        engine->panoramaFile = dir / "composed.bmp";
    }
    void TearDown() override {
        // TearDown also runs when an assertion stopped SetUp, hence the check. The sprite is
        // released while the engine still exists, and the null keeps the tree from drawing it
        // afterwards.
        if (tree.sprite) tree.sprite->Release();
        tree.sprite = nullptr;
        engine.reset();
        SetDrawingSystemMaker(nullptr);
        EngineFixture::TearDown();
    }

    // The written panorama, decoded.
    gfx::Image Composed() {
        std::ifstream in(dir / "composed.bmp", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        gfx::Image image;
        std::string error;
        // A function that returns a value cannot use ASSERT, so a failed decode is recorded and
        // the image returned anyway; the callers assert its size before they read pixels.
        EXPECT_TRUE(gfx::DecodeImage(bytes.data(), bytes.size(), &image, &error)) << error;
        return image;
    }
    static uint32_t PixelAt(const gfx::Image& image, uint32_t x, uint32_t y) {
        uint32_t v = 0;
        // Takes four bytes a pixel and rows without padding; x and y must lie inside the image.
        std::memcpy(&v, image.data.data() + (static_cast<size_t>(y) * image.width + x) * 4, 4);
        return v;
    }
    static bool Near(uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
                return false;
        }
        return true;
    }

    SlidingPictureTree tree{journal};
    TurningCamera* camera = nullptr;
};

TEST_F(PanoramaGlTest, OneTurnOfMiddleColumnsBecomesComposedBmp) {
    engine->beginPanorama();
    EXPECT_TRUE(engine->panorama);
    EXPECT_TRUE(engine->drawAll);
    EXPECT_TRUE(engine->isTimerPaused());
    // 6 x 32 strips of one pixel, and the frame before the first turn.
    ASSERT_EQ(engine->captureCount, 6 * kViewHeight + 1);
    EXPECT_FLOAT_EQ(engine->panoramaStep, 2.0f * 3.14159265f / (6 * kViewHeight));
    EXPECT_FLOAT_EQ(engine->timer->frameStepCap, 0.04f);
    // With the index at -1 the first frame takes no strip, so 193 frames give 192 strips.
    EXPECT_EQ(engine->stripIndex, -1);

    int frames = 0;
    while (engine->captureCount > 0 && frames < 1000) {
        const int32_t before = engine->captureCount;
        engine->renderFrame();
        ++frames;
        ASSERT_EQ(engine->captureCount, before - 1) << "one strip a frame";
    }
    EXPECT_EQ(frames, 6 * kViewHeight + 1);
    EXPECT_EQ(camera->turns, frames);
    // The camera turns in the first frame too, which makes 193 steps of a 192nd: one more than the
    // full circle.
    EXPECT_NEAR(camera->yaw, 2.0 * 3.14159265 * frames / (6 * kViewHeight), 1e-3) << "one full turn";
    EXPECT_FALSE(engine->panorama);
    EXPECT_TRUE(engine->drawAll) << "the draw-all flag stays";
    EXPECT_FALSE(engine->isTimerPaused());

    const gfx::Image composed = Composed();
    ASSERT_EQ(composed.width, static_cast<uint32_t>(6 * kViewHeight));
    ASSERT_EQ(composed.height, static_cast<uint32_t>(kViewHeight));
    std::vector<uint32_t> argb(composed.width * composed.height);
    std::memcpy(argb.data(), composed.data.data(), argb.size() * 4);
    ASSERT_TRUE(qrvtest::WritePng("panorama_composed.png", argb.data(), static_cast<int32_t>(composed.width),
                                  static_cast<int32_t>(composed.height)));
    // Strip c was taken in the frame after turn c + 1: the view's middle showed picture column 17 + c.
    for (uint32_t c = 0; c < composed.width; ++c) {
        for (uint32_t y : {0u, 15u, static_cast<uint32_t>(kViewHeight) - 1}) {
            // Strip 0 has to show picture column 17, and strip 191 column 208, whose colour is
            // 0xFFD02F40.
            ASSERT_TRUE(Near(PixelAt(composed, c, y), ColumnColour(17 + c)))
                << "column " << c << " row " << y << ": " << std::hex << PixelAt(composed, c, y);
        }
    }
}

TEST_F(PanoramaGlTest, APanoramaStartedByItsFlagAndACountCapturesAndCountsDown) {
    engine->panorama = true;
    engine->captureCount = 3;
    // Without beginPanorama no frame goes by before the first strip: each count is a strip, and
    // the first is taken before any turn, so the columns start at 16 instead of 17.
    for (int32_t expected : {2, 1, 0}) {
        engine->renderFrame();
        EXPECT_EQ(engine->captureCount, expected);
    }
    EXPECT_FALSE(engine->panorama);
    EXPECT_FALSE(engine->isTimerPaused()) << "no set-up took a pause, so none is undone";
    EXPECT_EQ(camera->turns, 3);
    const gfx::Image composed = Composed();
    ASSERT_EQ(composed.width, 3u);
    ASSERT_EQ(composed.height, static_cast<uint32_t>(kViewHeight));
    for (uint32_t c = 0; c < 3; ++c) EXPECT_TRUE(Near(PixelAt(composed, c, 8), ColumnColour(16 + c))) << c;

    engine->renderFrame();
    EXPECT_EQ(engine->captureCount, 0) << "the count stays at 0 when done";
}

}  // namespace
