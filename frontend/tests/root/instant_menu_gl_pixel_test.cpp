// The quick tools strip slid down at the top of a 1024 x 768 screen, drawn by the renderer on the
// OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) and checked by its pixels: the
// panel centred under the up tab, the six tools in it. The frame is written to
// instant_menu_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include "frontend/root/instant_menu.h"
#include "frontend/tests/front_end_test_support.h"
#include "ui/controls/pictures/icon.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace instant_menu_gl {

using devtest::SolidDds;

// Draws the strip once with flat-coloured textures and compares single pixels with the colour
// expected there. The fixture writes one texture for the panel, one for the tabs and one for each
// tool, then starts the renderer; the button records made from the same names and sizes tie the
// tools to their files. The test lets the slide finish before drawing, since the probe positions
// hold just for a panel at rest.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kPanel = 0xFF203040u;
constexpr uint32_t kTab = 0xFF4080C0u;
// Paired by index with kToolNames. The six colours differ from each other and from the panel, so a
// probe also notices two tools that changed places.
constexpr uint32_t kTools[6] = {0xFFC02020u, 0xFF20C020u, 0xFF2020C0u, 0xFFC0C020u, 0xFFC020C0u, 0xFF20C0C0u};
const char* const kToolNames[6] = {"popup_grid", "popup_distance", "popup_threat",
                                   "popup_screenshot", "popup_help", "popup_menu"};

class InstantMenuGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        WriteData("Buttons_border.dds", SolidDds(307, 57, kPanel));
        WriteData("tab.dds", SolidDds(331, 25, kTab));
        for (int i = 0; i < 6; ++i) WriteData(std::string(kToolNames[i]) + ".dds", SolidDds(46, 46, kTools[i]));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
    }

    // Builds a record such as "popup_help 0 0 46 46" followed by the texture's name five times.
    // With one texture in all five places, the pixels do not depend on which of them the button
    // draws.
    static std::wstring Line(const std::string& name, int w, int h, const std::string& texture) {
        std::string line = name + " 0 0 " + std::to_string(w) + " " + std::to_string(h);
        for (int i = 0; i < 5; ++i) line += " " + texture;
        return std::wstring(line.begin(), line.end());
    }
    static std::vector<std::wstring> Records() {
        std::vector<std::wstring> lines;
        for (const char* name : kToolNames) lines.push_back(Line(name, 46, 46, std::string(name) + ".dds"));
        lines.push_back(Line("popup_long_up", 331, 25, "tab.dds"));
        lines.push_back(Line("popup_long_down", 331, 25, "tab.dds"));
        lines.push_back(Line("popup_short", 64, 25, "tab.dds"));
        return lines;
    }

    uitest::ButtonRecords records{Records()};
    fetest::RecordingMenuHost host;
    fetest::RecordingGameScreen screen;
};

TEST_F(InstantMenuGlPixelTest, ShownStrip) {
    screen.gameOnScreen = true;
    auto* menu = new XInstantMenu();
    menu->SetLayout(XInstantMenu::kShown);
    host.delta = 1.0f;
    // With a step of 1.0 the panel may move 50, 100 and 150 pixels in the three frames, and it
    // stops at 19, so it is at rest after them.
    for (int i = 0; i < 3; ++i) menu->Tick();
    const int32_t panelLeft = (kWidth - 307) / 2;
    // Stops the test here if the panel is elsewhere, as the probes are computed from this place:
    // (1024 - 307) / 2 = 358.
    ASSERT_EQ(menu->Panel()->rect.left, panelLeft);
    ASSERT_EQ(menu->Panel()->rect.top, 19) << "slid down to the tab's height - 6";

    const std::vector<uint32_t> pixels = DrawFrame(*menu, kClear, "instant_menu_gl_pixel_test.png");
    // The panel covers y 19 to 75 and the tools y 24 to 69, so y 73 shows bare panel, as does x +
    // 3 in the margin of 9. The tab starts at x 346, left of the panel at 358, so its end is
    // probed at 348.
    std::vector<uitest::PixelProbe> probes = {
        {panelLeft + 3, 19 + 54, kPanel, "the panel below the tools"},
        {panelLeft + 3, 30, kPanel, "the panel left of the first tool"},
        {kWidth / 2, 10, kTab, "the up tab over the panel's top"},
        {(kWidth - 331) / 2 + 2, 2, kTab, "the tab's left end"},
        {kWidth / 2, 100, kClear, "below the strip"},
        {panelLeft - 20, 40, kClear, "beside the strip"},
    };
    // A tool is 46 wide with a gap of 2, hence the 48; the 23 leads to its middle. The last one is
    // probed at x 358 + 9 + 240 + 23 = 630, y 47.
    for (int i = 0; i < 6; ++i)
        probes.push_back({panelLeft + 9 + i * 48 + 23, 19 + 5 + 23, kTools[i], kToolNames[i]});
    ExpectPixels(pixels, probes);
    menu->Destroy();
}

}  // namespace instant_menu_gl
