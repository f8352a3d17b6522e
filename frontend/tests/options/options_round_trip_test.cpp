// The options survive a restart: choices made in the graphics options, the audio options and the
// gameplay preferences are in the settings file, and an engine that reads that file afresh (as
// the next start does) shows them again in the same dialogs.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "frontend/options/audio_settings_dialog.h"
#include "frontend/options/graphics_settings_dialog.h"
#include "frontend/options/preferences_dialog.h"
#include "frontend/options/simple_slider.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/tests/controls/modal_script.h"

namespace {

// Each start begins from a known file, windowed at 1024 x 768. Restart throws away what the engine
// holds in memory, so anything the dialogs show afterwards must have come through the file.
class OptionsRoundTripTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        // The size the test picks, 1280x720, has to be among these, since the dialog offers only
        // what the adapter lists.
        nullWindow->setDisplayModes({{1024, 768, 60}, {1280, 720, 60}, {1280, 1024, 60}});
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before Restart reads it.
        std::ofstream(GetSettingsPath(), std::ios::binary | std::ios::trunc)
            << "[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nWidth=1024\nHeight=768\n";
        Restart();
    }
    // The next start: a record read from the file alone.
    void Restart() {
        // The record and the cache are both emptied before the load. If either were kept, the old
        // choices would answer from memory and the test would pass without anything having been
        // saved.
        gEngine->settings = enEngineSettings{};
        ClearSettingsCache();
        gEngine->loadSettings();
        // Loading fills the record alone; this call puts the engine into the mode it names, which
        // isFullScreen is asked about later.
        gEngine->setVideoMode(gEngine->settings);
    }
};

TEST_F(OptionsRoundTripTest, ChoicesAreThereAfterARestart) {
    auto* graphics = new XGraphicsSettingsDialog();
    // Index 0 is full screen. The starting file says windowed, so this and the new size are real
    // changes and not values that were there already.
    graphics->GetGroup(XGraphicsSettingsDialog::kFullScreen)->CheckIndex(0);
    graphics->GetModes()->SetText(L"1280x720", nullptr);
    graphics->GetGroup(XGraphicsSettingsDialog::kShadows)->CheckIndex(3);
    graphics->GetGroup(XGraphicsSettingsDialog::kTextures)->CheckIndex(2);
    graphics->GetGroup(XGraphicsSettingsDialog::kParticles)->CheckIndex(1);
    graphics->GetGroup(XGraphicsSettingsDialog::kWater)->CheckIndex(1);
    // The graphics choices are kept through an explicit Apply.
    graphics->Apply();
    graphics->Destroy();

    auto* audio = new XAudioSettingsDialog();
    audio->GetMusic()->SetValue(15);
    audio->GetEffects()->SetValue(35);
    audio->GetInterface()->SetValue(85);
    audio->GetQuality()->CheckIndex(1);
    audio->GetHardware()->CheckIndex(1);
    // The audio dialog gets no Apply: the clock's step is set to 0.31 and the dialog ticks once,
    // and its choices must reach the file without an OK.
    clock.step = 0.31f;
    audio->Tick();
    audio->Destroy();

    auto* preferences = new XPreferencesDialog();
    // The two boxes go in opposite directions, one cleared and one ticked, so a dialog that came
    // back with all boxes on or all off would fail.
    preferences->GetBox(XPreferencesDialog::kShowUnitInfo)->checked = 0;
    preferences->GetBox(XPreferencesDialog::kReplayFancyCamera)->checked = 1;
    // The key is given before DoModal, which does not return until the dialog is answered; Enter
    // is the OK that saves the boxes.
    Type('\r');
    preferences->DoModal(true);

    Restart();
    // Checks the engine and its record before a dialog is made, which tells a value lost in the
    // file from one a dialog shows wrongly.
    EXPECT_TRUE(gEngine->isFullScreen()) << "the engine runs in the chosen mode";
    EXPECT_EQ(gEngine->settings.width, 1280);
    EXPECT_EQ(gEngine->settings.height, 720);

    // A new dialog, as the earlier one was destroyed: it has nothing but the reloaded settings to
    // show.
    graphics = new XGraphicsSettingsDialog();
    EXPECT_EQ(graphics->GetGroup(XGraphicsSettingsDialog::kFullScreen)->GetCheckedIndex(), 0);
    std::wstring mode;
    graphics->GetModes()->Field()->GetText(mode);
    EXPECT_EQ(mode, L"1280x720");
    EXPECT_EQ(graphics->GetGroup(XGraphicsSettingsDialog::kShadows)->GetCheckedIndex(), 3);
    EXPECT_EQ(graphics->GetGroup(XGraphicsSettingsDialog::kTextures)->GetCheckedIndex(), 2);
    EXPECT_EQ(graphics->GetGroup(XGraphicsSettingsDialog::kParticles)->GetCheckedIndex(), 1);
    EXPECT_EQ(graphics->GetGroup(XGraphicsSettingsDialog::kWater)->GetCheckedIndex(), 1);
    graphics->Destroy();

    audio = new XAudioSettingsDialog();
    // The values come back exact although the file holds volumes as fractions: 15 is stored as
    // 0.15, and the way back rounds it to 15 again.
    EXPECT_EQ(audio->GetMusic()->GetValue(), 15);
    EXPECT_EQ(audio->GetEffects()->GetValue(), 35);
    EXPECT_EQ(audio->GetInterface()->GetValue(), 85);
    EXPECT_EQ(audio->GetQuality()->GetCheckedIndex(), 1);
    EXPECT_EQ(audio->GetHardware()->GetCheckedIndex(), 1);
    audio->Destroy();

    preferences = new XPreferencesDialog();
    EXPECT_FALSE(preferences->GetBox(XPreferencesDialog::kShowUnitInfo)->checked);
    EXPECT_TRUE(preferences->GetBox(XPreferencesDialog::kReplayFancyCamera)->checked);
    preferences->Destroy();
    EXPECT_EQ(unanswered, 0);
}

}  // namespace
