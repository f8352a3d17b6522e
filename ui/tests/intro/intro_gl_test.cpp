// The intro picture drawn by the whole engine on OpenGL (SDL's offscreen driver): after the
// device made at 640 x 480 is switched to the settings' mode, and after later mode changes, the
// picture's four corners land where a centred 800 x 600 picture has them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "core/files/file_system.h"
#include "core/gfx/device.h"
#include "core/gfx/device_install.h"
#include "core/render/renderer_install.h"
#include "core/tests/engine/engine_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/images/image.h"
#include "ui/intro/intro.h"
#include "ui/intro/logo_window.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

// Mesa keeps allocations of its drivers for the whole process; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libGLX_mesa\nleak:libdbus-1.so\n";
}

namespace {

namespace gfx = plat::gfx;

// The colours of the picture's four quarters.
constexpr uint32_t kTopLeft = 0xFFFF0000u;
constexpr uint32_t kTopRight = 0xFF00FF00u;
constexpr uint32_t kBottomLeft = 0xFF0000FFu;
constexpr uint32_t kBottomRight = 0xFFFFFF00u;
constexpr uint32_t kIntroClear = 0xFF000000u;

std::vector<uint8_t> QuarteredPicture() {
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = 800;
    image.height = 600;
    image.data.resize(800 * 600 * 4);
    for (uint32_t y = 0; y < 600; ++y) {
        for (uint32_t x = 0; x < 800; ++x) {
            const uint32_t c =
                y < 300 ? (x < 400 ? kTopLeft : kTopRight) : (x < 400 ? kBottomLeft : kBottomRight);
            std::memcpy(&image.data[(y * 800 + x) * 4], &c, 4);
        }
    }
    std::vector<uint8_t> bytes;
    gfx::EncodeDds(image, &bytes);
    return bytes;
}

// The shared offscreen window with a GL system kept on it, so that the driver stays loaded while
// the engines of the tests make and drop their own windows.
void KeepDriverLoaded() {
    static plat::MainWindow* window = [] {
        plat::MainWindow* w =
            devtest::OffscreenGlWindow(devtest::GlDeviceTest::kGlWidth, devtest::GlDeviceTest::kGlHeight);
        if (!w) return w;
        std::string error;
        static gfx::System* keep = gfx::CreateGlSystem(w->nativeHandle(), &error).release();
        (void)keep;
        return w;
    }();
    (void)window;
}

// Shows the picture and grabs the frame at full fade.
class GrabbingIntroHost : public XEngineIntroHost {
public:
    explicit GrabbingIntroHost(qrvtest::SteppingCounter& counter) : counter_(counter) {}
    void sleep(uint32_t) override {}
    void renderFrame() override {
        counter_.ticks += 200000;  // the logo ages by the frame-step cap, 0.2 s, a frame
        XEngineIntroHost::renderFrame();
        ++frames;
    }
    bool pollNewPress() override {
        for (XWin* child : gDesktop->children) {
            auto* logo = dynamic_cast<enLogo*>(child);
            if (logo && logo->age > 1.5f && logo->age < 2.5f) {
                grab();
                return true;
            }
        }
        return false;
    }

    void grab() {
        enDevice* device = EngineDevice();
        std::shared_ptr<gfx::Surface> back, copy;
        ASSERT_EQ(device->getBackBuffer(&back), 0);
        const gfx::SurfaceDesc d = back->desc();
        width = static_cast<int32_t>(d.width);
        height = static_cast<int32_t>(d.height);
        ASSERT_EQ(device->d3dDevice()->createImageSurface(d.width, d.height, gfx::kFmtA8R8G8B8, &copy), 0);
        ASSERT_EQ(device->d3dDevice()->copyRects(*back, {}, *copy, {}), 0);
        gfx::LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        pixels.resize(static_cast<size_t>(width) * height);
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * width], locked.bits + y * locked.pitch,
                        static_cast<size_t>(width) * 4);
        copy->unlockRect();
    }

    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    int frames = 0;
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;

private:
    qrvtest::SteppingCounter& counter_;
};

bool CloseColour(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8)
            return false;
    }
    return true;
}

class IntroGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeepDriverLoaded();
        savedSettingsPath_ = GetSettingsPath();
        SetSettingsPath(dir / "settings.ini");
        ClearSettingsCache();
        std::filesystem::create_directories(dir / "data");
        const std::vector<uint8_t> picture = QuarteredPicture();
        std::ofstream(dir / "data/intro.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.data()),
                   static_cast<std::streamsize>(picture.size()));
        counter.stepMicroseconds = 0;
        SetPerformanceCounter(&counter);
        timerShutdown();
        gEngineFactories = enEngineFactories{};
        gEngineFactories.fileSystem = [this] {
            return std::make_unique<enFileSystemManager>(dir / "data\\*.dat", dir / "data");
        };
        gEngineFactories.sleep = [](uint32_t) {};
        InstallGraphicsDevice();
        InstallRenderer();
        InstallWindowTree();
    }
    void TearDown() override {
        ReleaseWindowTree();
        DestroyDesktop();
        engine.reset();
        SetWindowTreeHost(nullptr);
        gEngineFactories = enEngineFactories{};
        SetPerformanceCounter(nullptr);
        ClearSettingsCache();
        SetSettingsPath(savedSettingsPath_);
    }

    // The engine on a real window of SDL's offscreen driver, its settings as given.
    void Start(const std::string& settings) {
        std::ofstream(dir / "settings.ini", std::ios::trunc) << settings;
        ClearSettingsCache();
        engine = std::make_unique<enEngine>();
        ASSERT_EQ(engine->init(), kInitOk);
        ASSERT_NE(EngineDevice(), nullptr);
        ASSERT_NE(EngineDevice()->d3dDevice(), nullptr) << "no OpenGL device";
        CreateDesktop();
        engine->setClearColor(kIntroClear);
    }

    // The desktop's size as the device sees it.
    std::pair<int32_t, int32_t> Display() {
        const enDevice& device = *EngineDevice();
        const gfx::DisplayMode& desktop = device.adapters()[device.currentAdapter()].desktop;
        return {static_cast<int32_t>(desktop.width), static_cast<int32_t>(desktop.height)};
    }

    // Plays the intro, writes the frame at full fade as a PNG of the build folder, and checks
    // that window, back buffer, viewport and screen all have the size and that the picture's four
    // corners sit where a centred 800 x 600 picture has them, with the clear colour beyond.
    void ExpectCentredPicture(const std::string& pngName, int32_t width, int32_t height, bool fullScreen) {
        SCOPED_TRACE(pngName);
        const plat::WindowMode window = engine->window->mode();
        EXPECT_EQ(window.fullScreen, fullScreen);
        EXPECT_EQ(window.width, width);
        EXPECT_EQ(window.height, height);
        gfx::Viewport viewport;
        ASSERT_EQ(EngineDevice()->d3dDevice()->viewport(&viewport), 0);
        EXPECT_EQ(viewport.width, static_cast<uint32_t>(width));
        EXPECT_EQ(viewport.height, static_cast<uint32_t>(height));
        EXPECT_EQ(GetScreenSize().width, width);
        EXPECT_EQ(GetScreenSize().height, height);

        GrabbingIntroHost host(counter);
        PlayIntro({"intro"}, &host);
        ASSERT_FALSE(host.pixels.empty()) << "no frame at full fade";
        ASSERT_TRUE(qrvtest::WritePng(pngName, host.pixels.data(), host.width, host.height));
        EXPECT_EQ(host.width, width);
        EXPECT_EQ(host.height, height);
        const int32_t left = width / 2 - 400, top = height / 2 - 300;
        const struct {
            int32_t x, y;
            uint32_t colour;
        } probes[] = {
            {left + 2, top + 2, kTopLeft},      {left + 797, top + 2, kTopRight},
            {left + 2, top + 597, kBottomLeft}, {left + 797, top + 597, kBottomRight},
            {left - 3, top + 300, kIntroClear}, {left + 802, top + 300, kIntroClear},
            {width / 2, top - 3, kIntroClear},  {width / 2, top + 602, kIntroClear},
        };
        for (const auto& p : probes) {
            if (p.x < 0 || p.y < 0 || p.x >= host.width || p.y >= host.height) continue;
            EXPECT_TRUE(CloseColour(host.at(p.x, p.y), p.colour))
                << "at " << p.x << "," << p.y << ": " << std::hex << host.at(p.x, p.y);
        }
    }

    qrvtest::TempDir dir;
    qrvtest::SteppingCounter counter;
    std::unique_ptr<enEngine> engine;

private:
    std::string savedSettingsPath_;
};

// The device is made at 640 x 480 and switched to the settings' mode, then to others: a smaller
// window, one larger than the display (which gets the display's size) and full screen.
TEST_F(IntroGlTest, ThePictureIsWholeAndCentredAfterEachModeChange) {
    Start("[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nWidth=1024\nHeight=768\n");
    const auto [displayWidth, displayHeight] = Display();
    ExpectCentredPicture("intro_1024x768.png", 1024, 768, false);

    const struct {
        bool fullScreen;
        int32_t width, height;
        int32_t expectedWidth, expectedHeight;
        const char* png;
    } changes[] = {
        {false, 800, 600, 800, 600, "intro_800x600.png"},
        {false, displayWidth + 256, displayHeight + 192, displayWidth, displayHeight, "intro_larger.png"},
        {true, 1024, 768, displayWidth, displayHeight, "intro_full_screen.png"},
        {false, 1024, 768, 1024, 768, "intro_windowed_again.png"},
    };
    for (const auto& c : changes) {
        enEngineSettings record = engine->settings;
        record.fullScreen = c.fullScreen;
        record.width = c.width;
        record.height = c.height;
        engine->setVideoMode(record);
        ExpectCentredPicture(c.png, c.expectedWidth, c.expectedHeight, c.fullScreen);
    }
}

TEST_F(IntroGlTest, AProgramStartedInFullScreenShowsTheWholePicture) {
    Start("[Graphix]\nAutoDetectSettings=0\nFullScreen=1\nWidth=1024\nHeight=768\n");
    const auto [displayWidth, displayHeight] = Display();
    ExpectCentredPicture("intro_started_full_screen.png", displayWidth, displayHeight, true);
}

}  // namespace
