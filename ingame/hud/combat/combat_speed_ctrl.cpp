/*
 * Plays back moves at a chosen speed by setting the engine's time scale, and pauses them through a
 * flag kept by the host. The control row itself stores the pause state: the data word of the pause
 * button tells which look it has, and the Space key and the change of form both read it. Pause and
 * resume go through one swap routine, which refuses at the end of a replay or while the button is
 * disabled, and the host is told only after the swap succeeds. The form is not stored either: the
 * bar is pause-only whenever the speed row has no parent. A change of buttons must therefore be
 * followed by a new layout, and Tick restores the chosen speed while moves play.
 */
#include "ingame/hud/combat/combat_speed_ctrl.h"

#include <cmath>

#include "core/base/engine_time.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/engine/frame_timer.h"
#include "ingame/hud/combat/combat_controls_host.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/drop_child.h"
#include "ui/window_tree.h"

namespace {

// The index is shared by the captions below, the buttons of the speed row and the OnSpeed
// handlers, so a change of order must be made in all of them.
constexpr float kSpeedSteps[3] = {1.0f, 2.0f, 3.0f};
constexpr const wchar_t* kSpeedCaptions[3] = {L"x 1", L"x 2", L"x 3"};
// The pause button's data word in its two looks.
constexpr int32_t kPauseLook = 0;
constexpr int32_t kPlayLook = 1;

void ApplyCombatTimeScale(float scale) {
    SetTimeScale(scale, 0.0f);
}

}  // namespace

// Any positive finite value passes, not just the three steps: a stored 2.5 is used as it stands
// and leaves all three speed buttons enabled.
float XCombatSpeedCtrl::ReadStoredSpeed() {
    const float stored = GetSettingFloat(kSpeedSection, kSpeedKey, 1.0f);
    // Zero, a negative or a non-number would stop or reverse the shown moves.
    return std::isfinite(stored) && stored > 0.0f ? stored : 1.0f;
}

XCombatSpeedCtrl::XCombatSpeedCtrl(XCombatControlsHost* host) : host_(host), speed_(ReadStoredSpeed()) {
    speedBlock_ = new XButtonsBlock(0);
    controlBlock_ = new XButtonsBlock(0);
    speedBlock_->AddButton(kSpeedCaptions[0], XCallback<>(&XCombatSpeedCtrl::OnSpeedOne, this));
    speedBlock_->AddButton(kSpeedCaptions[1], XCallback<>(&XCombatSpeedCtrl::OnSpeedTwo, this));
    speedBlock_->AddButton(kSpeedCaptions[2], XCallback<>(&XCombatSpeedCtrl::OnSpeedThree, this));
    // Only the button is marked here; the time scale stays untouched until Tick or SetSpeed
    // applies the speed.
    MarkSpeed(speed_);
    AddChild(speedBlock_, true);
    AddChild(controlBlock_, true);
    // Must come after both rows are attached: the layout at its end takes a speed row without a
    // parent for the pause-only form.
    RebuildButtons();
}

XCombatSpeedCtrl::~XCombatSpeedCtrl() = default;

void XCombatSpeedCtrl::Destroy() {
    // Cleared first, so that a button action arriving during the teardown finds no host to call.
    host_ = nullptr;
    DropChild(speedBlock_);
    DropChild(controlBlock_);
    ApplyCombatTimeScale(1.0f);
    XDialog::Destroy();
}

bool XCombatSpeedCtrl::IsPauseOnly() const {
    return speedBlock_ && !speedBlock_->parent;
}

// Told from the number of buttons alone, so the answer changes as soon as the row is emptied or
// refilled; take the index before touching the row.
int32_t XCombatSpeedCtrl::PauseIndex() const {
    return controlBlock_ && controlBlock_->GetButtonCount() == 1 ? 0 : 1;
}

void XCombatSpeedCtrl::MarkSpeed(float speed) {
    if (!speedBlock_) return;
    // The exact float comparison works because 1, 2 and 3 are exactly representable. For speed 2
    // only index 1 is disabled.
    for (int32_t i = 0; i < 3; ++i) speedBlock_->EnableButton(i, speed != kSpeedSteps[i]);
}

void XCombatSpeedCtrl::SetSpeed(float speed) {
    // Tick may call this again and again with the speed unchanged; the test keeps those calls from
    // writing the setting and the log each time.
    if (speed != speed_) {
        speed_ = speed;
        SetSettingFloat(kSpeedSection, kSpeedKey, speed);
        LogDebug("combat speed %g", speed);
    }
    MarkSpeed(speed);
    // Against a built-in persona the bar may be up without its speeds (pause-only): the time
    // scale is then left alone.
    if (host_ && host_->IsPersonaGame() && !(parent && speedBlock_ && speedBlock_->parent)) return;
    ApplyCombatTimeScale(speed);
}

void XCombatSpeedCtrl::ResetSpeed() {
    // speed_ keeps the player's choice, so Tick brings it back if the bar is still shown and the
    // playback is running.
    ApplyCombatTimeScale(1.0f);
    MarkSpeed(1.0f);
}

void XCombatSpeedCtrl::Hide() {
    // A bar that is already off the screen must not reset a time scale that something else has set
    // since.
    if (parent) ApplyCombatTimeScale(1.0f);
    RemoveFromParent();
}

void XCombatSpeedCtrl::RemoveControlButtons() {
    while (controlBlock_ && controlBlock_->GetButtonCount() > 0) controlBlock_->RemoveButton(0);
}

// The order skip, pause, menu puts the pause button at index 1, which PauseIndex relies on. The
// row starts with the pause look, whatever look it had before.
void XCombatSpeedCtrl::RebuildButtons() {
    if (!controlBlock_) return;
    RemoveControlButtons();
    controlBlock_->AddButton(GetText("mob_skip"), XCallback<>(&XCombatSpeedCtrl::Skip, this));
    controlBlock_->AddButton(GetText("mob_pause"), XCallback<>(&XCombatSpeedCtrl::Pause, this));
    controlBlock_->SetButtonIcon(1, kPauseLook);
    controlBlock_->AddButton(GetText("menu_text"), XCallback<>(&XCombatSpeedCtrl::OpenMenu, this));
    OnScreenResize();
}

void XCombatSpeedCtrl::SetPauseOnly(bool pauseOnly) {
    if (!controlBlock_ || !speedBlock_ || pauseOnly == IsPauseOnly()) return;
    if (!pauseOnly) {
        // Attached before the rebuild, since the layout chooses the full form by this parent.
        AddChild(speedBlock_, true);
        RebuildButtons();
        return;
    }
    speedBlock_->RemoveFromParent();
    // The row still has its old buttons here, so with three of them the index is 1. The look is
    // copied out before the removal because the entry goes with its button.
    const XButtonsBlockEntry* pause = controlBlock_->GetButton(PauseIndex());
    const int32_t look = pause ? pause->data : kPauseLook;
    RemoveControlButtons();
    // The one button keeps the look it had, so that it says what a press will do.
    if (look == kPlayLook)
        controlBlock_->AddButton(GetText("mob_play"), XCallback<>(&XCombatSpeedCtrl::Resume, this));
    else
        controlBlock_->AddButton(GetText("mob_pause"), XCallback<>(&XCombatSpeedCtrl::Pause, this));
    controlBlock_->SetButtonIcon(0, look);
    OnScreenResize();
}

void XCombatSpeedCtrl::SetPauseEnabled(bool enabled) {
    // The end of a replay has no pause button.
    if (replayEnd_ || !controlBlock_) return;
    controlBlock_->EnableButton(PauseIndex(), enabled);
}

// Gives the button the look for the requested state without checking the present one, so a Resume
// while already running succeeds and simply clears the host's flag again. False means that nothing
// was changed, and the callers then leave the host alone.
bool XCombatSpeedCtrl::SwapPauseButton(bool paused) {
    if (replayEnd_ || !controlBlock_) return false;
    const int32_t index = PauseIndex();
    const XButtonsBlockEntry* entry = controlBlock_->GetButton(index);
    if (!entry || !entry->button || !entry->button->IsEnabled()) return false;
    // The old width is passed on, so the replacement takes the same room although its caption
    // differs.
    const int32_t width = entry->button->GetWidth();
    const int32_t kind = controlBlock_->GetButtonCount() == 1 ? kSingleKind : kMiddleKind;
    if (paused)
        controlBlock_->ReplaceButton(index, GetText("mob_play"), XCallback<>(&XCombatSpeedCtrl::Resume, this), kind,
                                     width);
    else
        controlBlock_->ReplaceButton(index, GetText("mob_pause"), XCallback<>(&XCombatSpeedCtrl::Pause, this), kind,
                                     width);
    // Sets the look that Space and SetPauseOnly read later; without it a paused bar would try to
    // pause again.
    controlBlock_->SetButtonIcon(index, paused ? kPlayLook : kPauseLook);
    OnScreenResize();
    return true;
}

int XCombatSpeedCtrl::Pause() {
    if (!SwapPauseButton(true)) return 0;
    if (host_) host_->SetPlaybackPaused(true);
    return 1;
}

int XCombatSpeedCtrl::Resume() {
    if (!SwapPauseButton(false)) return 0;
    if (host_) host_->SetPlaybackPaused(false);
    return 1;
}

// Resumes first so that the host is not left paused when it skips; the skip is passed on even if
// the swap was refused.
int XCombatSpeedCtrl::Skip() {
    Resume();
    if (host_) host_->OnSkipMovement();
    return 1;
}

int XCombatSpeedCtrl::OpenMenu() {
    return host_ ? host_->OpenQuickMenu() : 0;
}

void XCombatSpeedCtrl::ShowReplayEnd() {
    if (!controlBlock_) return;
    RemoveControlButtons();
    controlBlock_->AddButton(GetText("repl_restart"), XCallback<>(&XCombatSpeedCtrl::RestartReplay, this));
    controlBlock_->AddButton(GetText("v_exit"), XCallback<>(&XCombatSpeedCtrl::ExitReplay, this));
    OnScreenResize();
    // Calls the host directly, because Pause would look for a pause button that this row no longer
    // has.
    if (host_) host_->SetPlaybackPaused(true);
    // With two buttons PauseIndex answers 1, which is now the exit button; this flag keeps the
    // swap and SetPauseEnabled away from it.
    replayEnd_ = true;
}

int XCombatSpeedCtrl::RestartReplay() {
    // Keeps the bar alive until the method ends, even if the host drops it during the restart.
    XWinRef self(this);
    RebuildButtons();
    // Has to be cleared before the new pause button can react, as the swap refuses while it is
    // set.
    replayEnd_ = false;
    if (host_) host_->RestartReplay();
    return 1;
}

int XCombatSpeedCtrl::ExitReplay() {
    XWinRef self(this);
    if (!host_) return 0;
    host_->SetPlaybackPaused(false);
    host_->ExitReplay();
    return 1;
}

// Choosing a speed also ends a pause. The speed is stored even when Resume is refused, as at the
// end of a replay.
int XCombatSpeedCtrl::OnSpeedOne() {
    Resume();
    SetSpeed(kSpeedSteps[0]);
    return 1;
}

int XCombatSpeedCtrl::OnSpeedTwo() {
    Resume();
    SetSpeed(kSpeedSteps[1]);
    return 1;
}

int XCombatSpeedCtrl::OnSpeedThree() {
    Resume();
    SetSpeed(kSpeedSteps[2]);
    return 1;
}

// Goes through the same Pause and Resume as the button, so Space has no effect while the button is
// disabled or a replay has ended.
int XCombatSpeedCtrl::OnChar(uint32_t character) {
    if (character == ' ' && controlBlock_) {
        const XButtonsBlockEntry* pause = controlBlock_->GetButton(PauseIndex());
        if (pause && pause->data == kPlayLook)
            Resume();
        else
            Pause();
    }
    return 1;
}

// With speed 3 chosen and a scene having set the scale to 1, the next tick during playback asks
// for 3 again. While paused, hidden or without a host, the foreign scale stays.
void XCombatSpeedCtrl::Tick() {
    XDialog::Tick();
    // Whatever else changed the time scale (a scene, the start of a turn), the chosen speed
    // comes back while the moves play.
    if (gTimeScale != speed_ && parent && host_ && !host_->IsPlaybackPaused()) SetSpeed(speed_);
}

int XCombatSpeedCtrl::OnScreenResize() {
    if (!controlBlock_ || !speedBlock_) return 0;
    const XScreenSize screen = GetScreenSize();
    if (IsPauseOnly()) {
        const int32_t width = controlBlock_->GetWidth();
        const int32_t height = controlBlock_->GetHeight();
        SetSize(width, height);
        MoveTo(0, screen.height - height);
        controlBlock_->MoveToInParent(0, 0);
        return 0;
    }
    const int32_t speedWidth = speedBlock_->GetWidth();
    const int32_t height = speedBlock_->GetHeight();
    // With a speed row 150 wide and a control row 240 wide the bar is 150 + 16 + 240 = 406 wide,
    // and the control row starts at 166.
    SetSize(controlBlock_->GetWidth() + speedWidth + kBlockGap, height);
    MoveTo(kFullFormX, screen.height - height);
    speedBlock_->MoveToInParent(0, 0);
    controlBlock_->MoveToInParent(speedWidth + kBlockGap, 0);
    return 0;
}
