// A table sorted by its first column (descending), with its header and sort arrow, a scroll bar
// and a selected row, drawn by the renderer on the OpenGL drawing layer (SDL's offscreen driver,
// Mesa llvmpipe) and checked by its pixels. The frame is written to table_gl_pixel_test.png in
// the test's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/text_table.h"
#include "core/engine/engine.h"
#include "core/render/bitmap_font.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "platform/gfx/gl_gfx_device.h"
#include "ui/controls/border_with_bg.h"
#include "ui/controls/buttons_file.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/smart_list.h"
#include "ui/controls/table.h"
#include "ui/controls/table_item.h"
#include "ui/tiled_win.h"
#include "ui/ui_fonts.h"

namespace table_gl_pixel_test {

using namespace devtest;

// The window, the video mode, the copied surface and the PNG all use this one size, so index y *
// kWidth + x in the pixels read back is the point (x, y) of the screen.
constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr uint32_t kClear = 0xFF000000u;

// Each part of the table has a colour of its own, far more than the probes' tolerance apart, so
// the hex value printed by a failed probe tells which part was drawn there instead.
constexpr uint32_t kHeaderColor = 0xFF203060u;
constexpr uint32_t kRowColor = 0xFF404040u;
constexpr uint32_t kSelectedColor = 0xFF00A000u;
constexpr uint32_t kButtonColor = 0xFF0000FFu;
constexpr uint32_t kKnobColor = 0xFFFFFF00u;
constexpr uint32_t kTrackColor = 0xFF800080u;
constexpr uint32_t kFrameColor = 0xFF00C0C0u;
constexpr uint32_t kArrowColor = 0xFFFF0000u;

// Glyphs are solid 6 x 10 blocks; the blank is empty.
std::vector<uint8_t> TableGlyphSheet() {
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = 32;
    image.height = 16;
    // All bytes start at 0xFF, so the whole sheet is white and the loop only has to write alpha,
    // byte 3 of each pixel: opaque in the 6 x 10 block at the top left, zero elsewhere.
    image.data.assign(32 * 16 * 4, 0xFF);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 32; ++x) image.data[(y * 32 + x) * 4 + 3] = (x < 6 && y < 10) ? 0xFF : 0x00;
    std::vector<uint8_t> bytes;
    gfx::EncodeDds(image, &bytes);
    return bytes;
}

std::string TableFontFile() {
    // The blank (32) takes its cell at 16,0 of the sheet, where alpha is zero. Codes 33 to 126 all
    // share the block at 0,0, so a text shows only how many characters it has and where they
    // stand.
    std::string text = "uni0\r\nglyphs.dds\r\n10\r\n32 6 10 16 0\r\n";
    for (int code = 33; code < 127; ++code) text += std::to_string(code) + " 6 10 0 0\r\n";
    return text;
}

// Compares blue, green and red one by one; shift 24 is left out, so alpha has no say. The bound is
// inclusive: with a tolerance of 4, 0xFF444040 is near 0xFF404040 and 0xFF454040 is not.
bool TableNear(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

class TableGlPixelTest : public DeviceTest {
protected:
    // The pictures and fonts are written first, because the file system manager and all that loads
    // through it come after them. A failed ASSERT leaves early with some members still null, and
    // TearDown runs even then.
    void SetUp() override {
        // Each record: name, size, normal colour, pressed colour (the selected row).
        const struct {
            const char* name;
            uint32_t w, h, normal, pressed;
        } pieces[] = {
            {"sort_left", 6, 20, kHeaderColor, kHeaderColor},
            {"sort_mid", 8, 20, kHeaderColor, kHeaderColor},
            {"sort_right", 6, 20, kHeaderColor, kHeaderColor},
            {"tolv_listitem_left", 8, 29, kRowColor, kSelectedColor},
            {"tolv_listitem_mid", 8, 29, kRowColor, kSelectedColor},
            {"tolv_listitem_right", 8, 29, kRowColor, kSelectedColor},
            {"tolv_scroll_up", 20, 20, kButtonColor, kButtonColor},
            {"tolv_scroll_down", 20, 20, kButtonColor, kButtonColor},
            {"tolv_brief_slider", 20, 20, kKnobColor, kKnobColor},
        };
        for (const auto& p : pieces) {
            const std::string base = p.name;
            // The line is the name, two zeros, the size and then five texture names in the order
            // of the looks below; for the first piece it begins "sort_left 0 0 6 20
            // sort_left_n.dds".
            std::wstring line = std::wstring(base.begin(), base.end()) + L" 0 0 " + std::to_wstring(p.w) + L" " +
                                std::to_wstring(p.h);
            for (const char* look : {"_n.dds", "_h.dds", "_p.dds", "_d.dds", "_f.dds"}) {
                const std::string texture = base + look;
                // Only the _p texture takes the pressed colour, so a list row in kSelectedColor
                // was drawn with its pressed look. For the header and scroll bar pieces both
                // colours are equal and the look cannot be told.
                WriteData(texture, SolidDds(p.w, p.h, std::string(look) == "_p.dds" ? p.pressed : p.normal));
                line += L" " + std::wstring(texture.begin(), texture.end());
            }
            ASSERT_TRUE(ParseButtonLine(line));
            // Noted once the line has parsed, because TearDown erases exactly these names from the
            // global gButtonTable.
            names.push_back(base);
        }
        WriteData("Multiplayer_slider_middletile.dds", SolidDds(20, 8, kTrackColor));
        WriteData("sort_arrow_down.tga", SolidDds(6, 6, kArrowColor));
        // White, unlike the red down arrow, so the probe at (166, 22) fails if the arrow for
        // ascending order is drawn.
        WriteData("sort_arrow_up.tga", SolidDds(6, 6, 0xFFFFFFFFu));
        // The nine frame pieces take their sizes from the skin itself and share one colour, so a
        // probe on the frame need not know which piece covers it.
        const XTiledSkin& frame = kTiledSkins[XBorderWithBg::kFrameStyle];
        for (int i = 0; i < 9; ++i)
            WriteData(TiledPieceName(XBorderWithBg::kFrameStyle, i),
                      SolidDds(static_cast<uint32_t>(frame.w[i]), static_cast<uint32_t>(frame.h[i]), kFrameColor));
        WriteData("glyphs.dds", TableGlyphSheet());
        for (int i = 0; i < kUIFontCount; ++i) WriteText(UIFontFileName(i), TableFontFile());

        plat::MainWindow* window = OffscreenGlWindow(kWidth, kHeight);
        ASSERT_NE(window, nullptr);
        files = std::make_unique<enFileSystemManager>(dataDir() + "\\*.dat", dataDir());
        engine = std::make_unique<enEngine>();
        engine->resourceManager = std::make_unique<enResourceManager>(*files);
        std::string error;
        std::unique_ptr<gfx::System> gl = gfx::CreateGlSystem(window->nativeHandle(), &error);
        ASSERT_NE(gl, nullptr) << error;
        // The device gets a pointer to glHost, so the host must have its window by then. As a
        // member of the fixture it outlives the device, which TearDown resets.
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

    // Goes from the users to what they use: fonts and renderer, then the resource manager, the
    // device, the engine, and last the files the resource manager was built on. The engine is
    // tested for null because SetUp may have stopped before making it.
    void TearDown() override {
        for (const std::string& name : names) gButtonTable.erase(name);
        ReleaseUIFonts();
        renderer.reset();
        if (engine) engine->resourceManager.reset();
        device.reset();
        engine.reset();
        files.reset();
    }

    // The back buffer is copied to an image surface of known format, which is then locked and
    // read. The checks are EXPECTs because an ASSERT works only in a function that returns void.
    std::vector<uint32_t> ReadBack() {
        std::shared_ptr<gfx::Surface> back, copy;
        EXPECT_EQ(device->getBackBuffer(&back), 0);
        EXPECT_EQ(device->d3dDevice()->createImageSurface(kWidth, kHeight, gfx::kFmtA8R8G8B8, &copy), 0);
        EXPECT_EQ(device->d3dDevice()->copyRects(*back, {}, *copy, {}), 0);
        gfx::LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        // Copied row by row, since the surface's pitch may be larger than the 320 * 4 = 1280 bytes
        // of a packed row.
        for (int32_t y = 0; y < kHeight; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * kWidth], locked.bits + y * locked.pitch, kWidth * 4);
        copy->unlockRect();
        return pixels;
    }

    WindowHost glHost;
    std::unique_ptr<enEngine> engine;
    std::unique_ptr<enRenderer> renderer;
    std::vector<std::string> names;
};

// Table at (10, 10), 300 wide: header 276 x 20 (captions of 164 and 108), panel from y 32, list
// rows of 29 from (14, 36), 268 wide; the scroll bar at x 290..309 from y 36.
TEST_F(TableGlPixelTest, SortedTableWithHeaderScrollBarAndSelectedRow) {
    ASSERT_NE(gUIFonts[kMenuFont], nullptr);
    const char* const keys[] = {"gl_name", "gl_rank"};
    const int32_t widths[] = {60, 40};
    const int32_t align[] = {kCellLeft, kCellRight};
    gTextTable["gl_name"] = L"Name";
    gTextTable["gl_rank"] = L"Rank";
    auto* table = new XTable(2, 300, 200, keys, widths, false);
    table->MoveTo(10, 10);
    const wchar_t* names[] = {L"A", L"BB", L"CCC", L"DDDD", L"EEEEE", L"FFFFFF", L"GGGGGGG", L"HHHHHHHH"};
    // Rows go in ascending, so the descending sort must turn them all round. Had it done nothing,
    // row 1 would be BB and the check for GGGGGGG below would fail.
    for (int i = 0; i < 8; ++i) {
        XListItemData cells[2];
        cells[0].SetText(names[i], kNoGroup, 0);
        cells[1].SetInt(i);
        table->AddRow(cells, align);
    }
    table->SortBy(0, 2);  // H, G, F, E, D, C, B, A
    table->ScrollTo(1);   // G selected
    ASSERT_EQ(table->GetSelectedRow()->text, L"GGGGGGG");
    // 174 is six whole rows of 29. Eight rows need 232, so two do not fit and the scroll bar must
    // be attached, which the next check asks by its parent.
    ASSERT_EQ(table->List()->GetHeight(), 174);
    ASSERT_NE(table->List()->GetScrollBar()->parent, nullptr);

    device->setClearColorArgb(kClear);
    ASSERT_EQ(device->checkDevice(), 0);
    // Drawing belongs between beginScene and endScene, and the flush comes last inside them, so
    // that what Draw queued is in the back buffer before ReadBack copies it.
    device->beginScene();
    device->clear();
    table->Draw();
    renderer->flushDrawLists(false);
    device->endScene();
    const std::vector<uint32_t> pixels = ReadBack();
    // Written before the probes are checked, so a failing run leaves its picture to look at.
    EXPECT_TRUE(qrvtest::WritePng("table_gl_pixel_test.png", pixels, kWidth, kHeight));

    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    // The points follow from the layout. The rows of 29 from y 36 put H at 36 to 64, G at 65 to 93
    // and F at 94 to 122. "Name" is four glyphs, 24 wide, so centred in the 164 of its caption it
    // covers x 80 to 103. The first caption ends at x 173 and the second starts at 178, which
    // leaves 175 in the gap.
    const struct {
        int x, y;
        uint32_t color;
        const char* what;
    } probes[] = {
        {12, 12, kHeaderColor, "first caption"},
        {85, 22, 0xFFFFFFFFu, "the first caption's text, centred, 8 below the top"},
        {85, 13, kHeaderColor, "above the caption's text"},
        {250, 12, kHeaderColor, "second caption"},
        {175, 12, kClear, "the gap between the captions"},
        {166, 22, kArrowColor, "the descending arrow of the sorted column"},
        {11, 33, kFrameColor, "the panel's frame"},
        {100, 40, kRowColor, "first row: H"},
        {20, 40, kRowColor, "first row, left of its label"},
        {22, 46, 0xFFFFFFFFu, "first row's label (H) in white"},
        {70, 46, kRowColor, "after one glyph of H"},
        {150, 70, kSelectedColor, "the selected row, G"},
        {24, 75, 0xFFFFFFFFu, "the selected row's label, one pixel further"},
        {100, 100, kRowColor, "third row: F"},
        {299, 40, kButtonColor, "the up arrow button"},
        {299, 60, kKnobColor, "the knob at the start of the track"},
        {299, 150, kTrackColor, "the track"},
        {299, 200, kButtonColor, "the down arrow button"},
    };
    // EXPECT rather than ASSERT, so one run reports all the wrong pixels.
    for (const auto& p : probes)
        EXPECT_TRUE(TableNear(at(p.x, p.y), p.color, 4))
            << p.what << " at " << p.x << "," << p.y << ": " << std::hex << at(p.x, p.y);
    // The table was never given to a parent, so the test itself gives up the creator's reference.
    table->Destroy();
    gTextTable.erase("gl_name");
    gTextTable.erase("gl_rank");
}

}  // namespace table_gl_pixel_test
