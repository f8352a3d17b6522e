// A block of three buttons in their normal, pressed and disabled looks, drawn by the renderer on
// the OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) and checked by its pixels.
// The frame is written to buttons_block_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/render/bitmap_font.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "platform/gfx/gl_gfx_device.h"
#include "ui/controls/buttons_block.h"
#include "ui/controls/buttons_file.h"
#include "ui/controls/tiled_local_ctrl_item.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/ui_fonts.h"
#include "ui/window_tree.h"

namespace block_gl {

using namespace devtest;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 120;
// The background differs from the strip and from the looks, so a pixel of it proves that nothing
// was drawn there.
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kStrip = 0xFF2040A0u;
// The button looks: normal, hover, pressed, disabled, focused.
constexpr uint32_t kLookColors[5] = {0xFF20A040u, 0xFFC0C020u, 0xFFC02020u, 0xFF606060u, 0xFF20C0C0u};
const char* const kLookNames[5] = {"normal", "hover", "pressed", "disabled", "focused"};

// Glyphs are solid 6 x 10 blocks; the blank is empty.
std::vector<uint8_t> BlockGlyphs() {
    // The whole picture is white and the alpha alone shapes the glyph, so a caption shows its text
    // colour inside the block and the button around it. Byte 3 of each pixel is the alpha.
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = 32;
    image.height = 16;
    image.data.assign(32 * 16 * 4, 0xFF);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 32; ++x) image.data[(y * 32 + x) * 4 + 3] = (x < 6 && y < 10) ? 0xFF : 0x00;
    std::vector<uint8_t> bytes;
    gfx::EncodeDds(image, &bytes);
    return bytes;
}

// The blank takes its 6 x 10 cell from x 16, where the picture is transparent. Codes 33 to 126
// share the solid cell at 0,0, so each printed character is the same block and a caption's width
// is 6 times its length.
std::string BlockFontFile() {
    std::string text = "uni0\r\nglyphs.dds\r\n10\r\n32 6 10 16 0\r\n";
    for (int code = 33; code < 127; ++code) text += std::to_string(code) + " 6 10 0 0\r\n";
    return text;
}

// Compares blue, green and red one by one and ignores the alpha byte. With a tolerance of 4, 0x20
// matches 0x24 but not 0x25. The casts to int keep the difference signed before abs.
bool Close(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// Runs the block on a real drawing device: SetUp writes the data files and builds file system,
// resource manager, device and renderer, and ReadBack fetches the finished frame. The members
// depend on one another, so they are built and released in a fixed order.
class ButtonsBlockGlPixelTest : public DeviceTest {
protected:
    // The data files are written before anything loads them. The device needs the window host and
    // the resource manager, the renderer needs the device, and the fonts come last because they
    // load through the resources registered here.
    void SetUp() override {
        // Every piece of the round skins 8 x 40 in the colour of its look; the strip blue.
        for (int look = 0; look < 5; ++look)
            WriteData(std::string(kLookNames[look]) + ".dds", SolidDds(8, 40, kLookColors[look]));
        WriteData(XButtonsBlock::kLeftTileName, SolidDds(32, 60, kStrip));
        WriteData(XButtonsBlock::kMiddleTileName, SolidDds(16, 60, kStrip));
        WriteData(XButtonsBlock::kRightTileName, SolidDds(32, 60, kStrip));
        WriteData("glyphs.dds", BlockGlyphs());
        // All the interface fonts get the same file, so LoadUIFonts finds one for each index.
        for (int i = 0; i < kUIFontCount; ++i) WriteText(UIFontFileName(i), BlockFontFile());

        plat::MainWindow* window = OffscreenGlWindow(kWidth, kHeight);
        ASSERT_NE(window, nullptr);
        files = std::make_unique<enFileSystemManager>(dataDir() + "\\*.dat", dataDir());
        engine = std::make_unique<enEngine>();
        engine->resourceManager = std::make_unique<enResourceManager>(*files);
        std::string error;
        std::unique_ptr<gfx::System> gl = gfx::CreateGlSystem(window->nativeHandle(), &error);
        ASSERT_NE(gl, nullptr) << error;
        // The host gets its window before the device is given the host's address.
        glHost.window = window;
        device = std::make_unique<enDevice>(std::move(gl), &glHost, engine->resourceManager.get());
        RegisterDeviceResources(*engine->resourceManager, *device);
        RegisterFontResources(*engine->resourceManager);
        device->init(true, kWidth, kHeight);
        ASSERT_NE(device->d3dDevice(), nullptr);
        enVideoMode mode;
        mode.width = kWidth;
        mode.height = kHeight;
        mode.bitsPerPixel = 32;
        ASSERT_EQ(device->changeVideoMode(&mode), 0);
        renderer = std::make_unique<enRenderer>(*device);
        SetScreenSize(kWidth, kHeight);
        LoadUIFonts();
    }

    // Releases in the order of dependence: fonts and renderer go before the device, the resources
    // go while the device still exists, and the file manager that they read from goes last.
    void TearDown() override {
        ReleaseUIFonts();
        renderer.reset();
        // gtest runs TearDown even after an ASSERT stopped SetUp, so the engine may not exist yet.
        if (engine) engine->resourceManager.reset();
        device.reset();
        engine.reset();
        files.reset();
    }

    // Copies the back buffer into a lockable image surface and returns it as one row after another
    // without gaps. The checks are EXPECT because ASSERT can't be used in a function that returns
    // a value.
    std::vector<uint32_t> ReadBack() {
        std::shared_ptr<gfx::Surface> back, copy;
        EXPECT_EQ(device->getBackBuffer(&back), 0);
        EXPECT_EQ(device->d3dDevice()->createImageSurface(kWidth, kHeight, gfx::kFmtA8R8G8B8, &copy), 0);
        EXPECT_EQ(device->d3dDevice()->copyRects(*back, {}, *copy, {}), 0);
        gfx::LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        // Rows are copied singly because the pitch of the locked surface may be larger than the
        // 320 x 4 bytes of a row.
        for (int32_t y = 0; y < kHeight; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * kWidth], locked.bits + y * locked.pitch, kWidth * 4);
        copy->unlockRect();
        return pixels;
    }

    uitest::ButtonRecords records{{
        L"tolv_round_lleft 0 0 8 40 normal.dds hover.dds pressed.dds disabled.dds focused.dds",
        L"tolv_round_lmid 0 0 8 40 normal.dds hover.dds pressed.dds disabled.dds focused.dds",
        L"tolv_round_lright 0 0 8 40 normal.dds hover.dds pressed.dds disabled.dds focused.dds",
        L"tolv_round_rleft 0 0 8 40 normal.dds hover.dds pressed.dds disabled.dds focused.dds",
        L"tolv_round_rright 0 0 8 40 normal.dds hover.dds pressed.dds disabled.dds focused.dds",
    }};
    // The device keeps a pointer to this host; TearDown resets the device before the members are
    // destroyed.
    WindowHost glHost;
    std::unique_ptr<enEngine> engine;
    std::unique_ptr<enRenderer> renderer;
};

// Gives each button a different state, draws one frame and compares chosen pixels with the colours
// of the looks. A wrong position, state or drawing order shows up as a wrong colour.
TEST_F(ButtonsBlockGlPixelTest, NormalPressedAndDisabledButtons) {
    ASSERT_NE(gUIFonts[kMenuFont], nullptr);
    auto* block = new XButtonsBlock(3);
    // Captions of 3 characters of 6 pixels: buttons 63 wide, at 13, 75 and 137 in the block.
    for (const wchar_t* caption : {L"AAA", L"BBB", L"CCC"}) block->AddButton(caption, XCallback<>());
    block->MoveTo(40, 30);
    block->OnScreenResize();
    // The probe positions rest on this layout, so the test stops if it differs. Buttons are 63
    // wide but 62 apart and share one column with their neighbour; the probes keep away from it.
    ASSERT_EQ(block->GetWidth(), 3 * 62 + 23);
    block->GetButton(1)->button->SetState(XCtrlItem::kPressed);
    block->EnableButton(2, false);

    device->setClearColorArgb(kClear);
    ASSERT_EQ(device->checkDevice(), 0);
    device->beginScene();
    device->clear();
    block->Draw();
    // The flush must come between Draw and endScene, so that what the renderer still holds in its
    // lists becomes part of the frame read back.
    renderer->flushDrawLists(false);
    device->endScene();
    const std::vector<uint32_t> pixels = ReadBack();
    // The picture is written before the probes are checked, so it is there to look at when one of
    // them fails.
    EXPECT_TRUE(qrvtest::WritePng("buttons_block_gl_pixel_test.png", pixels, kWidth, kHeight));

    // No bounds are checked here, so a probe must stay inside 320 x 120.
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    // Buttons stand at block y 7 to 47; their captions at x 22 (23 when pressed), y 16 (17).
    const int top = 30 + 7;
    // Positions are written as block x 40, plus the button's x, plus the place inside the button.
    // A caption of 18 pixels in 63 begins at 22, so the first covers x 75 to 92 and y 53 to 62:
    // the probe at 77,55 hits a glyph and the one at y 65 is below it. For the pressed button,
    // 138,54 is the caption's first pixel and 137,53 must still be button.
    const struct {
        int x, y;
        uint32_t color;
        const char* what;
    } probes[] = {
        {45, 32, kStrip, "the strip's left end"},
        {150, 33, kStrip, "the strip above the buttons"},
        {150, 85, kStrip, "the strip below the buttons"},
        {243, 32, kStrip, "the strip's right end"},
        {20, 50, kClear, "nothing left of the block"},
        {40 + 13 + 3, top + 5, kLookColors[0], "first button, left cap, normal"},
        {40 + 13 + 30, top + 5, kLookColors[0], "first button, middle, normal"},
        {40 + 13 + 60, top + 35, kLookColors[0], "first button, right cap, normal"},
        {40 + 13 + 22 + 2, top + 16 + 2, 0xFFFFFFFF, "first caption"},
        {40 + 13 + 22 + 2, top + 16 + 12, kLookColors[0], "below the first caption"},
        {40 + 75 + 3, top + 5, kLookColors[2], "second button, pressed"},
        {40 + 75 + 30, top + 35, kLookColors[2], "second button, middle, pressed"},
        {40 + 75 + 23, top + 17, 0xFFFFFFFF, "pressed caption, one pixel down and right"},
        {40 + 75 + 22, top + 16, kLookColors[2], "where an unpressed caption would begin"},
        {40 + 137 + 3, top + 5, kLookColors[3], "third button, disabled"},
        {40 + 137 + 59, top + 35, kLookColors[3], "third button, right cap, disabled"},
        {40 + 137 + 22 + 2, top + 16 + 2, 0xFFFFFFFF, "the disabled caption"},
    };
    // A failed probe does not end the loop, so one run reports all the wrong pixels.
    for (const auto& p : probes)
        EXPECT_TRUE(Close(at(p.x, p.y), p.color, 4))
            << p.what << " at " << p.x << "," << p.y << ": " << std::hex << at(p.x, p.y);
    block->Destroy();
}

}  // namespace block_gl
