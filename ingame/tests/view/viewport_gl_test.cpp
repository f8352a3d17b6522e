// The 3D view draws the loaded sample planet through the renderer on OpenGL under SDL's offscreen
// driver; the frame is written as a PNG into QRV_TEST_PICTURES when that folder is given.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/gfx/null_device_host.h"
#include "core/mesh/mesh_resources.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "ingame/tests/view/viewport_test_support.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_slot.h"
#include "scene/terrain/map.h"

namespace {

namespace gfx = plat::gfx;

constexpr int32_t kPictureWidth = 1024;
constexpr int32_t kPictureHeight = 768;

// Stands between the device and the kept offscreen window. The client size is the fixed picture
// size whatever the window reports, so the back buffer and the pixel copy below agree on 1024 x
// 768; without a window the call still fills in the size but returns false.
class ViewportPictureHost : public enNullDeviceHost {
public:
    plat::MainWindow* window = nullptr;
    bool windowExists() override { return window && window->exists(); }
    void* nativeWindow() override { return window ? window->nativeHandle() : nullptr; }
    bool clientSize(uint32_t* w, uint32_t* h) override {
        *w = kPictureWidth;
        *h = kPictureHeight;
        return windowExists();
    }
};

TEST(ViewportGlTest, TheLoadedSamplePlanetIsDrawnThroughTheView) {
    plat::MainWindow* window = devtest::KeptOffscreenGlWindow(kPictureWidth, kPictureHeight);
    // A machine that cannot give an offscreen window or an OpenGL context skips the test instead
    // of failing it.
    if (!window) GTEST_SKIP() << "no offscreen window";
    std::string error;
    std::unique_ptr<gfx::System> system = gfx::CreateGlSystem(window->nativeHandle(), &error);
    if (!system) GTEST_SKIP() << "no OpenGL: " << error;
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    auto files = CreateGameFileSystem(effectstest::BuiltGameFolder() + "/data");
    auto resources = std::make_unique<enResourceManager>(*files);
    ViewportPictureHost host;
    host.window = window;
    auto device = std::make_unique<enDevice>(std::move(system), &host, resources.get());
    RegisterDeviceResources(*resources, *device);
    RegisterMeshResources(*resources);
    device->init(true, kPictureWidth, kPictureHeight);
    enVideoMode mode;
    mode.width = kPictureWidth;
    mode.height = kPictureHeight;
    mode.bitsPerPixel = 32;
    ASSERT_GE(device->changeVideoMode(&mode), 0);
    // From here on the terrain manager, water level, effects factory and maps folder are
    // program-wide settings, pointing at objects local to this test. The lines after the inner
    // block put them back before those objects go.
    SetTerrainResourceManager(resources.get());
    SetWaterShadingLevel(1);
    auto factory = std::make_unique<enEffectsFactory>();
    SetSceneEffectsFactory(factory.get());
    SetMapsFolder(effectstest::BuiltGameFolder() + "/maps/");
    {
        // The inner block ends the renderer, which holds a reference to the device, before the
        // resources and the device are released.
        enRenderer renderer(*device);
        renderer.screenWidth = kPictureWidth;
        renderer.screenHeight = kPictureHeight;
        renderer.restoreDeviceObjects();
        renderer.setShadowQuality(false, 0);
        renderer.waterShading = true;
        viewtest::FakeScreen screen;
        viewtest::FakeInputs inputs;
        auto* view = new X3DViewport();
        view->SetScreen(&screen);
        view->SetInputs(&inputs);
        view->LoadMap("sample_planet.map", false);
        ASSERT_TRUE(view->IsMapLoaded());
        enCameraSlotAdapter slot(view->Camera());
        renderer.camera = &slot;
        EXPECT_EQ(GetRendererView(), static_cast<enRendererView*>(view));
        const float* bg = view->Terrain()->backgroundColour;
        // Packs the terrain's three colour floats into ARGB with full alpha. Each is cut down to a
        // whole byte, so 0.5 gives 127; a value above 1 would spill into the neighbouring channel.
        const uint32_t clear = 0xFF000000u | static_cast<uint32_t>(bg[0] * 255) << 16 |
                               static_cast<uint32_t>(bg[1] * 255) << 8 | static_cast<uint32_t>(bg[2] * 255);
        device->setClearColorArgb(clear);
        slot.setViewport({0, 0, kPictureWidth, kPictureHeight, 0, 1}, enRenderer::kFieldOfView, enRenderer::kNearPlane,
                         enRenderer::kFarPlane);
        // The strait between the continents, and the trees and stones on the east coast.
        struct Aim {
            const char* picture;
            int32_t column, row;
            float height, back;
        };
        for (const Aim& aim : {Aim{"viewport_sample_planet.png", 24, 14, 420.0f, 420.0f},
                               Aim{"viewport_scenery.png", 35, 17, 160.0f, 160.0f}}) {
            gfx::Vec3 centre;
            view->Terrain()->hexToWorld(&centre, {aim.column, aim.row});
            // Yaw 0.35 and pitch 0.75 are radians, and row 3 of the matrix is the camera's
            // position. With height and back at 420 the camera stands 147 to the side, 420 up and
            // 420 back, about 445 away along the ground. That makes a slope of some 43 degrees,
            // matching the pitch, so the hex falls near the middle of the frame, where the check
            // below samples.
            gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(0.35f, 0.75f, 0.0f);
            m.m[3][0] = centre.x - aim.back * 0.35f;
            m.m[3][1] = centre.y + aim.height;
            m.m[3][2] = centre.z - aim.back;
            view->Camera()->setLocalMatrixUnclamped(m);
            view->Camera()->update(0.0f);
            renderer.drawFrame();

            std::shared_ptr<gfx::Surface> back, copy;
            ASSERT_GE(device->getBackBuffer(&back), 0);
            ASSERT_GE(device->d3dDevice()->createImageSurface(kPictureWidth, kPictureHeight, gfx::kFmtA8R8G8B8, &copy),
                      0);
            ASSERT_GE(device->d3dDevice()->copyRects(*back, {}, *copy, {}), 0);
            gfx::LockedRect locked;
            copy->lockRect(&locked, nullptr, 0);
            std::vector<uint32_t> pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight);
            // Copied row by row because the surface's pitch may exceed the 4096 bytes of a picture
            // row, while the vector is tightly packed.
            for (int32_t y = 0; y < kPictureHeight; ++y)
                std::memcpy(&pixels[static_cast<size_t>(y) * kPictureWidth],
                            static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                            kPictureWidth * 4);
            copy->unlockRect();
            // Only the picture depends on the folder; the pixel check runs either way.
            if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
                EXPECT_TRUE(qrvtest::WritePng(std::string(folder) + "/" + aim.picture, pixels.data(), kPictureWidth,
                                              kPictureHeight));
            }
            // The middle of the frame shows the planet, not the clear colour.
            const uint32_t middle =
                pixels[static_cast<size_t>(kPictureHeight / 2) * kPictureWidth + kPictureWidth / 2];
            // Alpha is masked off, as the clear colour's is always 0xFF and a difference there
            // alone would prove nothing.
            EXPECT_NE(middle & 0xFFFFFF, clear & 0xFFFFFF) << aim.picture;
        }
        // The renderer keeps a plain pointer to the slot, which wraps the view's camera, so it is
        // dropped before the view is destroyed.
        renderer.camera = nullptr;
        view->Destroy();
    }
    SetMapsFolder("./maps/");
    SetSceneEffectsFactory(nullptr);
    SetWaterShadingLevel(-1);
    SetTerrainResourceManager(nullptr);
    // The resources were registered against the device, so they are released while it still
    // exists.
    resources.reset();
    device.reset();
}

}  // namespace
