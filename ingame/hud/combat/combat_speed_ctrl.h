#pragma once
// XCombatSpeedCtrl: the playback bar in the bottom-left corner while the screen shows moves that
// are played back rather than made (the opponent's or the computer's turn, a replay file). Three
// speed buttons ("x 1", "x 2", "x 3"; the chosen one disabled) set the engine's time scale and
// are kept as misc "combat_speed"; the control row skips the rest, pauses and resumes (the
// screen's paused flag, which the playback obeys) and opens the menu. Forms: full, pause-only
// (the pause button alone) and, once a replay file has been played, its end ("repl_restart",
// "v_exit").
#include <cstdint>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XCombatControlsHost;

class XCombatSpeedCtrl : public XDialog {
public:
    static constexpr const char* kSpeedSection = "misc";
    static constexpr const char* kSpeedKey = "combat_speed";
    // The gap between the two rows, and the full form's distance from the screen's left edge.
    static constexpr int32_t kBlockGap = 16;
    static constexpr int32_t kFullFormX = 8;
    // Button kinds of a replaced pause button: a single one, or the middle of three.
    static constexpr int32_t kSingleKind = 4;
    static constexpr int32_t kMiddleKind = 3;

    // Reads the stored speed and builds both rows; the host outlives the bar.
    explicit XCombatSpeedCtrl(XCombatControlsHost* host);
    ~XCombatSpeedCtrl() override;

    void Destroy() override;
    void Tick() override;
    // Space pauses or resumes; every character is taken.
    int OnChar(uint32_t character) override;
    int OnScreenResize() override;

    // The stored speed (written when it changes), its button marked, applied as time scale.
    void SetSpeed(float speed);
    // Time scale 1 and "x 1" marked; the stored speed stays.
    void ResetSpeed();
    // Time scale 1 when shown, then off the screen.
    void Hide();
    void SetPauseOnly(bool pauseOnly);
    void SetPauseEnabled(bool enabled);
    void RebuildButtons();
    void ShowReplayEnd();

    // The buttons' actions.
    int Pause();
    int Resume();
    int Skip();
    int OpenMenu();
    int RestartReplay();
    int ExitReplay();
    int OnSpeedOne();
    int OnSpeedTwo();
    int OnSpeedThree();

    float GetSpeed() const { return speed_; }
    bool IsPauseOnly() const;
    bool IsReplayEnd() const { return replayEnd_; }
    XButtonsBlock* SpeedBlock() const { return speedBlock_; }
    XButtonsBlock* ControlBlock() const { return controlBlock_; }
    // The pause button's index in the control row: 0 in the pause-only form, else 1.
    int32_t PauseIndex() const;

    // A stored speed that is not a positive finite number reads as 1.
    static float ReadStoredSpeed();

private:
    // Enables every speed button and disables the one for the speed (none for another value).
    void MarkSpeed(float speed);
    void RemoveControlButtons();
    // Replaces the pause button by its paused (play) or running (pause) look.
    bool SwapPauseButton(bool paused);

    XCombatControlsHost* host_ = nullptr;
    float speed_ = 1.0f;
    XButtonsBlock* speedBlock_ = nullptr;
    XButtonsBlock* controlBlock_ = nullptr;
    bool replayEnd_ = false;
};
