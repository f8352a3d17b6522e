// The intro's pictures: each intro name's still picture shown centred with its timed fade in its
// own frame loop, skipped when missing, cut short by a new key or button press.
#include <gtest/gtest.h>

#include <cstring>

#include "core/render/complex_sprite.h"
#include "core/engine/engine.h"
#include "core/base/engine_time.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "ui/intro/intro.h"
#include "ui/intro/logo_window.h"
#include "ui/win.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"
#include "platform/sys/clock.h"

namespace {

using namespace devtest;

class FakeIntroHost : public XIntroHost {
public:
    std::vector<std::string> present;
    std::vector<std::string> events;
    int frames = 0;
    int pressAtFrame = -1;
    int signalAtFrame = -1;
    std::vector<float> alphas;  // the picture's fade at each frame
    std::vector<float> lefts;   // the quad's left edge at each frame
    enRenderer* renderer = nullptr;

    void resetInput() override { events.push_back("reset"); }
    bool fileExists(const std::string& name) override {
        for (const std::string& p : present)
            if (p == name) return true;
        return false;
    }
    void sleep(uint32_t ms) override { events.push_back("sleep " + std::to_string(ms)); }
    void hideCursors() override {}
    void renderFrame() override {
        ++frames;
        gFrameTime = 0.1f;
        DrawWindowTree();
        for (XWin* child : gDesktop->children) {
            if (auto* logo = dynamic_cast<enLogo*>(child)) {
                if (logo->age < 0.0f) continue;
                alphas.push_back(logo->sprite()->color[3]);
                uint8_t* bytes = nullptr;
                logo->sprite()->item.vertexBuffer->lock(&bytes);
                float left = 0;
                std::memcpy(&left, bytes, 4);
                logo->sprite()->item.vertexBuffer->unlock(false);
                lefts.push_back(left);
            }
        }
        renderer->flushDrawLists(false);
    }
    bool pollNewPress() override { return frames == pressAtFrame; }
    void pumpMessages() override {}
    bool closeSignalled() override { return signalAtFrame >= 0 && frames >= signalAtFrame; }
    void checkDevice() override {}
    void restoreCursorMode() override { events.push_back("cursor mode"); }
    void waitForNextFrame() override { ++frameWaits; }
    int frameWaits = 0;
};

class IntroTest : public DeviceTest {
protected:
    void SetUp() override {
        WriteData("intro.jpg", SolidDds(64, 64, 0xFF808080u));
        WriteData("feldcrest.jpg", SolidDds(64, 64, 0xFF404040u));
        MakeDevice(DefaultConfig(), true);
        gEngineFactories = enEngineFactories{};
        engine = std::make_unique<enEngine>();
        engine->resourceManager = std::move(resources);
        renderer = std::make_unique<enRenderer>(*device);
        host.renderer = renderer.get();
        host.present = {"intro.jpg"};
        InstallWindowTree();
        SetScreenSize(1024, 768);
        CreateDesktop();
    }
    void TearDown() override {
        ReleaseWindowTree();
        EXPECT_TRUE(gWindowRegistry.empty());
        SetWindowTreeHost(nullptr);
        renderer.reset();
        engine.reset();
        gEngineFactories = enEngineFactories{};
    }

    std::unique_ptr<enEngine> engine;
    std::unique_ptr<enRenderer> renderer;
    FakeIntroHost host;
};

TEST(LogoFade, RisesHoldsAndFalls) {
    const struct {
        float age, fade;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {2.9f, 1.0f},
                 {3.5f, 0.5f}, {4.0f, 0.0f}, {4.5f, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(enLogo::FadeOf(c.age), c.fade) << c.age;
}

TEST_F(IntroTest, APictureFadesInAndOutCentredThenGoes) {
    PlayIntro({"intro"}, &host);
    // 4.1 s at 0.1 s a frame: the age starts 0.1 s before the fade and the picture goes once
    // the age passes 4.
    EXPECT_EQ(host.frames, 42);
    ASSERT_EQ(host.alphas.size(), 42u);
    EXPECT_NEAR(host.alphas[5], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(host.alphas[20], 1.0f);
    EXPECT_NEAR(host.alphas[35], 0.5f, 0.01f);
    EXPECT_LT(host.alphas.back(), 0.05f);
    // Centred: 1024 / 2 - 400, less the half pixel.
    EXPECT_FLOAT_EQ(host.lefts.front(), 111.5f);
    EXPECT_EQ(host.events, (std::vector<std::string>{"reset", "sleep 35", "cursor mode"}));
    EXPECT_TRUE(gDesktop->children.empty());
}

TEST_F(IntroTest, MissingPicturesAreSkippedWithoutFrames) {
    PlayIntro({"feldcrest", "intro"}, &host);
    EXPECT_EQ(host.frames, 42);
    EXPECT_EQ(host.events, (std::vector<std::string>{"reset", "reset", "sleep 35", "cursor mode"}));
    host.frames = 0;
    host.present.clear();
    PlayIntro({"feldcrest", "intro"}, &host);
    EXPECT_EQ(host.frames, 0);
}

TEST_F(IntroTest, ANewPressEndsThePicture) {
    host.pressAtFrame = 3;
    PlayIntro({"intro"}, &host);
    EXPECT_EQ(host.frames, 3);
    EXPECT_TRUE(gDesktop->children.empty());
}

TEST_F(IntroTest, ATerminationSignalEndsTheWholeIntroAtOnce) {
    host.present = {"feldcrest.jpg", "intro.jpg"};
    host.signalAtFrame = 3;
    PlayIntro({"feldcrest", "intro"}, &host);
    EXPECT_EQ(host.frames, 3);
    EXPECT_EQ(host.events, (std::vector<std::string>{"reset", "sleep 35", "cursor mode"}))
        << "the second picture never starts";
    EXPECT_TRUE(gDesktop->children.empty());
}

// A still picture is drawn no more often than the engine's frame-rate limit: each frame waits out
// what is left of 1000 / refresh-rate milliseconds on the clock, and a frame that took longer
// waits nothing.
TEST_F(IntroTest, StillFramesWaitOutTheFrameRateLimit) {
    struct PacingHost : XEngineIntroHost {
        std::vector<uint32_t> sleeps;
        void sleep(uint32_t ms) override { sleeps.push_back(ms); }
    } pacing;
    plat::ManualClock clock(1000);
    plat::SetClock(&clock);
    engine->settings.refreshRate = 50;  // 20 ms a frame
    pacing.waitForNextFrame();          // the first frame has nothing to wait for
    clock.Advance(5);
    pacing.waitForNextFrame();
    clock.Advance(25);
    pacing.waitForNextFrame();
    clock.Advance(20);
    pacing.waitForNextFrame();
    plat::SetClock(nullptr);
    EXPECT_EQ(pacing.sleeps, (std::vector<uint32_t>{15}));
    // Every frame of the picture goes through the wait.
    PlayIntro({"intro"}, &host);
    EXPECT_EQ(host.frameWaits, host.frames);
}

}  // namespace
