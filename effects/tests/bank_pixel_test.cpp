// One frame of effects the bank built, drawn by the OpenGL device in the shared offscreen window
// from the game folder's content: a tank model (kind 84) with its explosion sprite, a beam to a
// second tank, and a projected sprite under it, seen from above. The frame is read back and, when
// QRV_TEST_PICTURES names a folder, written there as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/gfx/device.h"
#include "core/mesh/mesh_resources.h"
#include "core/render/bitmap_font.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "effects/tests/bank_engine_support.h"
#include "scene/effect.h"
#include "scene/models/model_links.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace effectstest;

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 192;

enResourceManager* gPixelResources = nullptr;

struct Pixel {
    int32_t x = 0;
    int32_t y = 0;
};

enRigidSkinnedMesh* PixelMesh(const std::string& name) {
    enRigidSkinnedMesh* mesh = nullptr;
    gPixelResources->getResourceAs(name, &mesh, 0, true);
    return mesh;
}

enTexture* PixelTexture(const std::string& name) {
    enTexture* texture = nullptr;
    gPixelResources->getResourceAs(name, &texture, 0, true);
    return texture;
}

class BankPixelTest : public devtest::DeviceTest {
protected:
    void SetUp() override {
        savedDevice_ = gDevice;
        window_ = devtest::KeptOffscreenGlWindow(kWidth, kHeight);
        window_ = devtest::OffscreenGlWindow(kWidth, kHeight);
        ASSERT_NE(window_, nullptr);
        files = CreateGameFileSystem(BuiltGameFolder() + "/data");
        resources = std::make_unique<enResourceManager>(*files);
        std::string error;
        std::unique_ptr<plat::gfx::System> gl = plat::gfx::CreateGlSystem(window_->nativeHandle(), &error);
        ASSERT_NE(gl, nullptr) << error;
        host_.window = window_;
        device = std::make_unique<enDevice>(std::move(gl), &host_, resources.get());
        RegisterDeviceResources(*resources, *device);
        RegisterMeshResources(*resources);
        RegisterFontResources(*resources);
        device->init(true, kWidth, kHeight);
        enVideoMode mode;
        mode.width = kWidth;
        mode.height = kHeight;
        mode.bitsPerPixel = 32;
        ASSERT_EQ(device->changeVideoMode(&mode), 0);
        gPixelResources = resources.get();
        SetTerrainResourceManager(resources.get());
        SetParticleResourceManager(resources.get());
        SetModelLoaders(PixelMesh, PixelTexture);
        SetSceneEffectsFactory(&factory_);
        camera_.view = gfx::MatrixLookAtLH({0, 260, -200}, {0, 0, 0}, {0, 1, 0});
        camera_.projection = gfx::MatrixPerspectiveFovLH(0.8f, float(kWidth) / float(kHeight), 1, 2000);
        camera_.width = kWidth;
        camera_.height = kHeight;
        SetSceneCameras(&camera_, nullptr);
    }
    void TearDown() override {
        SetSceneCameras(nullptr, nullptr);
        SetSceneEffectsFactory(nullptr);
        SetModelLoaders(nullptr, nullptr);
        SetParticleResourceManager(nullptr);
        SetTerrainResourceManager(nullptr);
        gPixelResources = nullptr;
        resources.reset();
        device.reset();
        gDevice = savedDevice_;
    }

    std::vector<uint32_t> ReadBack() {
        std::shared_ptr<plat::gfx::Surface> back, copy;
        EXPECT_EQ(device->getBackBuffer(&back), 0);
        EXPECT_EQ(device->d3dDevice()->createImageSurface(kWidth, kHeight, plat::gfx::kFmtA8R8G8B8, &copy), 0);
        EXPECT_EQ(device->d3dDevice()->copyRects(*back, {}, *copy, {}), 0);
        plat::gfx::LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * kWidth], locked.bits + y * locked.pitch, kWidth * 4);
        copy->unlockRect();
        return pixels;
    }

    // The frame of the nodes' draw calls.
    std::vector<uint32_t> Frame(const std::vector<enTransform*>& nodes) {
        enRenderer renderer(*device);
        renderer.screenWidth = kWidth;
        renderer.screenHeight = kHeight;
        device->setClearColorArgb(0xFF202040u);
        EXPECT_EQ(device->checkDevice(), 0);
        device->clear();
        device->beginScene();
        for (enTransform* node : nodes) {
            if (enEffect* effect = node->asEffect()) effect->draw();
        }
        renderer.flushDrawLists(false);
        device->endScene();
        return ReadBack();
    }

    // Where the camera shows the world point, in pixels of the frame.
    Pixel ScreenPoint(const gfx::Vec3& world) const {
        const gfx::Vec3 clip = gfx::Vec3TransformCoord(world, gfx::MatrixMultiply(camera_.view, camera_.projection));
        return {static_cast<int32_t>((clip.x + 1.0f) * 0.5f * kWidth), static_cast<int32_t>((1.0f - clip.y) * 0.5f * kHeight)};
    }

    enEffectsFactory factory_;
    scenetest::FakeCamera camera_;
    devtest::WindowHost host_;
    plat::MainWindow* window_ = nullptr;
    enDevice* savedDevice_ = nullptr;
};

TEST_F(BankPixelTest, BuiltEffectsAreDrawn) {
    enTransform* tank = factory_.createEffect(84, nullptr, nullptr);
    enTransform* enemy = factory_.createEffect(138, nullptr, nullptr);
    ASSERT_NE(tank, nullptr);
    ASSERT_NE(enemy, nullptr);
    tank->setLocalPosition(-60, 0, 0);
    enemy->setLocalPosition(80, 0, 40);
    tank->currentCommand.target = enemy;
    tank->currentCommand.command = 2;
    tank->update(0.0001f);
    enemy->update(0.0001f);

    const std::vector<uint32_t> empty = Frame({});
    enTransform* flash = factory_.createEffect(44, enemy, nullptr);
    enTransform* beam = factory_.createEffect(5, tank, nullptr);
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(beam, nullptr);
    beam->currentCommand.command = 2;  // the fire command that shows it
    tank->update(0.05f);
    enemy->update(0.05f);
    const std::vector<uint32_t> frame = Frame({tank, enemy});
    if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
        EXPECT_TRUE(qrvtest::WritePng(std::string(folder) + "/bank_effects.png", frame, kWidth, kHeight));
    }

    // Something was drawn over the cleared frame where the tanks and their effects stand.
    size_t changed = 0;
    for (size_t i = 0; i < frame.size(); ++i) changed += (frame[i] & 0xFFFFFF) != (empty[i] & 0xFFFFFF) ? 1 : 0;
    EXPECT_GT(changed, frame.size() / 50);

    // The same tanks without their beam and flash: the beam's pixels lie between the two, the
    // flash's around the enemy, and nothing else of the frame changes.
    tank->removeEffect(beam);
    enemy->removeEffect(flash);
    const std::vector<uint32_t> tanksAlone = Frame({tank, enemy});
    const Pixel from = ScreenPoint({-60, 0, 0});
    const Pixel to = ScreenPoint({80, 0, 40});
    const auto differs = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
        const size_t i = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
        return (frame[i] & 0xFFFFFF) != (tanksAlone[i] & 0xFFFFFF);
    };
    // Changed pixels within the radius of the point.
    const auto changedAround = [&](Pixel at, int32_t radius) {
        int32_t n = 0;
        for (int32_t y = at.y - radius; y <= at.y + radius; ++y)
            for (int32_t x = at.x - radius; x <= at.x + radius; ++x) n += differs(x, y) ? 1 : 0;
        return n;
    };
    // Along the middle of the line between the tanks, clear of both models.
    int32_t beamProbes = 0;
    for (int step = 3; step <= 7; ++step) {
        const Pixel at{from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10};
        beamProbes += changedAround(at, 12) > 0 ? 1 : 0;
    }
    EXPECT_GE(beamProbes, 4) << "the beam between the tanks is missing";
    EXPECT_GT(changedAround(to, 16), 8) << "the flash at the enemy is missing";
    // Away from both (the frame's corners), the two frames are the same.
    for (Pixel corner : {Pixel{8, 8}, Pixel{kWidth - 9, 8}, Pixel{8, kHeight - 9}, Pixel{kWidth - 9, kHeight - 9}})
        EXPECT_EQ(changedAround(corner, 6), 0) << corner.x << "," << corner.y;

    flash->Release();
    beam->Release();
    tank->removeAllEffects();
    enemy->removeAllEffects();
    tank->currentCommand = enSceneCommand{};
    tank->Release();
    enemy->Release();
}

}  // namespace
