/*
 * Builds the audio options window and keeps the engine's sound record in step with its controls.
 * The constructor lays out two choice groups, three sliders and the buttons, then ShowStoredValues
 * fills the controls from the engine's settings. From then on data flows the other way: Tick
 * gathers frame time and, past the limit, ApplyToEngine turns the controls into a new settings
 * record and hands it over whole. The test buttons bypass that path and go straight to the
 * registered test sounds.
 */
#include "frontend/options/audio_settings_dialog.h"

#include "core/base/random.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/sound/sound_volumes.h"
#include "frontend/options/audio_test_sounds.h"
#include "frontend/options/option_values.h"
#include "frontend/options/simple_slider.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/simple_check_box.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/focus.h"
#include "ui/looks/tiled_win.h"
#include "ui/ui_clock.h"
#include "ui/window_tree.h"

namespace {

constexpr uint32_t kAudioEscape = 27;
constexpr int32_t kAudioSliderX = 50;

// Without an engine the reader gets one static record of default settings, so the returned
// reference stays valid after the call and the dialog can be built before the engine exists.
const enEngineSettings& AudioEngineRecord() {
    static const enEngineSettings defaults;
    return gEngine ? gEngine->settings : defaults;
}

// A group with nothing checked counts as 0, which spares the callers a null test.
int32_t CheckedAudioValue(const XSimpleSelectBox* group) {
    const XSimpleCheckBox* checked = group->GetChecked();
    return checked ? checked->value : 0;
}

}  // namespace

float XAudioSettingsDialog::accumulated = 0.0f;

// The slider starts at 0 and is only a placeholder until ShowStoredValues sets it. The child list
// gets the slider before it is moved, because the position is relative to the parent.
XSimpleSlider* XAudioSettingsDialog::AddSlider(const char* captionKey, int32_t y) {
    auto* slider = new XSimpleSlider(GetText(captionKey), 0);
    AddChild(slider, false);
    slider->MoveToInParent(kAudioSliderX, y);
    return slider;
}

XAudioSettingsDialog::XAudioSettingsDialog() {
    result = 0;
    cancelKey = 0;
    SetName("Audio Settings Dialog");
    SetSize(kWidth, kHeight);
    background_ = new XTiledWin(kWidth, kSkinHeight, 1);
    AddChild(background_, false);
    background_->SetSize(kWidth, kSkinHeight);
    background_->MoveToInParent(0, 0);

    quality_ = new XSimpleSelectBox(GetText("g_034"), false);
    AddChild(quality_, false);
    quality_->MoveToInParent(90, 46);
    // The option's value is what ApplyToEngine writes to soundQuality, while ShowStoredValues
    // picks options by index, so the order here must agree with SoundQualityIndex.
    quality_->AddOption(GetText("g_035"), 22050, false, kOptionColor, kCheckedOptionColor);
    quality_->AddOption(GetText("g_036"), 11025, false, kOptionColor, kCheckedOptionColor);

    hardware_ = new XSimpleSelectBox(GetText("g_066"), false);
    AddChild(hardware_, false);
    hardware_->MoveToInParent(280, 46);
    hardware_->AddOption(GetText("g_067"), 0, false, kOptionColor, kCheckedOptionColor);
    hardware_->AddOption(GetText("g_068"), 1, false, kOptionColor, kCheckedOptionColor);

    music_ = AddSlider("g_037", 121);
    effects_ = AddSlider("g_038", 191);
    interface_ = AddSlider("g_039", 261);
    // Every group and slider must exist by now, since the call reaches through all five pointers
    // without testing them.
    ShowStoredValues();

    buttons_ = new XButtonsBlock(3);
    buttons_->AddButton(GetText("opt_test_fx"), XCallback<>(&XAudioSettingsDialog::TestEffect, this));
    buttons_->AddButton(GetText("opt_test_voice"), XCallback<>(&XAudioSettingsDialog::TestVoice, this));
    buttons_->AddButton(GetText("opt_back"), XCallback<>(&XAudioSettingsDialog::Back, this));
    AddChild(buttons_, false);
    buttons_->OnScreenResize();
    buttons_->MoveToInParent((kWidth - buttons_->GetWidth()) / 2, kButtonsY);
    OnScreenResize();
}

XAudioSettingsDialog::~XAudioSettingsDialog() = default;

void XAudioSettingsDialog::ShowStoredValues() {
    const enEngineSettings& s = AudioEngineRecord();
    // As a new group shows it: an index out of its options leaves the first option checked.
    quality_->CheckIndex(0);
    quality_->CheckIndex(SoundQualityIndex(s.soundQuality));
    // The index equals the option's value here, because the options were added in the order 0, 1.
    hardware_->CheckIndex(s.hardwareSound ? 1 : 0);
    music_->SetValue(VolumeSliderValue(s.musicVolume));
    effects_->SetValue(VolumeSliderValue(s.effectsVolume));
    interface_->SetValue(VolumeSliderValue(s.interfaceVolume));
}

int XAudioSettingsDialog::OnShow() {
    LogDebug("audio options shown");
    return XDialog::OnShow();
}

int XAudioSettingsDialog::OnSetFocus() {
    SetFocus(music_);
    XWin::OnSetFocus();
    return 0;
}

int XAudioSettingsDialog::OnChar(uint32_t character) {
    if (character == kAudioEscape) return Back();
    return XDialog::OnChar(character);
}

int XAudioSettingsDialog::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    // Centres the dialog: on a 1024 by 768 screen it lands at (1024 - 472) / 2 = 276 and (768 -
    // 418) / 2 = 175.
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
    return 0;
}

void XAudioSettingsDialog::Draw() {
    buttons_->PlaceConnector();
    // The children only: the dialog dims nothing under it, as none of the options dialogs does.
    XWin::Draw();
}

int XAudioSettingsDialog::Back() {
    LogDebug("audio options left");
    Close(1);
    return 0;
}

void XAudioSettingsDialog::Tick() {
    XDialog::Tick();
    // The sum must exceed 0.3 seconds, not just reach it. With frames of 0.25 seconds the first
    // gives 0.25 and waits, the second gives 0.5 and applies; the surplus is dropped, as the sum
    // restarts from zero.
    accumulated += UIClock().FrameStep();
    if (accumulated <= kApplySeconds) return;
    accumulated = 0.0f;
    ApplyToEngine();
}

void XAudioSettingsDialog::ApplyToEngine() {
    if (!gEngine) return;
    // Starts from the whole current record, so that settings this dialog doesn't show go back to
    // the engine unchanged.
    enEngineSettings copy = gEngine->settings;
    copy.soundQuality = CheckedAudioValue(quality_);
    // Each slider value becomes a volume first; the attenuations are then read from the same
    // object, so volume and attenuation reach the engine as matching pairs.
    enSoundVolumes volumes;
    volumes.setEffects(VolumeOfSliderValue(effects_->GetValue()));
    volumes.setMusic(VolumeOfSliderValue(music_->GetValue()));
    volumes.setInterface(VolumeOfSliderValue(interface_->GetValue()));
    copy.effectsVolume = volumes.effects;
    copy.musicVolume = volumes.music;
    copy.interfaceVolume = volumes.interface;
    copy.effectsAttenuation = volumes.effectsAttenuation;
    copy.musicAttenuation = volumes.musicAttenuation;
    copy.interfaceAttenuation = volumes.interfaceAttenuation;
    copy.hardwareSound = CheckedAudioValue(hardware_) != 0;
    gEngine->setSoundSettings(copy);
}

int XAudioSettingsDialog::TestEffect() {
    // The remainder keeps the pick inside the table: with three effects, a random 7 gives index 1.
    const int32_t pick = XRand() % static_cast<int32_t>(std::size(kTestEffects));
    GetAudioTestSounds().PlayEffect(kTestEffects[pick]);
    return 0;
}

int XAudioSettingsDialog::TestVoice() {
    const int32_t pick = XRand() % static_cast<int32_t>(std::size(kTestVoices));
    GetAudioTestSounds().QueueVoice(kTestVoices[pick]);
    return 0;
}
