/*
 * Runs the player's side of a scripted scene, from clearing the screen to closing or offering a
 * replay. Tick opens the input gate readyForInput once the instance's wait is over and the camera
 * stands still; Continue passes the gate, sets the instance to run and shuts it again. Skip goes
 * past the gate and sets gMobSkip, but leaves the closing to End, which tests that flag before the
 * mode. Unskipped, mode 0 stays open after End until Play or Repeat closes it. End leaves
 * gMobInstance null on every path, which turns the input handlers off.
 */
#include "ui/scripted_scene/mob_dialog.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/sound/sound_controller.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/presentation/camera_functions.h"
#include "script/presentation/mob_state.h"
#include "script/presentation/presentation_screen.h"
#include "script/presentation/script_camera.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/drop_child.h"
#include "ui/focus.h"
#include "ui/looks/wait_cursor.h"
#include "ui/scripted_scene/ballon_box.h"
#include "ui/scripted_scene/mob_dialog_host.h"
#include "ui/window_tree.h"

XLuaMOBDialog* gMobDialog = nullptr;
uint8_t gRestartScenarioRequested = 0;

namespace {

constexpr int32_t kModeWithButtons = 0;
constexpr int32_t kModeNoEscape = 1;
// A game mode flag that keeps the skip button away.
constexpr uint32_t kGameModeNoSkipButton = 1u << 8;
constexpr uint32_t kEnterKey = 13;
constexpr uint32_t kSpaceKey = 32;
constexpr uint32_t kEscape = 27;
constexpr int32_t kBalloonLift = 20;
constexpr int32_t kAdjustedX = 144;
constexpr int32_t kAdjustedFromBottom = 170;

void StopOneShotSound() {
    if (gSoundController) gSoundController->stopSound();
}

void StopCamera() {
    if (enScriptCamera* camera = GetScriptCamera()) camera->stopCommand();
}

}  // namespace

XLuaMOBDialog::XLuaMOBDialog(int32_t mode_) {
    gMobDialog = this;
    SetScriptedSceneDialog(this);
    readyForInput = 1;
    // Must exist before Begin, which empties the block without testing the pointer.
    buttons = new XButtonsBlock(0);
    MoveTo(0, 0);
    StopCamera();
    Begin(mode_);
}

XLuaMOBDialog::~XLuaMOBDialog() {
    // Both registrations are cleared only while they still name this dialog, so destroying it
    // cannot unregister a later one.
    if (gMobDialog == this) gMobDialog = nullptr;
    if (GetScriptedSceneDialog() == this) SetScriptedSceneDialog(nullptr);
    DropChild(buttons);
}

int32_t XLuaMOBDialog::Begin(int32_t mode_) {
    const XScreenSize screen = GetScreenSize();
    SetSize(screen.width, screen.height);
    if (XMobDialogHost* host = GetMobDialogHost()) host->RefreshBriefing();
    // The dialog is reused, so balloons, scene objects and buttons of an earlier scene go before
    // the new one starts.
    ClearBalloons();
    RemoveSceneObjects();
    RemoveAllButtons();
    OnScreenResize();
    if (gEngine) {
        gEngine->settings.drawFireArrows = 0;
        gEngine->settings.drawHitpoints = 0;
    }
    mode = mode_;
    skipped = 0;
    // A skip flag left set would make Skip return at once for the whole new scene.
    gMobSkip = 0;
    if (mode == kModeWithButtons) {
        XMobDialogHost* host = GetMobDialogHost();
        const bool noSkipButton = host && (host->GameModeFlags() & kGameModeNoSkipButton);
        if (ButtonsOnTree() || noSkipButton)
            buttons->RemoveFromParent();
        else
            PutButtonsOnDialog();
        // Added even when the block is off the dialog; End takes button 0 away again in this mode.
        buttons->AddButton(GetText("mob_skip"), XCallback<>(&XLuaMOBDialog::Skip, this));
        // Placed a second time, because the position depends on the button count and on the
        // block's width.
        OnScreenResize();
    }
    SetFocus(this);
    return 1;
}

int XLuaMOBDialog::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    SetSize(screen.width, screen.height);
    if (!buttons) return 0;
    buttons->OnScreenResize();
    const int32_t height = buttons->GetHeight();
    // On a screen 768 high, a block 30 high with buttons stands at 768 - 23 - 30 = 715. An empty
    // one goes to 768 - 23 + 30 = 775, below the visible area.
    const int32_t top =
        buttons->GetButtonCount() > 0 ? screen.height - 23 - height : screen.height - 23 + height;
    buttons->MoveTo(screen.width - 5 - buttons->GetWidth(), top);
    return 0;
}

// Both conditions must hold: time left to wait or a camera flight keeps the gate shut. A missing
// camera counts as not flying, and without an instance the gate stays as it was.
void XLuaMOBDialog::Tick() {
    if (!gMobInstance) return;
    enScriptCamera* camera = GetScriptCamera();
    const bool flying = camera && camera->isExecutingCommand();
    readyForInput = gMobInstance->waitTime <= 0.0f && !flying ? 1 : 0;
}

// A click that comes too early is dropped, not remembered. Setting the state only marks the
// instance as runnable; the script is not resumed from here.
void XLuaMOBDialog::Continue() {
    if (!gMobInstance || !readyForInput) return;
    gMobInstance->state = enLuaScriptInstance::kRun;
    // The next wait must run out again before a further click counts.
    readyForInput = 0;
    StopOneShotSound();
    if (XMobDialogHost* host = GetMobDialogHost()) host->UpdateHover();
}

// The click counts as handled even when Continue ignored it.
int XLuaMOBDialog::OnLButtonDown(XPoint) {
    Continue();
    return 1;
}

int XLuaMOBDialog::OnChar(uint32_t character) {
    if (character == kEnterKey || character == kSpaceKey) {
        Continue();
        return 1;
    }
    if (character == kEscape && mode != kModeNoEscape) {
        Skip();
        return 1;
    }
    return XWin::OnChar(character);
}

void XLuaMOBDialog::Draw() {
    if (ButtonsOnTree()) buttons->DrawInvertedConnector();
    XDialog::Draw();
}

int32_t XLuaMOBDialog::DoModal(bool destroyAfter) {
    return XDialog::DoModal(destroyAfter);
}

// Works once per scene and, unlike Continue, also during a wait or a flight. It ends both and lets
// the script run on to its finish, where End does the closing.
int XLuaMOBDialog::Skip() {
    if (gMobSkip || !gMobInstance) return 0;
    LogNotice("MOBSkip");
    gMobSkip = 1;
    skipped = 1;
    if (XMobDialogHost* host = GetMobDialogHost()) {
        host->RebuildCapitalViews();
        host->ClearAllUnitModels();
    }
    // The new cursor is not kept here; End reaches it through gWaitCursor.
    if (!gWaitCursor) new XWaitCursor();
    StopCamera();
    gMobInstance->waitTime = 0.0f;
    gMobInstance->state = enLuaScriptInstance::kRun;
    readyForInput = 0;
    return 1;
}

void XLuaMOBDialog::End() {
    StopOneShotSound();
    // Takes the skip button away, so that a scene that ran to its end offers only repeat and play.
    if (mode == kModeWithButtons && buttons->GetButtonCount() > 0) buttons->RemoveButton(0);
    ClearBalloons();
    RemoveSceneObjects();
    readyForInput = 0;
    XMobDialogHost* host = GetMobDialogHost();
    // Tested before the mode, so a skipped scene closes at once even in mode 0.
    if (gMobSkip) {
        RemoveAllButtons();
        Close(1);
        LogDebug("Loop broken,1\n");
        if (host) {
            host->RefreshAllCapitals();
            host->RefreshAllUnitViews();
            host->RefreshCountryOwners(1);
        }
        // Has to come before gPendingCameraKeySet is cleared below. The unskipped paths clear the
        // flag without this call.
        ApplyPendingCameraKey();
        if (gWaitCursor) gWaitCursor->Destroy();
        // Reset after the destruction, since Skip makes a new cursor only when this is null.
        gWaitCursor = nullptr;
        gPendingCameraKeySet = 0;
        gMobInstance = nullptr;
        // The skip belongs to this scene: later events present again and wait again.
        gMobSkip = 0;
        return;
    }
    if (mode == kModeWithButtons) {
        // The block may have been kept off the dialog during the scene, but the closing choice
        // needs it.
        if (!ButtonsOnTree()) PutButtonsOnDialog();
        buttons->AddButton(GetText("mob_repeat"), XCallback<>(&XLuaMOBDialog::Repeat, this));
        buttons->AddButton(GetText("mob_play"), XCallback<>(&XLuaMOBDialog::Play, this));
        OnScreenResize();
        gPendingCameraKeySet = 0;
        // The dialog is still open here. With no instance, Tick, Continue and Skip do nothing, so
        // clicks and Escape cannot restart the finished scene.
        gMobInstance = nullptr;
        return;
    }
    RemoveAllButtons();
    Close(1);
    LogDebug("Loop broken,4\n");
    gMobInstance = nullptr;
    gPendingCameraKeySet = 0;
}

// After a normal end gMobInstance is already null and this does nothing. Otherwise the HUD flags
// are read again because Begin switched fire arrows and hit points off.
void XLuaMOBDialog::EndUnfinishedScene() {
    if (!gMobInstance) return;
    LogError("A scripted scene ended without _FinishMOB; the scene is closed");
    if (gEngine) ReadHudFlags(gEngine->settings);
    End();
}

int XLuaMOBDialog::Play() {
    RemoveAllButtons();
    Close(1);
    LogDebug("Loop broken,2\n");
    return 1;
}

int XLuaMOBDialog::Repeat() {
    ClearBalloons();
    RemoveSceneObjects();
    gPendingCameraKeySet = 0;
    RemoveAllButtons();
    OnScreenResize();
    Close(1);
    LogDebug("Loop broken,3\n");
    gRestartScenarioRequested = 1;
    return 1;
}

void XLuaMOBDialog::PlaceBalloon(int32_t key, int32_t unitType, int32_t style, int32_t anchorX,
                                 int32_t anchorY, const char* textKey) {
    auto* balloon = new XBallonBox(BalloonText(textKey), style, unitType);
    AddChild(balloon, false);
    const int32_t width = balloon->GetWidth();
    const int32_t height = balloon->GetHeight();
    const int32_t shape = style & ~XBallonBox::kWideText;
    // For an anchor at x 500 and a balloon 320 wide, x is 340 when centred, 180 with a right arrow
    // and 500 with a left one. A large balloon is centred too, as its shape matches neither arrow.
    int32_t x = anchorX - width / 2;
    if (shape == XBallonBox::kArrowRight) x = anchorX - width;
    if (shape == XBallonBox::kArrowLeft) x = anchorX;
    balloon->MoveTo(x, anchorY - height - kBalloonLift);
    balloons.push_back({balloon, key});
}

// The hex is projected once, so the balloon does not follow later camera moves. Without a camera
// the anchor stays at 0, 0.
void XLuaMOBDialog::ShowBalloonAtHex(int32_t key, int32_t unitType, int32_t style, int32_t column,
                                     int32_t row, const char* textKey) {
    float screen[3] = {0.0f, 0.0f, 0.0f};
    if (enScriptCamera* camera = GetScriptCamera()) {
        float world[3] = {0.0f, 0.0f, 0.0f};
        camera->hexToWorld(column, row, world);
        camera->projectToScreen(world, screen);
    }
    PlaceBalloon(key, unitType, style, static_cast<int32_t>(screen[0]), static_cast<int32_t>(screen[1]),
                 textKey);
}

void XLuaMOBDialog::ShowBalloonAtScreen(int32_t key, int32_t unitType, int32_t style, int32_t x, int32_t y,
                                        const char* textKey) {
    const XScreenSize screen = GetScreenSize();
    // In 64 bits: thousandths from a script may be any 32-bit value.
    const auto anchorX = static_cast<int32_t>(static_cast<int64_t>(screen.width) * x / 1000);
    // A y of 500 on a screen 768 high gives 384. Multiplying first matters, as 500 / 1000 alone
    // would be 0 in integers.
    const auto anchorY = static_cast<int32_t>(static_cast<int64_t>(screen.height) * y / 1000);
    PlaceBalloon(key, unitType, style, anchorX, anchorY, textKey);
}

// Moves the first balloon with the key and ignores an unknown key. In a dialog 768 high at the
// origin it goes to 144, 598, whatever its own size.
void XLuaMOBDialog::AdjustBalloon(int32_t key) {
    for (XBalloonEntry& entry : balloons) {
        if (entry.key != key) continue;
        entry.balloon->MoveTo(rect.left + kAdjustedX, rect.top + GetHeight() - kAdjustedFromBottom);
        return;
    }
}

void XLuaMOBDialog::HideBalloon(int32_t key) {
    for (auto it = balloons.begin(); it != balloons.end(); ++it) {
        if (it->key != key) continue;
        XBallonBox* balloon = it->balloon;
        // The pointer was copied out because erasing invalidates the entry. The entry goes before
        // the balloon, so the list never holds a destroyed one; with duplicate keys only the
        // oldest is hidden.
        balloons.erase(it);
        balloon->RemoveFromParent();
        return;
    }
}

void XLuaMOBDialog::ClearBalloons() {
    std::vector<XBalloonEntry> gone;
    // The list is emptied before the first removal, so nothing that runs during the removals can
    // meet a dead balloon in it.
    gone.swap(balloons);
    for (const XBalloonEntry& entry : gone) entry.balloon->RemoveFromParent();
}

void XLuaMOBDialog::RemoveSceneObjects() {
    XPresentationScreen* screen = GetPresentationScreen();
    if (!screen) return;
    // Tries every id from 70000 to 70099, without knowing which ones the scene used.
    for (int32_t id = kFirstSceneObjectId; id < kFirstSceneObjectId + kSceneObjectIdCount; ++id)
        screen->RemoveSceneObject(id);
}

void XLuaMOBDialog::RemoveAllButtons() {
    while (buttons->GetButtonCount() > 0) buttons->RemoveButton(buttons->GetButtonCount() - 1);
}

bool XLuaMOBDialog::ButtonsOnTree() const {
    return buttons && buttons->parent != nullptr;
}

void XLuaMOBDialog::PutButtonsOnDialog() {
    // Added with keep-alive, unlike the balloons, so the block survives RemoveFromParent and can
    // be put back later.
    AddChild(buttons, true);
}
