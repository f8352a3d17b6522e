// The renderer in the engine: with the device and the renderer installed, a frame clears, draws
// the window tree and presents through enRenderer, the statistics overlay writes its frame-rate
// line in the interface font, and the settings' shadow switch reaches the renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/gfx/device.h"
#include "core/gfx/device_install.h"
#include "core/files/file_system.h"
#include "core/render/renderer.h"
#include "core/render/renderer_install.h"
#include "core/render/screen_text.h"
#include "core/render/stats_overlay.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/engine/engine_test_support.h"
#include "core/gfx/textures/texture.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/sys/clock.h"

namespace {

namespace gfx = plat::gfx;

std::unique_ptr<gfx::System> NullDrawing(void*, std::string*) {
    gfx::NullSystemConfig config;
    config.adapters.push_back(gfx::DefaultNullAdapter());
    return std::make_unique<gfx::NullSystem>(std::move(config));
}

class RendererInstallTest : public qrvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        data_ = dir / "data";
        std::filesystem::create_directories(data_);
        const std::vector<uint8_t> sheet = devtest::SolidDds(64, 16, 0xFFFFFFFFu);
        std::ofstream(data_ + "/systemfont10.dds", std::ios::binary)
            .write(reinterpret_cast<const char*>(sheet.data()), static_cast<std::streamsize>(sheet.size()));
        std::ofstream(data_ + "/systemfont10.fnt") << "uni0\r\nsystemfont10.dds\r\n8\r\n48 6 8 0 0\r\n";
        gEngineFactories.fileSystem = [this] {
            return std::make_unique<enFileSystemManager>(data_ + "\\*.dat", data_);
        };
        SetDrawingSystemMaker(NullDrawing);
        InstallGraphicsDevice();
        InstallRenderer();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        SetDrawingSystemMaker(nullptr);
    }
    gfx::NullDevice& null() { return *static_cast<gfx::NullDevice*>(EngineDevice()->d3dDevice()); }

    std::string data_;
};

// The SDL window is made for OpenGL only where the device will draw through GL; a run on another
// drawing system never loads the GL driver with its window.
TEST_F(RendererInstallTest, OnlyTheProgramsOwnGlDrawingAsksForAGlWindow) {
    ASSERT_TRUE(gEngineFactories.windowForOpenGl);
    EXPECT_FALSE(gEngineFactories.windowForOpenGl()) << "another drawing system";
    SetDrawingSystemMaker(nullptr);
    EXPECT_TRUE(gEngineFactories.windowForOpenGl()) << "the program's own GL drawing";
    SetDrawingSystemMaker(NullDrawing);
    EXPECT_FALSE(gEngineFactories.windowForOpenGl());
}

TEST_F(RendererInstallTest, FramesDrawTheWindowTreeAndTheFrameRateInTheSystemFont) {
    WriteSettings(
        "[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nDrawShadows=1\nShadowsLevel=4\n[misc]\nShowFPS=1\n");
    MakeEngine();
    ASSERT_EQ(initResult, kInitOk);
    ASSERT_NE(gRenderer, nullptr);
    EXPECT_TRUE(gRenderer->shadowsOn());
    EXPECT_EQ(gRenderer->shadowTextureCount(), 6);
    ASSERT_NE(gScreenCopyTexture, nullptr);
    EXPECT_EQ(gScreenCopyTexture->desc.width, 1024u);

    null().clearCalls();
    journal.events.clear();
    engine->renderFrame();
    EXPECT_EQ(journal.Count("draw"), 1);
    ASSERT_NE(EngineStatsOverlay(), nullptr);
    ASSERT_EQ(EngineStatsOverlay()->lastDrawn.size(), 1u);
    EXPECT_EQ(EngineStatsOverlay()->lastDrawn[0].text, "0");
    // The line's one glyph ('0'): two triangles, then the present.
    size_t draws = 0;
    for (const gfx::NullCallRecord& c : null().calls) {
        if (c.call == gfx::NullCall::kDrawPrimitive) {
            EXPECT_EQ(c.c, 2u);
            ++draws;
        }
    }
    EXPECT_EQ(draws, 1u);
    EXPECT_EQ(null().count(gfx::NullCall::kPresent), 1u);
}

TEST_F(RendererInstallTest, WithoutTheFrameRateNothingButTheWindowTreeIsDrawn) {
    WriteSettings("[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nDrawShadows=0\n");
    MakeEngine();
    ASSERT_NE(gRenderer, nullptr);
    EXPECT_FALSE(gRenderer->shadowsOn());
    null().clearCalls();
    engine->renderFrame();
    EXPECT_EQ(null().count(gfx::NullCall::kDrawPrimitive), 0u);
    EXPECT_EQ(null().count(gfx::NullCall::kPresent), 1u);
    // Switching shadows on in the settings record reaches the renderer with the next frame.
    engine->settings.drawShadows = 1;
    engine->settings.shadowsLevel = 3;
    engine->renderFrame();
    EXPECT_EQ(gRenderer->shadowTextureCount(), 7);
}

// Without a drawing system the program still runs on the null device, whose record of calls
// would otherwise grow with every frame for as long as the program runs.
TEST_F(RendererInstallTest, WithoutADrawingSystemFramesGoToANullDeviceThatKeepsNoRecord) {
    SetDrawingSystemMaker([](void*, std::string* error) -> std::unique_ptr<gfx::System> {
        *error = "no display";
        return nullptr;
    });
    WriteSettings("[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nDrawShadows=0\n");
    MakeEngine();
    ASSERT_EQ(initResult, kInitOk);
    ASSERT_NE(EngineDevice(), nullptr);
    journal.events.clear();
    for (int i = 0; i < 3; ++i) engine->renderFrame();
    EXPECT_EQ(journal.Count("draw"), 3);
    EXPECT_TRUE(null().calls.empty());
}

// A lost device skips frames; once it can be reset, the reset frame builds the glyphs of every
// text object again before drawing, and later frames do not.
TEST_F(RendererInstallTest, ScreenTextsAreRefilledAfterTheDeviceIsLostAndRestored) {
    // The frame-rate line keeps its text while the clock stands.
    plat::ManualClock clock;
    plat::SetClock(&clock);
    struct Restore {
        ~Restore() { plat::SetClock(nullptr); }
    } restore;
    WriteSettings("[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nDrawShadows=0\n[misc]\nShowFPS=1\n");
    MakeEngine();
    ASSERT_EQ(initResult, kInitOk);
    ASSERT_NE(EngineStatsOverlay(), nullptr);
    // The overlay's thirty lines are text objects of the private cache.
    enResourceManager& resources = *engine->resourceManager;
    EXPECT_GE(resources.countByType(9), enStatsOverlay::kLineCount);
    enScreenText* fps = EngineStatsOverlay()->line(0);
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->typeCode, 9);
    engine->renderFrame();
    engine->renderFrame();
    const uint32_t built = fps->rebuilds;
    ASSERT_GE(built, 1u);
    EXPECT_FALSE(engine->videoModeChanged);

    null().cooperativeLevel = gfx::kErrDeviceLost;
    null().clearCalls();
    engine->renderFrame();
    EXPECT_EQ(null().count(gfx::NullCall::kPresent), 0u) << "a lost device draws nothing";
    EXPECT_EQ(fps->rebuilds, built);

    null().cooperativeLevel = gfx::kErrDeviceNotReset;
    null().clearCalls();
    engine->renderFrame();
    null().cooperativeLevel = gfx::kOk;
    EXPECT_EQ(null().count(gfx::NullCall::kReset), 1u);
    EXPECT_EQ(null().count(gfx::NullCall::kPresent), 1u);
    EXPECT_EQ(fps->rebuilds, built + 1) << "the unchanged line was built again after the reset";
    EXPECT_FALSE(engine->videoModeChanged);
    size_t triangles = 0;
    for (const gfx::NullCallRecord& c : null().calls)
        if (c.call == gfx::NullCall::kDrawPrimitive) triangles += c.c;
    EXPECT_EQ(triangles, 2u) << "the frame-rate line shows after the reset";

    engine->renderFrame();
    EXPECT_EQ(fps->rebuilds, built + 1) << "once per change";
}

}  // namespace
