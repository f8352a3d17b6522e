// The device's mode list, creation, resets and mode changes, gamma, clear colour, cursor and
// screenshots, on the null drawing device.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/gfx/device.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/base/user_data/user_folders.h"
#include "platform/gfx/images/image.h"

namespace {

using namespace devtest;

// Runs enDevice through its life on the null device: mode listing, creation, video mode changes,
// loss and reset, gamma, cursor and screenshots. A test describes the display adapters in a
// config, in several cases built by OneAdapter, and MakeDevice creates a device on it. The calls
// that reach the null device, the events and sizes the host receives and the log lines then show
// what happened and in what order. These records pile up within a test, so steps that count calls
// may have to clear them first.
gfx::NullSystemConfig OneAdapter(std::vector<gfx::DisplayMode> modes,
                                 gfx::DisplayMode desktop = {1024, 768, 75, gfx::kFmtX8R8G8B8}) {
    gfx::NullSystemConfig config;
    gfx::NullAdapterConfig a = gfx::DefaultNullAdapter();
    a.modes = std::move(modes);
    a.desktop = desktop;
    config.adapters.push_back(a);
    return config;
}

using Modes = std::vector<enModeListEntry>;

bool operator==(const enModeListEntry& a, const enModeListEntry& b) {
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel;
}

TEST_F(DeviceTest, ModeListDropsSmallModesMergesRefreshRatesAndSorts) {
    const gfx::Format x = gfx::kFmtX8R8G8B8;
    // Three modes fall short of 640 x 480, two of them by one pixel in one dimension. The 16-bit
    // 800 x 600 mode is left out too: it makes no entry and does not count as a second sighting,
    // as the rate 0 below shows.
    MakeDevice(OneAdapter({{1280, 1024, 60, x},
                           {320, 240, 60, x},
                           {639, 480, 60, x},
                           {640, 479, 60, x},
                           {800, 600, 60, x},
                           {640, 480, 60, x},
                           {640, 480, 85, x},
                           {1280, 1024, 75, x},
                           {800, 600, 60, gfx::kFmtR5G6B5}}));
    Modes modes;
    device->enumModes(modes);
    const Modes expected = {{640, 480, 32}, {800, 600, 32}, {1280, 1024, 32}};
    ASSERT_EQ(modes.size(), expected.size());
    // Compared one by one, because the operator above is in an unnamed namespace, where EXPECT_EQ
    // on the vectors would not find it.
    for (size_t i = 0; i < modes.size(); ++i) EXPECT_TRUE(modes[i] == expected[i]) << i;
    const std::vector<enDeviceMode>& list = device->adapters()[0].devices[0].modes;
    // Seen twice: the desktop's rate, or 60 when the mode is larger than the desktop; once: 0.
    EXPECT_EQ(list[0].refreshRate, 75u);
    EXPECT_EQ(list[1].refreshRate, 0u);
    // 1280 x 1024 exceeds the 1024 x 768 desktop, which gives it 60 instead of 75.
    EXPECT_EQ(list[2].refreshRate, 60u);
}

TEST_F(DeviceTest, DefaultModeIsTheLast800x600OrElseTheFirstMode) {
    const gfx::Format x = gfx::kFmtX8R8G8B8;
    // The expected value is an index into the device's mode list. The first case has no 800 x 600
    // mode and falls back to 0; the third has two, in different formats, and the later one wins.
    struct Case {
        std::vector<gfx::DisplayMode> modes;
        uint32_t expected;
    } cases[] = {
        {{{640, 480, 60, x}, {1024, 768, 60, x}}, 0},
        {{{640, 480, 60, x}, {800, 600, 60, x}, {1024, 768, 60, x}}, 1},
        {{{800, 600, 60, gfx::kFmtA8R8G8B8}, {800, 600, 60, x}, {1024, 768, 60, x}}, 1},
    };
    for (const Case& c : cases) {
        gfx::NullSystemConfig config = OneAdapter(c.modes);
        config.adapters[0].displayFormats.push_back(gfx::kFmtA8R8G8B8);
        MakeDevice(config);
        EXPECT_EQ(device->adapters()[0].devices[0].currentMode, c.expected);
    }
}

TEST_F(DeviceTest, NoUsableAdapterShowsTheErrorAndLeavesNoDevice) {
    // The first case has 32-bit modes that are too small, the second has modes large enough but
    // with 16-bit colour. The desktop is 16-bit in both.
    struct Case {
        const char* what;
        std::vector<gfx::DisplayMode> modes;
    } cases[] = {
        {"modes below 640 x 480", {{320, 240, 60, gfx::kFmtX8R8G8B8}, {512, 384, 60, gfx::kFmtX8R8G8B8}}},
        {"a desktop of 16-bit modes", {{800, 600, 60, gfx::kFmtR5G6B5}, {1024, 768, 60, gfx::kFmtR5G6B5}}},
    };
    for (const Case& c : cases) {
        host.errorText.clear();
        MakeDevice(OneAdapter(c.modes, {1024, 768, 60, gfx::kFmtR5G6B5}));
        // The enDevice object exists even so; what is missing is the drawing device inside it.
        EXPECT_EQ(device->d3dDevice(), nullptr) << c.what;
        EXPECT_EQ(host.errorText,
                  "Could not find a display this program can use: it needs OpenGL 4.5 with 32-bit colour at "
                  "640 x 480 or more.\n\nApplication must exit...")
            << c.what;
    }
    EXPECT_EQ(log.Count("\tDevice is not ready"), 2);
}

TEST_F(DeviceTest, CreationChoosesBehaviourDepthFormatAndClearFlags) {
    // Hardware vertex processing needs both the transform-and-light capability and vertex shader
    // 1.1: the third row lacks the version, the fourth the capability, and both fall back to
    // software. The pure flag is added in the row that offers it. D16 is passed over when D24S8 or
    // D32 is offered. The clear flags are 7 with D24S8, which has stencil bits, and 3 with the
    // other formats.
    struct Case {
        uint32_t devCaps;
        uint32_t vertexShaderVersion;
        std::vector<gfx::Format> depth;
        uint32_t behavior;
        const char* description;
        gfx::Format depthFormat;
        uint32_t clearFlags;
    } cases[] = {
        {gfx::kDevCapsHwTransformAndLight | gfx::kDevCapsPureDevice,
         gfx::VertexShaderVersion(1, 1),
         {gfx::kFmtD24S8, gfx::kFmtD16},
         gfx::kCreateHardwareVertexProcessing | gfx::kCreatePureDevice,
         "HAL (pure hw vp): Null device",
         gfx::kFmtD24S8,
         7},
        {gfx::kDevCapsHwTransformAndLight,
         gfx::VertexShaderVersion(1, 1),
         {gfx::kFmtD32, gfx::kFmtD16},
         gfx::kCreateHardwareVertexProcessing,
         "HAL (hw vp): Null device",
         gfx::kFmtD32,
         3},
        {gfx::kDevCapsHwTransformAndLight,
         gfx::VertexShaderVersion(1, 0),
         {gfx::kFmtD16},
         gfx::kCreateSoftwareVertexProcessing,
         "HAL (sw vp): Null device",
         gfx::kFmtD16,
         3},
        {0,
         gfx::VertexShaderVersion(1, 1),
         {gfx::kFmtD24X8},
         gfx::kCreateSoftwareVertexProcessing,
         "HAL (sw vp): Null device",
         gfx::kFmtD24X8,
         3},
    };
    for (const Case& c : cases) {
        gfx::NullSystemConfig config = DefaultConfig();
        config.adapters[0].caps.devCaps = c.devCaps;
        config.adapters[0].caps.vertexShaderVersion = c.vertexShaderVersion;
        config.adapters[0].depthFormats = c.depth;
        MakeDevice(config);
        ASSERT_NE(device->d3dDevice(), nullptr) << c.description;
        EXPECT_EQ(system->lastBehaviorFlags(), c.behavior) << c.description;
        EXPECT_EQ(device->description(), c.description);
        EXPECT_EQ(device->presentParameters().autoDepthStencilFormat, c.depthFormat) << c.description;
        EXPECT_EQ(device->clearFlags(), c.clearFlags) << c.description;
    }
}

TEST_F(DeviceTest, WindowedCreationUsesTheClientSizeAndDesktopFormatAndLogsThePresentParameters) {
    MakeDevice();
    const gfx::PresentParameters& pp = device->presentParameters();
    EXPECT_TRUE(pp.windowed);
    EXPECT_EQ(pp.backBufferWidth, 640u);
    EXPECT_EQ(pp.backBufferHeight, 480u);
    EXPECT_EQ(pp.backBufferFormat, gfx::kFmtX8R8G8B8);
    EXPECT_EQ(pp.backBufferCount, 1u);
    EXPECT_EQ(pp.swapEffect, gfx::kSwapDiscard);
    EXPECT_EQ(log.Count("Creation flags:"), 1);
    EXPECT_EQ(log.Count("\t\tHARDWARE_VERTEXPROCESSING"), 1);
    EXPECT_EQ(log.Count("\t\tPUREDEVICE"), 1);
    EXPECT_EQ(log.Count("DEVICE CREATED:"), 1);
    EXPECT_EQ(log.Count("     {HAL (pure hw vp): Null device}"), 1);
    EXPECT_EQ(log.Count("     {driver - null}"), 1);
    EXPECT_EQ(log.Count("    format: X8R8G8B8"), 1);
    EXPECT_EQ(log.Count("PresentationInterval: default"), 1);
    EXPECT_EQ(log.Count("DepthStencilFormat: D24S8"), 1);
    // The first block has no dashed lines around it.
    EXPECT_EQ(log.Count("Resetting device"), 0);
    EXPECT_EQ(log.Count("\tMaterials are initialized"), 1);
    EXPECT_EQ(log.Count("\tVertex Shaders are initialized"), 1);

    enVideoMode mode;
    mode.fullScreen = 0;
    mode.width = 800;
    mode.height = 600;
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    EXPECT_GE(log.Count("Resetting device"), 1);
    EXPECT_GE(log.Count("----------------------------------------------------"), 2);
}

TEST_F(DeviceTest, FirstModeChangeResetsTwiceWithAPauseThenOnce) {
    MakeDevice();
    enVideoMode mode;
    mode.width = 800;
    mode.height = 600;
    // The first change to a new size resets twice, with a message pump and a sleep of 100 along
    // the way, but the host lets go of its device objects once and makes them again once.
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    EXPECT_EQ(null().count(gfx::NullCall::kReset), 2u);
    const std::vector<std::string> first = {"invalidate", "pump", "sleep", "restore"};
    EXPECT_EQ(host.events, first);
    EXPECT_EQ(host.sleeps, std::vector<uint32_t>{100});
    EXPECT_EQ(host.screenWidth, 800);
    EXPECT_EQ(host.screenHeight, 600);

    host.events.clear();
    null().clearCalls();
    mode.width = 1024;
    mode.height = 768;
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    EXPECT_EQ(null().count(gfx::NullCall::kReset), 1u);
    EXPECT_EQ(host.events, (std::vector<std::string>{"invalidate", "restore"}));
    EXPECT_EQ(device->presentParameters().backBufferWidth, 1024u);
    EXPECT_EQ(device->currentMode().width, 1024);
}

TEST_F(DeviceTest, WindowedModeLargerThanTheDesktopBecomesTheDesktopSize) {
    MakeDevice();
    enVideoMode mode;
    // Both sides exceed the 1024 x 768 desktop and are cut down to it; the call still succeeds.
    mode.width = 1600;
    mode.height = 1200;
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    EXPECT_EQ(device->presentParameters().backBufferWidth, 1024u);
    EXPECT_EQ(device->presentParameters().backBufferHeight, 768u);
}

TEST_F(DeviceTest, FullScreenModeTakesFormatByBitsRefreshRateAndPresentInterval) {
    gfx::NullSystemConfig config = DefaultConfig();
    config.adapters[0].displayFormats.push_back(gfx::kFmtA8R8G8B8);
    config.adapters[0].modes.push_back({800, 600, 60, gfx::kFmtA8R8G8B8});
    MakeDevice(config);
    enVideoMode mode;
    mode.fullScreen = 1;
    mode.width = 800;
    mode.height = 600;
    // The colour depth picks the back buffer format among the modes of this size. 800 x 600 exists
    // in two 32-bit formats because of the mode added above.
    mode.bitsPerPixel = 32;
    mode.refreshRate = 85;
    mode.vSync = 1;
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    const gfx::PresentParameters& pp = device->presentParameters();
    EXPECT_FALSE(pp.windowed);
    // Both 32-bit formats match; the last in mode order wins.
    EXPECT_EQ(pp.backBufferFormat, gfx::kFmtX8R8G8B8);
    EXPECT_EQ(pp.fullScreenRefreshRate, 85u);
    EXPECT_EQ(pp.presentationInterval, gfx::kPresentIntervalOne);
    EXPECT_EQ(log.Count("SetForegroundWindow"), 1);

    mode.vSync = 0;
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    EXPECT_EQ(device->presentParameters().presentationInterval, gfx::kPresentIntervalImmediate);
}

TEST_F(DeviceTest, ResetFailingWithARefreshRateIsRetriedAtTheDefaultRate) {
    MakeDevice();
    enVideoMode mode;
    mode.fullScreen = 1;
    mode.width = 800;
    mode.height = 600;
    mode.bitsPerPixel = 32;
    mode.refreshRate = 85;
    device->changeVideoMode(&mode);  // the first change's two resets
    null().clearCalls();
    // One queued result: the first reset fails and later ones succeed.
    null().resetResults = {gfx::kErrInvalidCall};
    mode.width = 1024;
    mode.height = 768;
    // The call reports success because the retry, which drops the rate from 85 to 0, goes through.
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    ASSERT_EQ(null().count(gfx::NullCall::kReset), 2u);
    EXPECT_EQ(null().calls[0].call, gfx::NullCall::kReset);
    EXPECT_EQ(log.Count("RESET FAILURE"), 1);
    EXPECT_EQ(log.Count("FIXED BY SETTING REFRESH TO DEFAULT"), 1);
    EXPECT_EQ(device->presentParameters().fullScreenRefreshRate, 0u);
}

TEST_F(DeviceTest, AFailedModeChangeRollsBackToThePreviousParameters) {
    MakeDevice();
    enVideoMode mode;
    mode.width = 800;
    mode.height = 600;
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    // Just the first reset fails, so the one that restores 800 x 600 can succeed.
    null().resetResults = {gfx::kErrInvalidCall};
    enVideoMode bigger = mode;
    bigger.width = 1024;
    bigger.height = 768;
    EXPECT_EQ(device->changeVideoMode(&bigger), E_FAIL);
    EXPECT_EQ(device->presentParameters().backBufferWidth, 800u);
    // The null device's own parameters show that it was really reset back, and not just enDevice's
    // record.
    EXPECT_EQ(null().presentParameters().backBufferWidth, 800u);
    EXPECT_EQ(host.screenWidth, 800);
    EXPECT_EQ(device->currentMode().width, 800);
}

TEST_F(DeviceTest, AFirstModeChangeToTheWindowsOwnSizeResetsOnceWithoutAPause) {
    MakeDevice();
    enVideoMode mode;
    mode.fullScreen = 0;
    mode.width = 640;
    mode.height = 480;
    // The mode equals the back buffer made at creation, so one reset is enough and the host is not
    // told to rebuild. The size and the current mode are still recorded.
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    EXPECT_EQ(null().count(gfx::NullCall::kReset), 1u);
    EXPECT_TRUE(host.events.empty()) << "what was made for this back buffer is neither let go nor made again";
    EXPECT_TRUE(host.sleeps.empty());
    EXPECT_EQ(host.screenWidth, 640);
    EXPECT_EQ(device->currentMode().width, 640);
}

TEST_F(DeviceTest, CheckDeviceSkipsLostFramesAndResetsANotResetDevice) {
    MakeDevice();
    EXPECT_EQ(device->checkDevice(), 0);
    // A lost device cannot be reset yet, so checkDevice sleeps for 100 and returns the error,
    // which lets the caller skip the frame.
    null().cooperativeLevel = gfx::kErrDeviceLost;
    host.sleeps.clear();
    EXPECT_EQ(device->checkDevice(), gfx::kErrDeviceLost);
    EXPECT_EQ(host.sleeps, std::vector<uint32_t>{100});
    EXPECT_EQ(null().count(gfx::NullCall::kReset), 0u);
    // Now the device can be reset, and checkDevice does so within the call and reports 0.
    null().cooperativeLevel = gfx::kErrDeviceNotReset;
    EXPECT_EQ(device->checkDevice(), 0);
    EXPECT_GE(null().count(gfx::NullCall::kReset), 1u);
    EXPECT_EQ(device->checkDevice(), 0);
    device->releaseDevice();
    EXPECT_EQ(device->checkDevice(), -1);
}

TEST_F(DeviceTest, TextureSettingsChangeOnModeChangeReloadsTextures) {
    MakeDevice();
    enVideoMode mode;
    mode.textureColorDepth = 32;
    mode.textureResolution = 1;
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    EXPECT_EQ(host.reloads, 0);
    mode.textureColorDepth = 16;
    mode.textureResolution = 2;
    // Depth and resolution both change, yet the textures are reloaded once.
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    EXPECT_EQ(host.reloads, 1);
    EXPECT_EQ(g32BitTextures, 0);
    EXPECT_EQ(gTextureSizeDivisor, 2);
    // g32BitTextures and gTextureSizeDivisor are globals, so the first values are set again for
    // the tests that follow.
    mode.textureColorDepth = 32;
    mode.textureResolution = 1;
    device->changeVideoMode(&mode);
    EXPECT_EQ(gTextureSizeDivisor, 1);
}

TEST_F(DeviceTest, GammaRampAndClearColour) {
    MakeDevice();
    device->setGamma(1.0f);
    EXPECT_EQ(null().gammaRamp().red[0], 0);
    // An exponent of 1 gives the straight ramp i x 257, which spreads 0 to 255 over 0 to 65535.
    EXPECT_EQ(null().gammaRamp().green[128], 128 * 257);
    EXPECT_EQ(null().gammaRamp().blue[255], 65535);
    device->setGamma(2.0f);
    // (128 / 255)^2 x 65535 = 16512.3, truncated.
    EXPECT_EQ(null().gammaRamp().red[128], 16512);
    // Not a number: the plain ramp, never a conversion of NaN.
    device->setGamma(std::nanf(""));
    EXPECT_EQ(null().gammaRamp().green[128], 128 * 257);
    EXPECT_EQ(null().gammaRamp().blue[255], 65535);

    EXPECT_EQ(device->clearColor(), kDefaultClearColor);
    device->setClearColor(1.0f, 0.5f, 0.25f, 0.0f);
    // Channels are scaled by 255 and cut, not rounded: 0.5 x 255 = 127.5 gives 7F and 0.25 x 255 =
    // 63.75 gives 3F. Alpha comes last in the call but lands in the top byte.
    EXPECT_EQ(device->clearColor(), 0x00FF7F3Fu);
    null().clearCalls();
    device->clear();
    ASSERT_EQ(null().calls.size(), 1u);
    EXPECT_EQ(null().calls[0].a, device->clearFlags());
    EXPECT_EQ(null().calls[0].b, 0x00FF7F3Fu);
}

TEST_F(DeviceTest, CursorKindLoadsItsTextureOnceAndResetRestoresThePointer) {
    WriteData("cursor_attack.dds", SolidDds(32, 32, 0xFFFF0000u));
    WriteData("cursor_pointer.dds", SolidDds(32, 32, 0xFF00FF00u));
    WriteData("cursor_attack_1.dds", SolidDds(32, 32, 0xFF0000FFu));
    MakeDevice(DefaultConfig(), true);
    EXPECT_EQ(device->cursorKind(), 2);
    null().clearCalls();
    // The return value is the kind that was set before, 2 here and 1 in the second call below.
    EXPECT_EQ(device->setCursorKind(1), 2);
    EXPECT_EQ(null().count(gfx::NullCall::kSetCursorProperties), 1u);
    EXPECT_EQ(null().cursorHotX(), 0u);
    EXPECT_EQ(host.spriteSets, 1);
    ASSERT_NE(host.spriteTexture, nullptr);
    // The same kind again changes nothing: neither the cursor nor the sprite is set a second time.
    EXPECT_EQ(device->setCursorKind(1), 1);
    EXPECT_EQ(null().count(gfx::NullCall::kSetCursorProperties), 1u);
    EXPECT_EQ(host.spriteSets, 1);
    EXPECT_STREQ(CursorTextureName(99), "cursor_pointer.dds");
    EXPECT_STREQ(CursorTextureName(18), "cursor_wait.dds");

    enVideoMode mode;
    ASSERT_EQ(device->changeVideoMode(&mode), 0);
    // The reset leaves kind 0 in place of the 1 set above.
    EXPECT_EQ(device->cursorKind(), 0);
}

// Sends screenshots to the test's own folder by swapping two globals, which are saved first and
// restored in TearDown. SetUp makes no device, so a test can lay out files before it makes one.
class ScreenshotTest : public DeviceTest {
protected:
    void SetUp() override {
        savedDir_ = gUserDataDir;
        savedPath_ = gUserPaths.screenshot;
        gUserDataDir = dir / "user";
        std::filesystem::create_directories(gUserDataDir);
        gUserPaths.screenshot = gUserDataDir + "/screen%04d.jpg";
    }
    void TearDown() override {
        gUserDataDir = savedDir_;
        gUserPaths.screenshot = savedPath_;
    }
    std::string shot(int n) const {
        char name[32];
        std::snprintf(name, sizeof(name), "/screen%04d.jpg", n);
        return gUserDataDir + name;
    }
    std::string savedDir_, savedPath_;
};

TEST_F(ScreenshotTest, NumbersContinueAfterExistingFilesAndPictureIsTheFrontBuffer) {
    std::ofstream(shot(0)) << "x";
    std::ofstream(shot(1)) << "x";
    MakeDevice();
    device->setClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    device->clear();
    // The screenshot reads the front buffer, so without present the green would not be in it.
    device->present();
    ASSERT_EQ(device->takeScreenshot(), 0);
    EXPECT_TRUE(device->screenshotTaken);
    EXPECT_EQ(device->screenshotFileName, shot(2));
    std::ofstream(shot(3)) << "x";
    // File 3 exists by now, yet the picture gets this number: existing files are looked for before
    // the first shot, and the next shot counts on from there and writes over the file it meets.
    ASSERT_EQ(device->takeScreenshot(), 0);
    EXPECT_EQ(device->screenshotFileName, shot(3));

    std::ifstream in(shot(2), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gfx::Image image;
    std::string error;
    ASSERT_TRUE(gfx::DecodeImage(bytes.data(), bytes.size(), &image, &error)) << error;
    EXPECT_EQ(image.fileFormat, gfx::ImageFileFormat::kJpg);
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    // The centre pixel, at row 240 and column 320, with four bytes per pixel. JPEG is lossy, so
    // the channels are compared with bounds.
    const uint8_t* p = image.data.data() + (240 * 640 + 320) * 4;
    EXPECT_LT(p[0], 16);   // blue
    EXPECT_GT(p[1], 240);  // green
    EXPECT_LT(p[2], 16);   // red
}

TEST_F(ScreenshotTest, AFailedWriteReturnsFailureLogsAndLeavesTheFlagClear) {
    MakeDevice();
    device->present();
    // The folder of the pictures is missing: the write cannot succeed.
    gUserPaths.screenshot = gUserDataDir + "/missing/screen%04d.jpg";
    EXPECT_LT(device->takeScreenshot(), 0);
    // The flag and the file name are set on success alone, so they do not point to a picture that
    // was not written.
    EXPECT_FALSE(device->screenshotTaken);
    EXPECT_TRUE(device->screenshotFileName.empty());
    EXPECT_EQ(log.Count("can't open"), 1);
}

TEST_F(ScreenshotTest, PictureHasTheCameraViewportSize) {
    MakeDevice();
    // The viewport is smaller than the 640 x 480 back buffer, so the picture's size shows which of
    // the two was used.
    host.viewportWidth = 320;
    host.viewportHeight = 200;
    device->present();
    ASSERT_EQ(device->takeScreenshot(), 0);
    std::ifstream in(device->screenshotFileName, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gfx::Image image;
    ASSERT_TRUE(gfx::DecodeImage(bytes.data(), bytes.size(), &image, nullptr));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
}

}  // namespace
