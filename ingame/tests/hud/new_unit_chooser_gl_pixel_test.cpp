// The new-unit chooser on a 1024 x 768 screen, drawn by the renderer on the OpenGL drawing layer
// (SDL's offscreen driver, Mesa llvmpipe) with pictures of known colours: its tabs, tiles and
// three items of the ground tab (the chosen one, an enabled one and a disabled one whose icon is
// missing). The frames are written to new_unit_chooser_gl_sliding.png (mid-slide) and
// new_unit_chooser_gl_pixel_test.png (arrived) in the test's folder and checked by their pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/tests/gfx/device_test_support.h"
#include "ingame/tests/hud/new_unit_chooser_test_support.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/input_routing.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace chooser_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr uint32_t kClear = 0xFF404040u;
constexpr uint32_t kUpper = 0xFF2060C0u;
constexpr uint32_t kLeft = 0xFF6080A0u;
constexpr uint32_t kBackground = 0xFF102030u;
constexpr uint32_t kTabNormal = 0xFF208040u;
constexpr uint32_t kTabPressed = 0xFFE0C020u;
constexpr uint32_t kFrame = 0xFFF0F0F0u;
constexpr uint32_t kChosenIcon = 0xFFE08020u;
constexpr uint32_t kIcon3 = 0xFF20C060u;
constexpr uint32_t kIcon2 = 0xFFC02020u;

// A frame of the colour, two pixels wide, clear inside.
std::vector<uint8_t> FrameDds(uint32_t width, uint32_t height, uint32_t argb) {
    devtest::gfx::Image image;
    image.format = devtest::gfx::kFmtA8R8G8B8;
    image.width = width;
    image.height = height;
    image.data.assign(static_cast<size_t>(width) * height * 4, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            if (x >= 2 && y >= 2 && x + 2 < width && y + 2 < height) continue;
            uint8_t* p = &image.data[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(argb), p[1] = static_cast<uint8_t>(argb >> 8);
            p[2] = static_cast<uint8_t>(argb >> 16), p[3] = static_cast<uint8_t>(argb >> 24);
        }
    std::vector<uint8_t> out;
    devtest::gfx::EncodeDds(image, &out);
    return out;
}

class NewUnitChooserGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        WriteData("Upper_tile.dds", SolidDds(117, 8, kUpper));
        WriteData("Left_tile.dds", SolidDds(15, 64, kLeft));
        WriteData("Unit_buttons_background.dds", SolidDds(94, 40, kBackground));
        WriteData("tab_normal.dds", SolidDds(38, 46, kTabNormal));
        WriteData("tab_pressed.dds", SolidDds(38, 46, kTabPressed));
        WriteData("Unit_frame.dds", FrameDds(80, 78, kFrame));
        WriteData("Disabled_unit_alpha.dds", SolidDds(54, 58, 0x80000000u));
        // Type 2 is chosen (its pressed look), type 3 shows its icon; type 1 has no icon at all.
        WriteData("unit2_icon.dds", SolidDds(54, 58, kIcon2));
        WriteData("unit2_pressed.dds", SolidDds(54, 58, kChosenIcon));
        WriteData("unit3_icon.dds", SolidDds(54, 58, kIcon3));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
        choosertest::FillRoster();
        gChosenUnitType = kNoChosenUnitType;
        host.countries = {choosertest::kLandCountry};
        host.enterable[choosertest::kLandCountry] = {0, 1};
        host.availableMoney[choosertest::kLandCountry] = 7;
        host.setupHexes[1] = 0;
    }

    void TearDown() override {
        gChosenUnitType = kNoChosenUnitType;
        ResetUnitDescs();
        uitest::UiGlPixelTest::TearDown();
    }

    uitest::ButtonRecords records{{
        L"units_ground 0 0 38 46 tab_normal.dds tab_normal.dds tab_pressed.dds",
        L"units_naval 38 -1 38 46 tab_normal.dds tab_normal.dds tab_pressed.dds",
        L"units_misc 76 -1 38 46 tab_normal.dds tab_normal.dds tab_pressed.dds",
    }};
    choosertest::RecordingChooserHost host;
    uitest::FakeUIClock clock;
};

TEST_F(NewUnitChooserGlPixelTest, TabsTilesAndItems) {
    auto* chooser = new XTolvSelectNewUnitCtrl();
    chooser->SetCountry(5, choosertest::kLandCountry);
    ASSERT_EQ(gChosenUnitType, 2);
    ASSERT_TRUE(chooser->GetItem(1)->IsDisabled());

    clock.step = 0.125f;
    TickWindows();
    TickWindows();
    const std::vector<uint32_t> sliding = DrawFrame(*chooser, kClear, "new_unit_chooser_gl_sliding.png");
    // Half way (0.15 s of 0.4 left): the third item's frame is on its way past the second row.
    const uitest::PixelProbe slidingProbes[] = {
        {12, 207 - 109 + 40, kFrame, "the third item's frame, sliding"},
        {19, 2, kTabPressed, "the ground tab over a sliding item"},
    };
    ExpectPixels(sliding, slidingProbes);

    TickWindows();
    TickWindows();
    ASSERT_EQ(chooser->GetItem(1)->parent, chooser->GetTypeList());
    const std::vector<uint32_t> pixels = DrawFrame(*chooser, kClear, "new_unit_chooser_gl_pixel_test.png");
    const uitest::PixelProbe probes[] = {
        {19, 20, kTabPressed, "the ground tab, locked down"},
        {57, 20, kTabNormal, "the naval tab"},
        {95, 20, kTabNormal, "the misc tab"},
        {116, 20, kClear, "right of the tabs"},
        {60, 47, kUpper, "the upper tile over the tabs' feet"},
        {110, 48, kUpper, "the upper tile's right end"},
        {7, 70, kLeft, "the left tile's top"},
        {7, 760, kLeft, "the left tile at the bottom"},
        {7, 62, kClear, "above the left tile"},
        {12, 60, kFrame, "first item's frame (type 2)"},
        {40, 90, kChosenIcon, "the chosen type's pressed icon"},
        {12, 140, kFrame, "second item's frame (type 3)"},
        {40, 170, kIcon3, "type 3's icon"},
        {12, 220, kFrame, "third item's frame (type 1)"},
        {40, 247, 0xFF202020u, "the disabled veil over a missing icon"},
        {95, 247, kClear, "right of the third frame"},
        {40, 300, kClear, "below the items"},
        {500, 400, kClear, "the screen beside the chooser"},
    };
    ExpectPixels(pixels, probes, 6);
    chooser->Destroy();
}

}  // namespace chooser_gl
