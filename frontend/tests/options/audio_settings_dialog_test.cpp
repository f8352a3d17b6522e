// The audio options: stored -> shown -> written for the quality, the hardware flag and the three
// volumes (hostile values included), the application every 0.3 s of frame time, the test sounds
// drawn from the generator, and "Back" and Esc writing nothing before an application is due.
#include "frontend/options/audio_settings_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "frontend/options/audio_test_sounds.h"
#include "frontend/options/simple_slider.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/tests/controls/modal_script.h"

namespace {

// Creates the audio dialog over a settings file written by the test, moves its controls and
// compares the engine's values and the file with what was set. Time comes from the test clock, so
// a test decides in which frame the dialog applies its values. This recorder takes the place of
// the real sound output and keeps the requested effects and voices in order, which lets the random
// choice be compared with a second run of the same generator.
class RecordingTestSounds : public XAudioTestSounds {
public:
    void PlayEffect(const std::string& fileName) override { effects.push_back(fileName); }
    void QueueVoice(int32_t kind) override { voices.push_back(kind); }
    std::vector<std::string> effects;
    std::vector<int32_t> voices;
};

// Each test first calls Store, then creates the dialog, which shows the values it finds at that
// moment.
class AudioSettingsTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        SetAudioTestSounds(&sounds);
        // The accumulator is static and shared by all dialogs, so time left over from an earlier
        // test would make the first application come too soon.
        XAudioSettingsDialog::accumulated = 0.0f;
        // The caption format takes the control's name and its percentage; "%%" prints a single
        // percent sign.
        Text("g_040", L"%s (off, %d%%)");
        Text("g_037", L"Music");
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so the global pointer is cleared before the
        // object goes away.
        SetAudioTestSounds(nullptr);
        ModalScriptFixture::TearDown();
    }
    // Replaces the whole file, so keys from an earlier Store are gone. The cache is cleared before
    // the engine loads, or the engine would get the old values. The text lands in the [Sound]
    // section and should hold only its keys.
    void Store(const std::string& text) {
        std::ofstream(GetSettingsPath(), std::ios::binary | std::ios::trunc)
            << "[Graphix]\nAutoDetectSettings=0\n[Sound]\n" << text;
        ClearSettingsCache();
        gEngine->loadSettings();
    }
    // The raw bytes, so that even a rewrite with equal values but another layout shows up as a
    // difference.
    std::string SettingsBytes() const {
        std::ifstream in(GetSettingsPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Frame steps of the given length until one application has happened.
    void TickFor(XAudioSettingsDialog* dialog, float step, int frames) {
        clock.step = step;
        for (int i = 0; i < frames; ++i) dialog->Tick();
        // Later reads must come from the file, which proves that the values were written and not
        // just kept in memory.
        ClearSettingsCache();
    }
    RecordingTestSounds sounds;
};

TEST_F(AudioSettingsTest, Layout) {
    Store("");
    auto* dialog = new XAudioSettingsDialog();
    EXPECT_EQ(dialog->GetWidth(), 472);
    EXPECT_EQ(dialog->GetHeight(), 418);
    const XWin* at[] = {dialog->GetQuality(), dialog->GetHardware(), dialog->GetMusic(), dialog->GetEffects(),
                        dialog->GetInterface()};
    // Places are relative to the dialog's corner, so they hold wherever the dialog itself is put.
    // The order must match the array of controls above.
    const XPoint places[] = {{90, 46}, {280, 46}, {50, 121}, {50, 191}, {50, 261}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(at[i]->rect.left - dialog->rect.left, places[i].x) << i;
        EXPECT_EQ(at[i]->rect.top - dialog->rect.top, places[i].y) << i;
    }
    EXPECT_EQ(dialog->GetButtons()->rect.top - dialog->rect.top, 359);
    EXPECT_EQ(dialog->GetButtons()->GetButtonCount(), 3);
    dialog->Destroy();
}

// Follows each stored text through the controls and back into the file after one application.
TEST_F(AudioSettingsTest, StoredShownWritten) {
    const struct {
        const char* stored;
        int32_t quality;   // index shown
        int32_t hardware;  // index shown
        int32_t music, effects, interface;
        const char* writtenQuality;
        const char* writtenHardware;
    } table[] = {
        {"MusicVolume=0.4\nFXVolume=0.6\nGUIVolume=1.0\n", 0, 0, 40, 60, 100, "22050", "0"},
        {"MusicVolume=0.29\nQuality=11025\nUseHardware=1\n", 1, 1, 29, 60, 100, "11025", "1"},
        {"Quality=44100\n", 0, 0, 40, 60, 100, "22050", "0"},
        // A volume that is no number is read as its default, as the engine plays it.
        {"MusicVolume=nan\nFXVolume=7\nGUIVolume=-3\n", 0, 0, 40, 100, 0, "22050", "0"},
        {"MusicVolume=inf\nFXVolume=-inf\nGUIVolume=0.005\n", 0, 0, 100, 0, 0, "22050", "0"},
    };
    for (const auto& c : table) {
        Store(c.stored);
        auto* dialog = new XAudioSettingsDialog();
        EXPECT_EQ(dialog->GetQuality()->GetCheckedIndex(), c.quality) << c.stored;
        EXPECT_EQ(dialog->GetHardware()->GetCheckedIndex(), c.hardware) << c.stored;
        EXPECT_EQ(dialog->GetMusic()->GetValue(), c.music) << c.stored;
        EXPECT_EQ(dialog->GetEffects()->GetValue(), c.effects) << c.stored;
        EXPECT_EQ(dialog->GetInterface()->GetValue(), c.interface) << c.stored;
        // One frame of 0.31 s is just past the 0.3 s mark, so a single step applies the values.
        TickFor(dialog, 0.31f, 1);
        // The fallbacks "none" and -1 are values the dialog never writes, so a key that was not
        // written fails the comparison.
        EXPECT_EQ(GetSettingString("Sound", "Quality", "none"), c.writtenQuality) << c.stored;
        EXPECT_EQ(GetSettingString("Sound", "UseHardware", "none"), c.writtenHardware) << c.stored;
        EXPECT_FLOAT_EQ(GetSettingFloat("Sound", "MusicVolume", -1.0f), c.music / 100.0f) << c.stored;
        EXPECT_FLOAT_EQ(GetSettingFloat("Sound", "FXVolume", -1.0f), c.effects / 100.0f) << c.stored;
        EXPECT_FLOAT_EQ(GetSettingFloat("Sound", "GUIVolume", -1.0f), c.interface / 100.0f) << c.stored;
        dialog->Destroy();
    }
}

// Checks both sides of the limit, then that the time counted so far is dropped after an
// application.
TEST_F(AudioSettingsTest, AppliedEveryThreeTenthsOfASecond) {
    Store("MusicVolume=0.4\n");
    auto* dialog = new XAudioSettingsDialog();
    const std::string before = SettingsBytes();
    dialog->GetMusic()->SetValue(0);
    dialog->GetEffects()->SetValue(25);
    TickFor(dialog, 0.1f, 3);
    EXPECT_EQ(SettingsBytes(), before) << "0.3 s is not yet more than 0.3 s";
    EXPECT_FLOAT_EQ(gEngine->settings.musicVolume, 0.4f);
    TickFor(dialog, 0.1f, 1);
    EXPECT_FLOAT_EQ(gEngine->settings.musicVolume, 0.0f);
    // The engine's attenuation has to follow the volume in the same application, down to its value
    // for silence.
    EXPECT_EQ(gEngine->settings.musicAttenuation, -10000);
    EXPECT_FLOAT_EQ(gEngine->settings.effectsVolume, 0.25f);
    EXPECT_FLOAT_EQ(GetSettingFloat("Sound", "MusicVolume", -1.0f), 0.0f);
    EXPECT_EQ(dialog->GetMusic()->Caption()->GetText(), L"Music (off, 0%)") << "g_040 below 1";
    // The accumulator starts again from nothing.
    dialog->GetMusic()->SetValue(70);
    // The first 0.2 s must change nothing; the second brings the sum to 0.4 s and applies 0.7. Had
    // the accumulator kept its earlier time, the first step would already have applied it.
    TickFor(dialog, 0.2f, 1);
    EXPECT_FLOAT_EQ(gEngine->settings.musicVolume, 0.0f);
    TickFor(dialog, 0.2f, 1);
    EXPECT_FLOAT_EQ(gEngine->settings.musicVolume, 0.7f);
    dialog->Destroy();
}

TEST_F(AudioSettingsTest, BackAndEscWriteNothingBeforeAnApplication) {
    // With a step of 0 no time adds up while the dialog runs, so no application can become due.
    clock.step = 0.0f;
    for (int way = 0; way < 2; ++way) {
        Store("MusicVolume=0.4\nQuality=22050\n");
        const std::string before = SettingsBytes();
        auto* dialog = new XAudioSettingsDialog();
        // Both controls are moved away from the stored values, so any write on closing would
        // change the bytes.
        dialog->GetQuality()->CheckIndex(1);
        dialog->GetMusic()->SetValue(90);
        // The click or key is queued before DoModal, which returns only once the dialog has been
        // closed.
        if (way == 0)
            Click(dialog->GetButtons()->GetButton(2)->button);
        else
            Type(27);
        dialog->DoModal(true);
        EXPECT_EQ(SettingsBytes(), before) << way;
    }
    EXPECT_EQ(unanswered, 0);
}

// Works out the expected choices with the same seed and then lets the dialog choose. Each sound
// takes exactly one number, the effect modulo 3 and the voice modulo 4, in turn; one extra draw
// would shift everything after it.
TEST_F(AudioSettingsTest, TestSoundsFromTheGenerator) {
    Store("");
    auto* dialog = new XAudioSettingsDialog();
    XSrand(7);
    std::vector<std::string> expectedEffects;
    std::vector<int32_t> expectedVoices;
    for (int i = 0; i < 12; ++i) {
        expectedEffects.push_back(XAudioSettingsDialog::kTestEffects[XRand() % 3]);
        expectedVoices.push_back(XAudioSettingsDialog::kTestVoices[XRand() % 4]);
    }
    // Seeding again restarts the same sequence for the dialog, which was created before the first
    // seeding.
    XSrand(7);
    for (int i = 0; i < 12; ++i) {
        dialog->TestEffect();
        dialog->TestVoice();
    }
    EXPECT_EQ(sounds.effects, expectedEffects);
    EXPECT_EQ(sounds.voices, expectedVoices);
    const std::set<std::string> names(sounds.effects.begin(), sounds.effects.end());
    // Guards against a run in which a single effect is chosen all twelve times, where the
    // comparison would show little.
    EXPECT_GE(names.size(), 2u);
    for (int32_t kind : sounds.voices) EXPECT_TRUE(kind == 598 || kind == 599 || kind == 600 || kind == 663);
    dialog->Destroy();
}

}  // namespace
