// The first page of message switches, the message console, the network settings and the gameplay
// preferences, drawn by the renderer on the
// OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) at 1024 x 768 and checked by their
// pixels. The frames are written to message_switches_gl_pixel_test.png, console_gl_pixel_test.png
// network_settings_gl_pixel_test.png and preferences_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "core/tests/gfx/device_test_support.h"
#include "frontend/console/console.h"
#include "frontend/options/dialog_settings_dialog.h"
#include "frontend/options/net_settings_dialog.h"
#include "frontend/options/preferences_dialog.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/looks/tiled_win.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace options_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
// Opaque black is also the colour the console's text is checked for, so a black pixel there means
// text only because the skin is expected around it.
constexpr uint32_t kClear = 0xFF000000u;
// Each kind of art is one flat colour of its own, so the colour of a single pixel tells which
// piece was drawn on top there.
constexpr uint32_t kSkin1 = 0xFF203040u;
constexpr uint32_t kSkin2 = 0xFFC0C0B0u;
constexpr uint32_t kTicked = 0xFF20C040u;
constexpr uint32_t kClearBox = 0xFF802020u;
constexpr uint32_t kButton = 0xFF20A0A0u;
constexpr uint32_t kStrip = 0xFF101060u;
constexpr uint32_t kTyping = 0xFF304050u;

// Writes flat-coloured art and an empty settings place into the test's folder and starts the
// renderer, so that a test only stores its settings, makes a dialog, draws one frame and probes
// it. Settings a test needs go in before the dialog is made.
class OptionsGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        for (int32_t style : {1, 2})
            for (int i = 0; i < 9; ++i) {
                const XTiledSkin& s = kTiledSkins[style];
                // A skin piece may have a width or height of 0 in the table; it is raised to 1,
                // since a texture needs at least one pixel.
                WriteData(TiledPieceName(style, i), SolidDds(static_cast<uint32_t>(std::max(1, s.w[i])),
                                                             static_cast<uint32_t>(std::max(1, s.h[i])),
                                                             style == 1 ? kSkin1 : kSkin2));
            }
        // The boxes are 26 pixels square, so the probes 5 pixels in from a box's corner fall well
        // inside it.
        WriteData("Checker_enabled.dds", SolidDds(26, 26, kTicked));
        WriteData("Checker_empty.dds", SolidDds(26, 26, kClearBox));
        WriteData("button.dds", SolidDds(8, 40, kButton));
        for (const char* tile : {"Start-back_background_left_tile.dds", "Start-back_background_middle_tile.dds",
                                 "Start-back_background_right_tile.dds"})
            WriteData(tile, SolidDds(16, 60, kStrip));
        for (const char* tile : {XTextInputCtrl::kLeftTileName, XTextInputCtrl::kMiddleTileName,
                                 XTextInputCtrl::kRightTileName})
            WriteData(tile, SolidDds(8, 20, kTyping));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
        // The settings go to a file in the test's folder, and the cache is emptied after the
        // switch; otherwise values read under the earlier path could still answer.
        SetSettingsPath(dir.str() + "/settings.ini");
        ClearSettingsCache();
    }
    void TearDown() override {
        // The path goes back first and the cache is emptied second, so the next reader starts from
        // the restored path and not from this test's values.
        ResetSettingsPath();
        ClearSettingsCache();
        UiGlPixelTest::TearDown();
    }

    // Each record names the same picture five times, so a button looks the same whichever of the
    // five is chosen. As a member it exists before SetUp runs and until after TearDown.
    uitest::ButtonRecords records{{
        L"tolv_round_lleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lmid 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
    }};
};

// Each dialog is a test of its own, so that a fault in one hides none of the others.
TEST_F(OptionsGlPixelTest, MessageSwitches) {
    // Stored before the dialog is made: the second box must show this 0 while the first and the
    // last, which have nothing stored, show their defaults.
    SetSettingInt("dialogs", "SureDisclose", 0);
    auto* switches = new XDialogSettingsDialog(1);
    // The page is 500 x 530 and centred, which puts its corner at (1024 - 500) / 2 = 262 and (768
    // - 530) / 2 = 119; the probes count from there.
    const int32_t left = (kWidth - 500) / 2;
    const int32_t top = (kHeight - 530) / 2;
    ASSERT_EQ(switches->rect.left, left);
    std::vector<uint32_t> pixels = DrawFrame(*switches, kClear, "message_switches_gl_pixel_test.png");
    // DrawFrame's result is checked before the probes look into it, so a failed frame ends the
    // test here.
    ASSERT_FALSE(pixels.empty());
    // The boxes stand 29 apart, and 406 is 14 * 29, the fourteenth. The buttons are 40 high from
    // 482, so they end at 522 and a pixel at 520 still shows them although the skin has ended.
    const uitest::PixelProbe switchProbes[] = {
        {left + 250, top + 10, kSkin1, "the page's skin"},
        {left + 43 + 5, top + 29 + 5, kTicked, "the first box, on by default"},
        {left + 43 + 5, top + 58 + 5, kClearBox, "the second box, stored off"},
        {left + 43 + 5, top + 406 + 5, kTicked, "the last box at 406"},
        {left + 250, top + 482 + 30, kButton, "the buttons at 482"},
        {left + 250, top + 520, kButton, "the buttons reach below the skin"},
        {left - 5, top + 100, kClear, "nothing left of the dialog"},
    };
    ExpectPixels(pixels, switchProbes);
    // A dialog made with new is given up through Destroy, not with delete.
    switches->Destroy();
}

TEST_F(OptionsGlPixelTest, Console) {
    XConsole* console = CreateConsole();
    // Three lines more than the console shows, so the test also covers that the oldest ones have
    // left the view.
    for (int i = 0; i < 25; ++i) console->AddLine("LINE");
    const int32_t cl = (kWidth - 500) / 2;
    const int32_t ct = (kHeight - 400) / 2;
    std::vector<uint32_t> pixels = DrawFrame(*console, kClear, "console_gl_pixel_test.png");
    ASSERT_FALSE(pixels.empty());
    // The lines are 10 pixels apart: from 70 to 280 makes 22 of them. A 23rd would stand at 60,
    // where the bare skin is expected.
    const uitest::PixelProbe consoleProbes[] = {
        {cl + 450, ct + 50, kSkin2, "the console's skin"},
        {cl + 40 + 2, ct + 280 + 2, 0xFF000000u, "the newest line at 280, black"},
        {cl + 40 + 2, ct + 70 + 2, 0xFF000000u, "the oldest shown line at 70"},
        {cl + 40 + 2, ct + 60 + 2, kSkin2, "nothing above the 22 lines"},
        {cl + 40 + 100, ct + 300 + 5, kTyping, "the command line at 300"},
        {cl - 5, ct + 100, kClear, "no dimmed backdrop"},
    };
    ExpectPixels(pixels, consoleProbes);
    console->Destroy();
}

TEST_F(OptionsGlPixelTest, NetworkSettings) {
    // Both values are stored against their defaults, so these two boxes show that the dialog reads
    // the settings and does not just draw its defaults.
    SetSettingInt("network", "ShowIngameChat", 1);
    SetSettingInt("network", "GetPlayersList", 0);
    auto* network = new XNetSettingsDialog();
    const int32_t nl = (kWidth - 600) / 2;
    const int32_t nt = (kHeight - 380) / 2;
    std::vector<uint32_t> pixels = DrawFrame(*network, kClear, "network_settings_gl_pixel_test.png");
    ASSERT_FALSE(pixels.empty());
    // The boxes below the refresh label move down with the label's height, which depends on the
    // font, so it is asked from the dialog. They stand at h + 179 and h + 209.
    const int32_t h = network->GetRefreshLabel()->GetTextHeight(false);
    // The skin ends at 312 and the buttons begin at 322, so 316 falls in the gap and must show the
    // clear colour. The strip starts at 190 and the buttons 13 further right, which leaves its
    // left end, at 5, uncovered.
    const uitest::PixelProbe networkProbes[] = {
        {nl + 550, nt + 20, kSkin1, "the settings' skin"},
        {nl + 43 + 5, nt + 28 + 5, kTicked, "reconnection on by default"},
        {nl + 43 + 5, nt + 75 + 5, kTicked, "the in-game chat, stored on"},
        {nl + 43 + 5, nt + 105 + 5, kClearBox, "join notices, off by default"},
        {nl + 43 + 5, nt + 135 + 5, kClearBox, "the players list, stored off"},
        {nl + 43 + 5, nt + 165 + 5, kClearBox, "automatic refresh, off by default"},
        {nl + 43 + 5, nt + h + 179 + 5, kTicked, "connect at start below the refresh label"},
        {nl + 43 + 5, nt + h + 209 + 5, kTicked, "the connection information"},
        {nl + 190 + 13 + 20, nt + 322 + 30, kButton, "the buttons at 190, 322"},
        {nl + 190 + 5, nt + 322 + 30, kStrip, "their strip"},
        {nl + 300, nt + 316, kClear, "the skin ends at 312"},
    };
    ExpectPixels(pixels, networkProbes);
    network->Destroy();
}

TEST_F(OptionsGlPixelTest, Preferences) {
    // The setting and its box are opposites: the box stands for transparent trees, so solid trees
    // stored as 1 must leave it clear.
    SetSettingInt("Graphix", "solidTrees", 1);
    auto* preferences = new XPreferencesDialog();
    const int32_t pl = (kWidth - 500) / 2;
    // 768 - 555 is odd, and the whole-number division gives 106; the probes are a few pixels
    // inside their targets, so one pixel either way does no harm.
    const int32_t pt = (kHeight - 555) / 2;
    std::vector<uint32_t> pixels = DrawFrame(*preferences, kClear, "preferences_gl_pixel_test.png");
    ASSERT_FALSE(pixels.empty());
    // The rows are counted from the first one at 42: the trees' row is 90 below it and the last
    // row 390 below. The buttons start at 505, which is 555 - 50, and reach past the probe at 535.
    const uitest::PixelProbe preferenceProbes[] = {
        {pl + 450, pt + 20, kSkin1, "the preferences' skin"},
        {pl + 43 + 5, pt + 42 + 5, kTicked, "fire arrows, on by default"},
        {pl + 43 + 5, pt + 42 + 90 + 5, kClearBox, "transparent trees, solid trees stored"},
        {pl + 43 + 5, pt + 42 + 390 + 5, kClearBox, "the last row, off by default"},
        {pl + 250, pt + 505 + 30, kButton, "the buttons 50 above the bottom"},
    };
    ExpectPixels(pixels, preferenceProbes);
    preferences->Destroy();
}

}  // namespace options_gl
