#pragma once
// XAudioSettingsDialog: the audio options: sound quality, hardware sound and the music, effects
// and interface volumes, with two buttons that play a sample effect and a sample voice. There is
// no OK: while the dialog is open its choices go to the engine every 0.3 seconds, so that the
// player hears the volumes as the sliders move, and each time the engine stores them.
#include <cstdint>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XSimpleSelectBox;
class XSimpleSlider;
class XTiledWin;

class XAudioSettingsDialog : public XDialog {
public:
    static constexpr int32_t kWidth = 472;
    static constexpr int32_t kHeight = 418;
    static constexpr int32_t kSkinHeight = 345;
    static constexpr int32_t kButtonsY = 359;
    static constexpr float kApplySeconds = 0.3f;
    static constexpr uint32_t kOptionColor = 0xFF67A3D4;
    static constexpr uint32_t kCheckedOptionColor = 0xFF30A4E8;
    static constexpr const char* kTestEffects[] = {"bigrocket_rocket_start.wav", "Battleship_fire.wav",
                                                   "smallrobot_fire.wav"};
    static constexpr int32_t kTestVoices[] = {598, 599, 600, 663};

    XAudioSettingsDialog();
    ~XAudioSettingsDialog() override;

    int OnShow() override;
    int OnSetFocus() override;
    int OnChar(uint32_t character) override;
    int OnScreenResize() override;
    void Tick() override;
    void Draw() override;

    // Sets every choice to what the engine's record holds now, as a new dialog shows them.
    void ShowStoredValues();
    // The controls' choices to the engine, which stores them.
    void ApplyToEngine();
    int TestEffect();
    int TestVoice();
    int Back();

    XSimpleSelectBox* GetQuality() const { return quality_; }
    XSimpleSelectBox* GetHardware() const { return hardware_; }
    XSimpleSlider* GetMusic() const { return music_; }
    XSimpleSlider* GetEffects() const { return effects_; }
    XSimpleSlider* GetInterface() const { return interface_; }
    XButtonsBlock* GetButtons() const { return buttons_; }

    // The time gathered towards the next application, shared by every audio dialog.
    static float accumulated;

private:
    XSimpleSlider* AddSlider(const char* captionKey, int32_t y);

    XTiledWin* background_ = nullptr;
    XSimpleSelectBox* quality_ = nullptr;
    XSimpleSelectBox* hardware_ = nullptr;
    XSimpleSlider* music_ = nullptr;
    XSimpleSlider* effects_ = nullptr;
    XSimpleSlider* interface_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
};
