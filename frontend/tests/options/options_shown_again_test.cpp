// An option dialog shown again (ShowStoredValues) after the settings changed under it shows
// exactly what a new dialog made on those settings shows, and its OK writes the same file: every
// group, box, slider, size field and label, from defaults to every value changed and back, a
// size that is not offered, and a clan war launch (its sizes and its intro box).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "frontend/options/audio_settings_dialog.h"
#include "frontend/options/dialog_settings_dialog.h"
#include "frontend/options/gamma_slider.h"
#include "frontend/options/graphics_settings_dialog.h"
#include "frontend/options/net_settings_dialog.h"
#include "frontend/options/preferences_dialog.h"
#include "frontend/options/simple_slider.h"
#include "frontend/tests/options/clan_war_only_link.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/tests/controls/modal_script.h"

namespace {

// Nothing set: every default.
const char* const kDefaults = "";
// Every value away from its default.
const char* const kChanged =
    "[Graphix]\nFullScreen=1\nWidth=1280\nHeight=720\nGamma=1.2\nTexturesResolution=4\nPSCap=0.5\n"
    "vSync=0\nSoftwareCursor=1\nShadowsLevel=2\ntreesShadows=1\nFixedCamera=1\nHitPointsByNumbers=1\n"
    "WaterShading=0\nDrawFireArrows=0\nsolidTrees=1\n"
    "[Sound]\nQuality=11025\nUseHardware=1\nMusicVolume=0.2\nFXVolume=0.35\nGUIVolume=0.85\n"
    "[Misc]\nShowIntro=0\nShowUnitInfo=0\nImplicitUndo=0\nAIPlayUntilTheEnd=1\nPlayAllAITurn=1\n"
    "[Replay]\nReplayFancyCamera=1\n"
    "[dialogs]\nShowTextTips=0\nSureInvade=0\nForgottenUnit=0\nShowPhaseCombat=0\nShowEnemyGotIndemnity=0\n"
    "[network]\nReconnectTimeLimit=90000\nautorefresh=7\nShowIngameChat=1\nGetPlayersList=0\nConnectToServer=0\n";
// A size the adapter does not offer.
const char* const kOddSize = "[Graphix]\nWidth=1000\nHeight=700\nShadowsLevel=4\n";

// Store puts a settings text in place as a start of the engine would, the Shown functions turn a
// dialog into one comparable line of text, and Written tells what its OK would save. A test
// compares these for a kept dialog and a new one.
class OptionsShownAgainTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        // The label has a different text for each of its states, and the last one takes a number
        // and a unit, so a label left over from the old settings cannot look like the right one.
        Text("no_reconnect_settings", L"No reconnection");
        Text("always_reconnect_settings", L"Always reconnect");
        Text("reconnect_settings", L"Reconnect for %d %s");
        Text("sec_str", L"seconds");
        Text("min_str", L"minutes");
        // The link is a member of the fixture and is handed over by address, so TearDown has to
        // take it back before the fixture is gone.
        SetPreferencesLink(&link);
        // 800x600 is listed by the adapter but is below the smallest size the dialogs offer;
        // 1000x700 is not listed at all.
        nullWindow->setDisplayModes({{800, 600, 60}, {1024, 768, 60}, {1280, 720, 60}, {1280, 1024, 60}});
    }
    void TearDown() override {
        SetPreferencesLink(nullptr);
        ModalScriptFixture::TearDown();
    }
    // The file as the engine reads it at start, the engine in the mode it names.
    void Store(const std::string& text) {
        // The text is added behind a first [Graphix] section, so an empty text still leaves a
        // valid file, and a text with its own [Graphix] heading continues that section. The
        // temporary stream closes the file before it is read below.
        std::ofstream(GetSettingsPath(), std::ios::binary | std::ios::trunc)
            << "[Graphix]\nAutoDetectSettings=0\n" << text;
        // The record and the cache are emptied before the load, so a value missing from the new
        // text goes back to its default and does not keep the one from the text before.
        gEngine->settings = enEngineSettings{};
        ClearSettingsCache();
        gEngine->loadSettings();
        gEngine->setVideoMode(gEngine->settings);
    }
    std::string SettingsBytes() const {
        std::ifstream in(GetSettingsPath(), std::ios::binary);
        // The empty braces are the end-of-stream iterator, so this reads to the end of the file; a
        // file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // What a dialog's OK writes over the current file; the file is put back afterwards.
    template <class Dialog>
    std::string Written(Dialog* dialog) {
        // The bytes are kept before Apply and written back after it, so the next dialog's Apply
        // starts from the same file and two results can be compared directly. The engine's record
        // is not put back, only the file and the cache.
        const std::string before = SettingsBytes();
        dialog->Apply();
        const std::string after = SettingsBytes();
        std::ofstream(GetSettingsPath(), std::ios::binary | std::ios::trunc) << before;
        // Without this the cache would still hold what Apply stored, and the next dialog would
        // work on those values and not on the restored file.
        ClearSettingsCache();
        return after;
    }
    ClanWarOnlyLink link;
};

// The space at the end keeps neighbouring values apart: 1 and 12 cannot read like 11 and 2.
std::string Groups(const XSimpleSelectBox* group) {
    return std::to_string(group->GetCheckedIndex()) + " ";
}

// A disabled box gets a d behind its value, so a ticked but disabled one reads 1d; a box with the
// right tick and the wrong state still differs.
std::string Box(const XCheckBox* box) {
    return std::to_string(box->checked) + (box->enabled ? "" : "d") + " ";
}

std::string Slider(const XSimpleSlider* slider) {
    std::string caption;
    // The caption is cut to narrow characters one by one. It is only compared with a caption cut
    // in the same way, so a character that does not fit changes both sides alike.
    for (wchar_t c : slider->Caption()->GetText()) caption += static_cast<char>(c);
    return std::to_string(slider->GetValue()) + "(" + caption + ") ";
}

// Besides the choices in view this takes the gamma slider's applied value, so a knob in the right
// place with an old value behind it does not pass.
std::string Shown(const XGraphicsSettingsDialog* d) {
    std::string out;
    for (int32_t g = 0; g < XGraphicsSettingsDialog::kGroupCount; ++g) out += Groups(d->GetGroup(g));
    std::wstring mode;
    d->GetModes()->Field()->GetText(mode);
    out += "mode " + std::string(mode.begin(), mode.end()) + " gamma " + Slider(d->GetGamma()) +
           std::to_string(d->GetGamma()->AppliedValue());
    return out;
}

std::string Shown(const XAudioSettingsDialog* d) {
    return Groups(d->GetQuality()) + Groups(d->GetHardware()) + Slider(d->GetMusic()) + Slider(d->GetEffects()) +
           Slider(d->GetInterface());
}

std::string Shown(const XPreferencesDialog* d) {
    std::string out;
    for (int32_t row = 0; row < XPreferencesDialog::kRows; ++row) out += Box(d->GetBox(row));
    return out;
}

std::string Shown(const XDialogSettingsDialog* d) {
    std::string out;
    // Goes through the dialog's own bindings, so a switch added to a page is compared without a
    // change here.
    for (const XDialogSettingsDialog::Binding& b : d->GetBindings()) out += Box(b.box);
    return out;
}

std::string Shown(const XNetSettingsDialog* d) {
    std::string out;
    for (const XCheckBox* box : {d->GetReconnectBox(), d->GetIngameChatBox(), d->GetJoinNoticesBox(),
                                 d->GetPlayersListBox(), d->GetRefreshBox(), d->GetConnectBox(),
                                 d->GetConnectionInfoBox()})
        out += Box(box);
    // The label is taken line by line with a bar before each, so an old line left behind or a text
    // broken in another place shows as a difference.
    for (const XTextCtrlEx::XLine& line : d->GetReconnectLabel()->Lines()) {
        const std::wstring text = line.label->GetText();
        out += "|" + std::string(text.begin(), text.end());
    }
    return out;
}

TEST_F(OptionsShownAgainTest, AKeptDialogShowsWhatANewOneShows) {
    // Each row is a pair of settings, the one the kept dialogs are made on and the one they are
    // shown again with. Going both ways between defaults and changes catches a value that is only
    // ever switched on, or only ever off.
    const struct {
        const char* first;
        const char* then;
        bool clanWar;
    } table[] = {{kDefaults, kChanged, false}, {kChanged, kDefaults, false}, {kChanged, kOddSize, false},
                 {kDefaults, kDefaults, true}, {kDefaults, kChanged, true}};
    for (const auto& c : table) {
        SCOPED_TRACE(std::string(c.first) + " -> " + c.then + (c.clanWar ? " (clan war)" : ""));
        // A launch is a clan war launch or not from its start.
        link.clanWar = c.clanWar;
        // The first six dialogs are made on the first settings and stay alive while the file is
        // replaced.
        Store(c.first);
        auto* graphics = new XGraphicsSettingsDialog();
        auto* audio = new XAudioSettingsDialog();
        auto* preferences = new XPreferencesDialog();
        auto* confirmations = new XDialogSettingsDialog(1);
        auto* notices = new XDialogSettingsDialog(2);
        auto* network = new XNetSettingsDialog();

        // Replaces the file, the record and the cache behind the open dialogs; until
        // ShowStoredValues they still show the first settings.
        Store(c.then);
        graphics->ShowStoredValues();
        audio->ShowStoredValues();
        preferences->ShowStoredValues();
        confirmations->ShowStoredValues();
        notices->ShowStoredValues();
        network->ShowStoredValues();

        // The new dialogs are made after the kept ones were refreshed, on the same settings, and
        // serve as the expected result.
        auto* newGraphics = new XGraphicsSettingsDialog();
        auto* newAudio = new XAudioSettingsDialog();
        auto* newPreferences = new XPreferencesDialog();
        auto* newConfirmations = new XDialogSettingsDialog(1);
        auto* newNotices = new XDialogSettingsDialog(2);
        auto* newNetwork = new XNetSettingsDialog();
        // Compared as text, so a failure prints both states in full and the value that differs can
        // be found by its place.
        EXPECT_EQ(Shown(graphics), Shown(newGraphics));
        EXPECT_EQ(Shown(audio), Shown(newAudio));
        EXPECT_EQ(Shown(preferences), Shown(newPreferences));
        EXPECT_EQ(Shown(confirmations), Shown(newConfirmations));
        EXPECT_EQ(Shown(notices), Shown(newNotices));
        EXPECT_EQ(Shown(network), Shown(newNetwork));

        // Written puts the file back each time, so it does not matter which of the two arguments
        // is evaluated first. The graphics and audio dialogs are compared by what they show alone.
        EXPECT_EQ(Written(preferences), Written(newPreferences));
        EXPECT_EQ(Written(confirmations), Written(newConfirmations));
        EXPECT_EQ(Written(notices), Written(newNotices));
        EXPECT_EQ(Written(network), Written(newNetwork));

        // The list names its type because the dialogs are of different classes and share only the
        // base. They go before the next row changes the link and the settings.
        for (XDialog* dialog : std::initializer_list<XDialog*>{graphics, audio, preferences, confirmations, notices,
                                                               network, newGraphics, newAudio, newPreferences,
                                                               newConfirmations, newNotices, newNetwork})
            dialog->Destroy();
    }
}

}  // namespace
