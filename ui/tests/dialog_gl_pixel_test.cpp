// A dialog with a tiled background, a wrapped label and a picture, drawn by the renderer on the
// OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) and checked by its pixels. The
// frame is written to dialog_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include <cstdio>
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
#include "platform/gfx/gl_gfx_device.h"
#include "ui/controls/dialog.h"
#include "ui/controls/icon.h"
#include "ui/controls/text_ctrl_ex.h"
#include "ui/load_sprite.h"
#include "core/tests/support/png_picture.h"
#include "ui/tiled_win.h"
#include "ui/ui_fonts.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"

namespace {

using namespace devtest;

// Shared by the window, the video mode, the dialog, the read-back surface and the written picture.
// The read-back relies on them being equal, since it copies the back buffer whole.
constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
// A middle grey, so that the half-transparent black backdrop gives a result that can be told from
// both the bare clear colour and black: 0x80 at about half strength is 0x40.
constexpr uint32_t kClear = 0xFF808080u;

// Glyphs are solid 6 x 10 blocks; the blank is empty.
std::vector<uint8_t> GlyphSheet() {
    // The colour bytes are 0xFF everywhere and the fourth byte of each pixel, its alpha, makes the
    // shape: opaque for x below 6 and y below 10, transparent elsewhere. A glyph therefore takes
    // exactly the text colour, which makes single pixels easy to predict.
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

// Codes 33 to 126 share the solid block at 0,0 of the sheet. The blank has the same 6 x 10 size
// but is taken from x = 16, where the sheet is transparent, so it advances the text without
// drawing anything.
std::string FontFile() {
    std::string text = "uni0\r\nglyphs.dds\r\n10\r\n32 6 10 16 0\r\n";
    for (int code = 33; code < 127; ++code) text += std::to_string(code) + " 6 10 0 0\r\n";
    return text;
}

class PlainDialog : public XDialog {};

// The colour channels within the tolerance (alpha is not compared).
bool Near(uint32_t a, uint32_t b, int tolerance) {
    // The channels are cast to int before subtracting. As unsigned values, a difference such as
    // 0x3F - 0x40 would wrap round to a huge number instead of -1.
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
            tolerance)
            return false;
    }
    return true;
}

// Sets up a real device on an offscreen window for the test. SetUp writes the picture and font
// files first and then builds the chain from file manager through engine, resource manager and
// device to renderer and fonts, while TearDown takes it apart. The steps depend on each other, so
// a new one has to go after what it uses.
class DialogGlPixelTest : public DeviceTest {
protected:
    void SetUp() override {
        // The pieces of skin style 2 in nine colours: corners 32 x 32, edges 8 wide or high.
        const uint32_t colors[9] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF404040,
                                    0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF, 0xFFFF8000};
        // Each piece gets the size the skin table states for it and a colour of its own, so a
        // pixel in the finished frame tells which piece was drawn there.
        for (int i = 0; i < 9; ++i) {
            const XTiledSkin& s = kTiledSkins[2];
            WriteData(TiledPieceName(2, i),
                      SolidDds(static_cast<uint32_t>(s.w[i]), static_cast<uint32_t>(s.h[i]), colors[i]));
        }
        WriteData("picture.dds", SolidDds(24, 24, 0xFF00FF80u));
        WriteData(XDialog::kBackdropName, SolidDds(8, 8, 0x80000000u));
        WriteData("glyphs.dds", GlyphSheet());
        // Every font slot gets the same file content, so the expected pixels do not depend on
        // which slot a label uses, and LoadUIFonts finds a file for each one.
        for (int i = 0; i < kUIFontCount; ++i) WriteText(UIFontFileName(i), FontFile());

        plat::MainWindow* window = OffscreenGlWindow(kWidth, kHeight);
        ASSERT_NE(window, nullptr);
        files = std::make_unique<enFileSystemManager>(dataDir() + "\\*.dat", dataDir());
        engine = std::make_unique<enEngine>();
        engine->resourceManager = std::make_unique<enResourceManager>(*files);
        std::string error;
        std::unique_ptr<gfx::System> gl = gfx::CreateGlSystem(window->nativeHandle(), &error);
        ASSERT_NE(gl, nullptr) << error;
        // The host gets its window before its address is passed to the device, which is then
        // initialised with it.
        glHost.window = window;
        device = std::make_unique<enDevice>(std::move(gl), &glHost, engine->resourceManager.get());
        // The device and font resource types have to be known to the manager before LoadUIFonts
        // asks for fonts and their textures.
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
        // Comes last because loading fonts needs the registered resource types and a working
        // device.
        LoadUIFonts();
    }

    // Fonts are released while the resource manager still exists, the renderer goes before the
    // device it refers to, and the file manager goes last because the resource manager was built
    // on it. The check on engine matters when SetUp stopped at a failed assertion before creating
    // it; resetting an empty pointer does nothing.
    void TearDown() override {
        ReleaseUIFonts();
        renderer.reset();
        if (engine) engine->resourceManager.reset();
        device.reset();
        engine.reset();
        files.reset();
    }

    // Fetches the finished frame as kWidth x kHeight values of the form 0xAARRGGBB, top row first.
    // The back buffer is copied to an image surface, which is then locked and read.
    std::vector<uint32_t> ReadBack() {
        std::shared_ptr<gfx::Surface> back, copy;
        EXPECT_EQ(device->getBackBuffer(&back), 0);
        EXPECT_EQ(device->d3dDevice()->createImageSurface(kWidth, kHeight, gfx::kFmtA8R8G8B8, &copy), 0);
        EXPECT_EQ(device->d3dDevice()->copyRects(*back, {}, *copy, {}), 0);
        gfx::LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        // Copied row by row because the pitch of a locked surface may be larger than the 320 x 4 =
        // 1280 bytes of visible pixels. One copy of the whole block would then shift each
        // following row.
        for (int32_t y = 0; y < kHeight; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * kWidth], locked.bits + y * locked.pitch, kWidth * 4);
        copy->unlockRect();
        return pixels;
    }

    // The device is given the address of this object, so it is a fixture member and not a local of
    // SetUp. TearDown frees the device before it goes away.
    WindowHost glHost;
    std::unique_ptr<enEngine> engine;
    std::unique_ptr<enRenderer> renderer;
};

TEST_F(DialogGlPixelTest, TiledBackgroundWrappedLabelAndPicture) {
    ASSERT_NE(gUIFonts[kSystemFont13], nullptr);
    auto* dialog = new PlainDialog();
    dialog->SetSize(kWidth, kHeight);
    // The tiled window covers x from 40 to 280 and y from 30 to 190. With 32-pixel corners, the
    // centre runs from 72 to 248 and from 62 to 158, and the label and the picture both lie inside
    // it.
    dialog->AddChildAt(40, 30, new XTiledWin(240, 160, 2), false);
    // "AAAA BBBB CCCC" in 60 pixels (10 characters of 6): "AAAA BBBB" and "CCCC" 15 apart.
    auto* label = new XTextCtrlEx(L"AAAA BBBB CCCC", 0xFFFFFFFF, 60, 60, gUIFonts[kSystemFont13], 0);
    dialog->AddChildAt(90, 80, label, false);
    dialog->AddChildAt(200, 120, new XIcon("picture.dds", nullptr), false);
    dialog->backdrop = LoadSprite(XDialog::kBackdropName);
    // Checked before drawing, because the text probes below assume two lines.
    ASSERT_EQ(label->GetLineCount(), 2);

    // The draw lists are flushed after Draw and before endScene, so that everything the dialog
    // queued is in the back buffer when it is read.
    device->setClearColorArgb(kClear);
    ASSERT_EQ(device->checkDevice(), 0);
    device->beginScene();
    device->clear();
    dialog->Draw();
    renderer->flushDrawLists(false);
    device->endScene();
    const std::vector<uint32_t> pixels = ReadBack();
    // Written before the probes are checked, so the picture is there to look at when one of them
    // fails.
    EXPECT_TRUE(qrvtest::WritePng("dialog_gl_pixel_test.png", pixels, kWidth, kHeight));

    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    // The points follow from the layout. The label starts at 90,80 with glyphs 6 wide, so the
    // blank after "AAAA" covers x from 114 to 120 and is hit at 116. The first line ends at y = 90
    // and the second starts at 95, so 94 falls between them.
    const struct {
        int x, y;
        uint32_t color;
        const char* what;
    } probes[] = {
        {5, 5, 0xFF404040, "the backdrop halves the screen"},
        {50, 40, 0xFFFF0000, "top-left corner"},
        {150, 40, 0xFF00FF00, "top edge, repeated"},
        {270, 40, 0xFF0000FF, "top-right corner"},
        {50, 110, 0xFFFFFF00, "left edge"},
        {150, 140, 0xFF404040, "centre"},
        {270, 110, 0xFF00FFFF, "right edge"},
        {50, 180, 0xFFFF00FF, "bottom-left corner"},
        {150, 180, 0xFFFFFFFF, "bottom edge"},
        {270, 180, 0xFFFF8000, "bottom-right corner"},
        {92, 84, 0xFFFFFFFF, "first line, first glyph"},
        {116, 84, 0xFF404040, "the blank between the words"},
        {92, 99, 0xFFFFFFFF, "second line, one step below"},
        {92, 94, 0xFF404040, "between the lines"},
        {150, 84, 0xFF404040, "nothing beyond the wrapped line"},
        {210, 130, 0xFF00FF80, "the picture"},
    };
    // A difference of 4 per channel leaves room for rounding in the blending. The check does not
    // stop at the first failure, so one run reports all wrong places.
    for (const auto& p : probes)
        EXPECT_TRUE(Near(at(p.x, p.y), p.color, 4))
            << p.what << " at " << p.x << "," << p.y << ": " << std::hex << at(p.x, p.y);
    // Done here so the dialog and its children are gone before TearDown releases the fonts and the
    // device.
    dialog->Destroy();
}

}  // namespace
