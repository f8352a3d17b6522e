// The options menu, the graphics options and the audio options, drawn by the renderer on the
// OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) at 1024 x 768 and checked by their
// pixels: the column with its entries, the skins, the checked and clear options, the sliders'
// knobs where the engine's values put them, and the button rows. The frames are written to
// options_menu_gl_pixel_test.png, graphics_options_gl_pixel_test.png and
// audio_options_gl_pixel_test.png in the test's folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/tests/gfx/device_test_support.h"
#include "frontend/options/audio_settings_dialog.h"
#include "frontend/options/graphics_settings_dialog.h"
#include "frontend/options/settings_dialog.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/tiled_win.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace options_menu_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kSkin1 = 0xFF203040u;
constexpr uint32_t kUpper = 0xFF304050u;
constexpr uint32_t kMiddle = 0xFF405060u;
constexpr uint32_t kLower = 0xFF302010u;
constexpr uint32_t kEntry = 0xFF2060A0u;
constexpr uint32_t kRadioEmpty = 0xFF802020u;
constexpr uint32_t kRadioFull = 0xFF20C040u;
constexpr uint32_t kTrack = 0xFF606060u;
constexpr uint32_t kKnob = 0xFFE0A000u;
constexpr uint32_t kButton = 0xFF20A0A0u;
// A colour no other piece has: a backdrop drawn by mistake would show outside the dialogs, where
// the probes expect the clear colour.
constexpr uint32_t kBackdrop = 0xFF7070F0u;

// Gives the three dialogs flat-coloured art, a settings file of their own in the test's folder and
// texts for the menu. Nothing is stored in that file, so what the dialogs show comes from the
// engine's starting values.
class OptionsMenuGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 9; ++i) {
            const XTiledSkin& s = kTiledSkins[1];
            // Only skin style 1 is written here, with sizes raised to at least 1 as a texture
            // cannot be empty.
            WriteData(TiledPieceName(1, i),
                      SolidDds(static_cast<uint32_t>(std::max(1, s.w[i])), static_cast<uint32_t>(std::max(1, s.h[i])),
                               kSkin1));
        }
        // The three pieces of the column are 227 wide while the menu is 246, so the strip from 227
        // to 246 stays clear; the probe at 240 looks there.
        WriteData("Menu_background_upper_tile.dds", SolidDds(227, 93, kUpper));
        WriteData("Menu_background_middle_tile.dds", SolidDds(227, 16, kMiddle));
        WriteData("Menu_background_lower_tile.dds", SolidDds(227, 99, kLower));
        WriteData("entry.dds", SolidDds(8, 32, kEntry));
        WriteData("Radio_button_empty.dds", SolidDds(16, 16, kRadioEmpty));
        WriteData("Radio_button_full.dds", SolidDds(16, 16, kRadioFull));
        // The track is 144 wide and the knob 16, so a pixel of the track can be probed beside the
        // knob, and 8 pixels in from the knob's corner is its middle.
        WriteData("8201.dds", SolidDds(144, 40, kTrack));
        WriteData("8200.dds", SolidDds(16, 16, kKnob));
        WriteData("button.dds", SolidDds(8, 40, kButton));
        WriteData(XDialog::kBackdropName, SolidDds(8, 8, kBackdrop));
        WriteBlockFonts();
        StartGl(kWidth, kHeight);
        // The cache is emptied after the path has changed, so values read earlier from another
        // file cannot decide what is drawn.
        SetSettingsPath(dir.str() + "/settings.ini");
        ClearSettingsCache();
        // The probes look at the places of the entries and not at their words, so one text serves
        // for all the keys.
        for (const char* key : {"menu_graphix", "menu_audio", "menu_gameplay", "menu_dialog", "menu_dialog2",
                                "menu_back", "menu_options"})
            gTextTable[key] = L"ENTRY";
    }
    void TearDown() override {
        // Undone in the order of SetUp, path and then cache, before the base class takes down the
        // rest.
        ResetSettingsPath();
        ClearSettingsCache();
        UiGlPixelTest::TearDown();
    }

    // Two sets of pieces: the 32 high ones carry the menu's entries, the 40 high ones the button
    // rows. The five pictures of a record are the same, so a button's state cannot change a
    // probe's colour.
    uitest::ButtonRecords records{{
        L"tolv_ttb_left 0 0 8 32 entry.dds entry.dds entry.dds entry.dds entry.dds",
        L"tolv_ttb_mid 0 0 8 32 entry.dds entry.dds entry.dds entry.dds entry.dds",
        L"tolv_ttb_right 0 0 8 32 entry.dds entry.dds entry.dds entry.dds entry.dds",
        L"tolv_round_lleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lmid 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_lright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rleft 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
        L"tolv_round_rright 0 0 8 40 button.dds button.dds button.dds button.dds button.dds",
    }};
    uitest::FakeUIClock clock;
};

// The backdrop a modal run loads for a dialog with children; these dialogs leave it undrawn.
void LoadOptionsBackdrop(XDialog* dialog) {
    // The frame is drawn without a modal run, so the backdrop is set by hand; without it the
    // probes for an undrawn backdrop would pass for want of a picture.
    dialog->backdrop = LoadSprite(XDialog::kBackdropName);
    // A failed ASSERT leaves only this helper; the test that called it records the failure and
    // goes on.
    ASSERT_NE(dialog->backdrop, nullptr);
}

// The three dialogs come one after the other in one renderer, and each is destroyed before the
// next is made, so no frame holds parts of another.
TEST_F(OptionsMenuGlPixelTest, MenuGraphicsAndAudio) {
    auto* menu = new XSettingsDialog(false);
    LoadOptionsBackdrop(menu);
    // The menu is 246 x 250, so its corner is at 389, 259.
    const int32_t ml = (kWidth - 246) / 2;
    const int32_t mt = (kHeight - 250) / 2;
    ASSERT_EQ(menu->rect.left, ml);
    std::vector<uint32_t> pixels = DrawFrame(*menu, kClear, "options_menu_gl_pixel_test.png");
    ASSERT_FALSE(pixels.empty());
    // The first entry starts at 79 on the upper piece, which is 93 high: two pixels above it, at
    // 77, the piece itself must still show.
    const uitest::PixelProbe menuProbes[] = {
        {ml + 200, mt + 70, kUpper, "the column's upper piece"},
        {ml + 27 + 120, mt + 79 + 10, kEntry, "the first entry at 27, 79"},
        {ml + 27 + 120, mt + 77, kUpper, "nothing above the first entry"},
        {ml + 240, mt + 100, kClear, "nothing right of the column"},
        {ml - 20, mt + 100, kClear, "no dimmed backdrop"},
    };
    ExpectPixels(pixels, menuProbes);
    menu->Destroy();

    // The engine's record as it starts: windowed, gamma 1.0, shadow level 0, water on.
    auto* graphics = new XGraphicsSettingsDialog();
    LoadOptionsBackdrop(graphics);
    // The dialog is 510 x 485, so its corner is at 257, 141.
    const int32_t gl = (kWidth - 510) / 2;
    const int32_t gt = (kHeight - 485) / 2;
    ASSERT_EQ(graphics->rect.left, gl);
    pixels = DrawFrame(*graphics, kClear, "graphics_options_gl_pixel_test.png");
    ASSERT_FALSE(pixels.empty());
    // The radio buttons are 18 apart: windowed is at 55 + 18 = 73 and shadow level 4 at 55 + 4 *
    // 18 = 127. Gamma 1.0 is slider value 50, and the knob's left edge is 40 + 50 * 1.15 = 97.5,
    // cut to 97. The track's probe at 140 is right of the knob, which ends at 113.
    const uitest::PixelProbe graphicsProbes[] = {
        {gl + 180, gt + 395, kSkin1, "the skin"},
        {gl + 50 + 8, gt + 55 + 8, kRadioEmpty, "full screen, clear"},
        {gl + 50 + 8, gt + 73 + 8, kRadioFull, "windowed, checked"},
        {gl + 350 + 8, gt + 55 + 8, kRadioFull, "shadow level 0"},
        {gl + 350 + 8, gt + 127 + 8, kRadioEmpty, "shadow level 4"},
        {gl + 350 + 8, gt + 325 + 18 + 8, kRadioFull, "reflective water"},
        {gl + 10 + 97 + 8, gt + 305 + 20 + 8, kKnob, "the gamma knob at 50"},
        {gl + 10 + 140, gt + 305 + 30, kTrack, "the gamma track"},
        {gl + 255, gt + 420 + 20, kButton, "the buttons at 420"},
        {gl + 5, gt + 470, kClear, "nothing below the skin at the side"},
        {gl - 20, gt + 100, kClear, "no dimmed backdrop"},
    };
    ExpectPixels(pixels, graphicsProbes);
    graphics->Destroy();

    // Made on the engine's starting volumes, which the knobs must show as 40, 60 and 100.
    auto* audio = new XAudioSettingsDialog();
    LoadOptionsBackdrop(audio);
    const int32_t al = (kWidth - 472) / 2;
    const int32_t at = (kHeight - 418) / 2;
    ASSERT_EQ(audio->rect.left, al);
    pixels = DrawFrame(*audio, kClear, "audio_options_gl_pixel_test.png");
    ASSERT_FALSE(pixels.empty());
    // The knobs follow the same rule as in the graphics options, 40 + value * 1.15: 40 gives 86,
    // 60 gives 109 and 100 gives 155. With the interface knob at the far right, the left end of
    // its track is free for a probe.
    const uitest::PixelProbe audioProbes[] = {
        {al + 400, at + 300, kSkin1, "the skin"},
        {al + 90 + 8, at + 64 + 8, kRadioFull, "22050"},
        {al + 90 + 8, at + 82 + 8, kRadioEmpty, "11025"},
        {al + 280 + 8, at + 64 + 8, kRadioFull, "software mixing"},
        {al + 50 + 86 + 8, at + 121 + 20 + 8, kKnob, "music at 40"},
        {al + 50 + 109 + 8, at + 191 + 20 + 8, kKnob, "effects at 60"},
        {al + 50 + 155 + 8, at + 261 + 20 + 8, kKnob, "interface at 100"},
        {al + 50 + 40 + 5, at + 261 + 30, kTrack, "the interface track"},
        {al + 236, at + 359 + 20, kButton, "the buttons at 359"},
        {al - 20, at + 100, kClear, "no dimmed backdrop"},
    };
    ExpectPixels(pixels, audioProbes);
    audio->Destroy();
}

}  // namespace options_menu_gl
