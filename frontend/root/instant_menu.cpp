/*
 * Runs the strip of quick tools at the top of the screen: a sliding panel of tool buttons, two
 * tabs that show or retract it, and a short button that only opens the menu. SetLayout chooses
 * which parts are attached, and Slide moves the panel towards the resting place of that layout on
 * each tick. Clicks and keyboard shortcuts end in the same methods, while Tick polls the game and
 * the open windows to enable or disable the buttons. While the menu is suspended, layout changes
 * and most tools are ignored.
 */
#include "frontend/root/instant_menu.h"

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "core/engine/input.h"
#include "frontend/root/game_screen_link.h"
#include "frontend/root/instant_menu_host.h"
#include "frontend/root/online_links.h"
#include "model/god_mode.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/pictures/icon.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/looks/wait_cursor.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"

// Time since the slide began. Tick adds to it, and Slide sets it back to 0 when the panel reaches
// its end.
float gInstantMenuSlideTime = 0.0f;

namespace {

// The phase in which the other side's moves are shown.
constexpr int32_t kShowMovementPhase = 7;
// Tool buttons inside the panel: the first at x 9, each next 2 pixels after the previous, all
// at y 5.
constexpr int32_t kFirstToolX = 9;
constexpr int32_t kToolGap = 2;
constexpr int32_t kToolY = 5;
// Message box buttons: OK (4), OK and Cancel (6); OK answers 0.
constexpr uint32_t kOkButton = 4;
constexpr uint32_t kOkCancelButtons = 6;

// Wraps a method without a result into a callback that returns 0. It captures the bare menu
// pointer, so the button must not be clicked after the menu is gone.
XCallback<> InstantMenuAction(XInstantMenu* menu, void (XInstantMenu::*action)()) {
    return XCallback<>(std::function<int()>([menu, action] {
        (menu->*action)();
        return 0;
    }));
}

XLocalButton* InstantMenuButton(XCallback<> click, const char* skin, const char* helpKey) {
    auto* button = new XLocalButton(std::move(click), skin);
    if (helpKey) button->SetHelpText(GetText(helpKey).c_str());
    return button;
}

// Called on every tick, so it acts only when the button has to cross between disabled and not
// disabled; a button in any other state is left alone.
void SetInstantButtonEnabled(XLocalButton* button, bool enabled) {
    if (enabled && button->state == XLocalButton::kDisabled) button->SetWindowStateEnabled();
    if (!enabled && button->state != XLocalButton::kDisabled) button->SetWindowStateDisabled();
}

// A blinking button marks a tool that is on. The checks keep a repeated call from restarting a
// running blink.
void SetInstantButtonBlink(XLocalButton* button, bool on) {
    if (on && !button->IsBlinking()) button->StartBlink();
    if (!on && button->IsBlinking()) button->StopBlink();
}

// A text field is recognised by its window name. One whose name lacks "TextInputCtrl" would let
// Shift and Ctrl trigger tools while the player types.
bool IsTyping() {
    return gFocusWin && gFocusWin->GetName().find("TextInputCtrl") != std::string::npos;
}

// A press in this frame: down now and up in the frame before.
bool IsKeyPressedNow(uint8_t scanCode) {
    return gEngine && gEngine->input && gEngine->input->keyboard.isPressed(scanCode);
}

// Whether the key is the only one held.
bool OnlyKeyDown(uint8_t scanCode) {
    if (!gEngine || !gEngine->input) return false;
    const enKeyboard& keyboard = gEngine->input->keyboard;
    // Every key must be down exactly when it is the wanted one, so another held key gives false,
    // and so does the wanted key being up.
    for (size_t code = 0; code < keyboard.state.size(); ++code)
        if (keyboard.isDown(static_cast<uint8_t>(code)) != (code == scanCode)) return false;
    return true;
}

bool AnyWindowNamed(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (FindWindowByName(name)) return true;
    return false;
}

}  // namespace

// Null when there is no menu and also when the registered window is of another class.
XInstantMenu* GetInstantMenu() {
    return dynamic_cast<XInstantMenu*>(gInstantMenu);
}

// Makes all parts once and keeps them for the life of the menu; later layouts only attach and
// detach them.
XInstantMenu::XInstantMenu() : XWin(XRect{}) {
    SetName("InstantMenu");
    // The member names follow the pictures, not the actions: gridSkin_ toggles the threat view and
    // threatSkin_ toggles the grid. The rest of the code keeps to this, so SetGrid blinks
    // threatSkin_ and ToggleThreat blinks gridSkin_.
    gridSkin_ = InstantMenuButton(InstantMenuAction(this, &XInstantMenu::ToggleThreat), "popup_grid", "btn_grid_tt");
    distance_ = InstantMenuButton(InstantMenuAction(this, &XInstantMenu::ToggleDistanceTool), "popup_distance",
                                  "btn_distance_tt");
    threatSkin_ =
        InstantMenuButton(InstantMenuAction(this, &XInstantMenu::ToggleGrid), "popup_threat", "btn_threat_tt");
    screenshot_ = InstantMenuButton(InstantMenuAction(this, &XInstantMenu::TakeScreenshot), "popup_screenshot",
                                    "btn_screenshot_tt");
    help_ = InstantMenuButton(XCallback<>(&XInstantMenu::ShowHelp, this), "popup_help", "btn_help_tt");
    menu_ = InstantMenuButton(XCallback<>(&XInstantMenu::OpenMenu, this), "popup_menu", "btn_menu_tt");
    downTab_ = InstantMenuButton(XCallback<>(&XInstantMenu::OnLongDown, this), "popup_long_down", nullptr);
    upTab_ = InstantMenuButton(XCallback<>(&XInstantMenu::OnLongUp, this), "popup_long_up", nullptr);
    short_ = InstantMenuButton(XCallback<>(&XInstantMenu::OpenMenu, this), "popup_short", nullptr);

    panel_ = new XIcon("Buttons_border.dds", nullptr);
    panel_->SetSize(kPanelWidth, kPanelHeight);
    int32_t x = kFirstToolX;
    // The order of this list is the order on the panel. If the first tool is 40 wide, the second
    // one starts at 9 + 40 + 2 = 51.
    for (XLocalButton* tool : {gridSkin_, distance_, threatSkin_, screenshot_, help_, menu_}) {
        panel_->AddChild(tool, false);
        tool->MoveToInParent(x, kToolY);
        x += tool->GetWidth() + kToolGap;
    }
    SetLayout(kHidden);
    // Needs the tabs, the short button and the panel to exist, so it comes last.
    OnScreenResize();
}

// Parts that are detached at this moment have no parent to release them, so the menu gives up its
// own references here. The tools were handed to the panel and are not listed.
XInstantMenu::~XInstantMenu() {
    for (XWin* win : std::initializer_list<XWin*>{upTab_, downTab_, short_, panel_})
        if (win) win->Destroy();
}

// Added with true, so the menu keeps its own reference: Detach can then take the part out and a
// later layout can put it back.
void XInstantMenu::Attach(XWin* child) {
    if (child->parent != this) AddChild(child, true);
}

void XInstantMenu::Detach(XWin* child) {
    if (child->parent == this) child->RemoveFromParent();
}

// Does nothing while suspended, and such a request is not remembered. Each case detaches the parts
// of the other layouts itself, so any layout can follow any other.
void XInstantMenu::SetLayout(int32_t layout) {
    if (!enabled_) return;
    layout_ = layout;
    switch (layout) {
        case kShortButton:
            Detach(upTab_);
            Detach(downTab_);
            Detach(panel_);
            Attach(short_);
            SetSize(short_->GetWidth(), short_->GetHeight());
            // Centres again, because the position depends on the width just set.
            OnScreenResize();
            break;
        case kRetracted:
            // Tick goes on adding time while the menu is hidden and Slide does not reset it.
            // Without this line the panel would jump instead of starting slowly.
            gInstantMenuSlideTime = 0.0f;
            // Developers keep the screen clear: the retracted strip goes out of sight.
            if (gGodMode) {
                // Leaves the attached parts as they are; the shown layout brings the strip back
                // through OnScreenResize.
                MoveTo(-2000, -2000);
                break;
            }
            Detach(upTab_);
            Detach(short_);
            Attach(panel_);
            Attach(downTab_);
            SetSize(kStripWidth, kStripHeight);
            OnScreenResize();
            break;
        case kShown:
            gInstantMenuSlideTime = 0.0f;
            Detach(downTab_);
            Detach(short_);
            Attach(panel_);
            Attach(upTab_);
            SetSize(kStripWidth, kStripHeight);
            OnScreenResize();
            break;
        default:
            // An unknown value is stored as kHidden, so layout_ holds only layouts that the other
            // methods know.
            layout_ = kHidden;
            Detach(upTab_);
            Detach(downTab_);
            Detach(short_);
            Detach(panel_);
            SetSize(0, 0);
            break;
    }
}

// Retracted when nothing is stored; any stored value other than kRetracted shows the panel.
void XInstantMenu::ApplyDefaultLayout() {
    const int32_t stored = GetSettingInt("misc", "InstantMenuDefaultIngame", kRetracted);
    SetLayout(stored == kRetracted ? kRetracted : kShown);
}

// The argument means suspend: true hides the menu, false brings back the layout it had. Suspended
// twice while kShown, it stores kShown once, and a single call with false shows the panel again.
void XInstantMenu::SetEnabled(bool suspend) {
    if (suspend) {
        // A second suspension keeps the layout of the first, not the hidden one.
        if (enabled_) {
            suspendedLayout_ = layout_;
            // Has to run while enabled_ is still set, since SetLayout ignores calls after that;
            // the flag is cleared at the end.
            SetLayout(kHidden);
        }
    } else if (!enabled_) {
        // Enabled first: a layout is not set while suspended.
        enabled_ = 1;
        SetLayout(suspendedLayout_);
    }
    enabled_ = suspend ? 0 : 1;
}

int XInstantMenu::OnLongUp() {
    if (!enabled_) return 0;
    // Stored so that ApplyDefaultLayout comes back to the player's last choice.
    SetSettingInt("misc", "InstantMenuDefaultIngame", kRetracted);
    SetLayout(kRetracted);
    return 0;
}

int XInstantMenu::OnLongDown() {
    if (!enabled_) return 0;
    SetSettingInt("misc", "InstantMenuDefaultIngame", kShown);
    SetLayout(kShown);
    return 0;
}

void XInstantMenu::SetGrid(bool on) {
    if (!enabled_) return;
    gridShown_ = on ? 1 : 0;
    const bool wasBlinking = threatSkin_->IsBlinking();
    SetInstantButtonBlink(threatSkin_, on);
    // The hover is refreshed only when the blink really changed, so setting the same value again
    // does not touch the 3D view.
    if (wasBlinking != threatSkin_->IsBlinking()) GetGameScreenLink()->UpdateHover();
}

void XInstantMenu::ToggleGrid() {
    SetGrid(!gridShown_);
}

void XInstantMenu::SetDistanceTool(bool on) {
    if (!enabled_) return;
    distanceOn_ = on ? 1 : 0;
    SetInstantButtonBlink(distance_, on);
}

void XInstantMenu::ToggleDistanceTool() {
    SetDistanceTool(!distanceOn_);
}

void XInstantMenu::ToggleThreat() {
    if (!enabled_ || !IsGameOnScreen()) return;
    XGameScreenLink* link = GetGameScreenLink();
    link->ToggleThreatView();
    // Read back from the link and not simply flipped, because the link decides: the one without a
    // game screen stays off whatever is toggled.
    threatOn_ = link->IsThreatViewOn() ? 1 : 0;
    SetInstantButtonBlink(gridSkin_, threatOn_ != 0);
}

// In a window the player is asked first, and any answer but OK (0) leaves the display as it was
// and takes no picture.
void XInstantMenu::TakeScreenshot() {
    if (!enabled_) return;
    XInstantMenuHost* host = GetInstantMenuHost();
    if (!host->IsFullScreen()) {
        const int32_t answer =
            host->RunMessageBox(GetText("screenshot_warning"), kOkCancelButtons, "screenshot warning dialogbox");
        if (answer != 0) return;
        host->SwitchToFullScreen();
    }
    // Only requests the picture. ReportScreenshot finds the result in a later tick, tells the
    // player and removes the wait cursor.
    host->SetCaptureCount(1);
    if (!gWaitCursor) new XWaitCursor();
}

int XInstantMenu::ShowHelp() {
    if (!enabled_) return 1;
    const bool outside = !IsGameOnScreen();
    XOnlineLinks* online = GetOnlineLinks();
    // Outside a game the chapter follows the open lobby tab: tab 2 gives 8 + 2 = 10. In a game, or
    // without a lobby, it is 0.
    const int32_t chapter = outside && online->LobbyExists() ? 8 + online->LobbyTab() : 0;
    XInstantMenuHost* host = GetInstantMenuHost();
    host->RunHelp(outside, chapter);
    host->SettleKeyboard();
    return 1;
}

// Has no enabled_ check, unlike the other tools, so a direct call opens the menu even while the
// tools are suspended.
int XInstantMenu::OpenMenu() {
    XInstantMenuHost* host = GetInstantMenuHost();
    if (IsGameOnScreen()) {
        if (host->RunQuickMenu() == 1) {
            // Asked a second time because the game may have ended while the quick menu ran; a
            // result of 1 then closes the main window.
            if (IsGameOnScreen()) GetGameScreenLink()->ExitToMenu();
            else host->CloseMainWindow();
        }
    } else {
        host->RunOptionsMenu();
    }
    return 1;
}

void XInstantMenu::UpdateButtons() {
    XGameScreenLink* link = GetGameScreenLink();
    if (link->IsGameOnScreen()) {
        if (link->CurrentPhase() == kShowMovementPhase) {
            // The disabled state doubles as a memory: the grid is switched off once, on the first
            // tick of this phase, and not again on the following ones.
            if (threatSkin_->state != XLocalButton::kDisabled) {
                threatSkin_->SetWindowStateDisabled();
                // ToggleGrid refreshes the hover itself when the blink changes; with no grid to
                // switch off it is done directly.
                if (gridShown_) ToggleGrid();
                else link->UpdateHover();
            }
        } else {
            SetInstantButtonEnabled(threatSkin_, true);
        }
        SetInstantButtonEnabled(distance_, true);
        SetInstantButtonEnabled(gridSkin_, true);
        // Covers a threat view switched off from somewhere other than this button; the blink is
        // started only in ToggleThreat.
        if (!link->IsThreatViewOn() && gridSkin_->IsBlinking()) gridSkin_->StopBlink();
    } else {
        SetInstantButtonEnabled(threatSkin_, false);
        SetInstantButtonEnabled(distance_, false);
        SetInstantButtonEnabled(gridSkin_, false);
    }
    SetInstantButtonEnabled(help_, !FindWindowByName("HelpCtrl"));
    XInstantMenuHost* host = GetInstantMenuHost();
    // Covers the whole course of a screenshot, from the warning through the pending capture to the
    // closing message, so that a second one cannot start in between.
    const bool shooting = AnyWindowNamed({"screenshot warning dialogbox", "after screenshot dialog"}) ||
                          host->CaptureCount() != 0 || host->ScreenshotReported(nullptr);
    SetInstantButtonEnabled(screenshot_, !shooting);
    const bool menuOpen =
        AnyWindowNamed({"Settings Dialog", "Quick Menu", "main_menu_name", "Network Settings Dialog"});
    SetInstantButtonEnabled(menu_, !menuOpen);
    SetInstantButtonEnabled(short_, !menuOpen);
}

// The whole time since the start is multiplied by the speed and added to the current position, so
// the panel speeds up: with equal frames its steps grow as 1, 2, 3 times the first.
void XInstantMenu::Slide() {
    if (layout_ != kShown && layout_ != kRetracted) return;
    const int32_t y = panel_->rect.top;
    float newY = 0.0f;
    if (layout_ == kShown) {
        newY = static_cast<float>(y) + gInstantMenuSlideTime * kSlideSpeed;
        // The panel comes to rest 6 pixels above the tab's lower edge: at 14 for a tab 20 high.
        const float bottom = static_cast<float>(upTab_->GetHeight() - 6);
        if (newY > bottom) {
            newY = bottom;
            gInstantMenuSlideTime = 0.0f;
        }
    } else {
        newY = static_cast<float>(y) - gInstantMenuSlideTime * kSlideSpeed;
        // For a tab 20 high and a panel 50 high this is 20 - 50 - 10 = -40, which leaves the
        // lowest 10 pixels of the panel in sight.
        const float top = static_cast<float>(upTab_->GetHeight() - panel_->GetHeight() - 10);
        if (newY < top) {
            newY = top;
            gInstantMenuSlideTime = 0.0f;
        }
    }
    // The fraction is dropped on each tick, so a step below one pixel may not move the panel; the
    // growing time soon makes the steps larger.
    const int32_t at = static_cast<int32_t>(newY);
    panel_->MoveTo((GetScreenSize().width - panel_->GetWidth()) / 2, at);
    // The strip's height follows the panel, because HitTest claims every point inside it.
    // Retracted as in the example above, it is 50 - 40 + 10 = 20.
    SetSize(GetWidth(), panel_->GetHeight() + at + (layout_ == kRetracted ? 10 : 0));
}

void XInstantMenu::ReportScreenshot() {
    XInstantMenuHost* host = GetInstantMenuHost();
    std::string fileName;
    if (!host->ScreenshotReported(&fileName) || gGodMode) return;
    if (gWaitCursor) gWaitCursor->Destroy();
    // Cleared before the message box opens, or a tick that runs while the box is up would report
    // the same picture again.
    host->ClearScreenshotReport();
    LogDebug("screenshot reported: %s", fileName.c_str());
    host->RunMessageBox(FormatText(GetText("dlg_txt_screenshot"), NarrowToWString(fileName)), kOkButton,
                        "after screenshot dialog");
}

void XInstantMenu::Tick() {
    // The second half of a left Ctrl tap that OnKeyDown armed. Game and typing are checked again,
    // since both may have changed while the key was held.
    if (ctrlTapArmed_ && !IsKeyDown(plat::kScanLeftCtrl, false)) {
        ctrlTapArmed_ = 0;
        if (IsGameOnScreen() && !IsTyping()) ToggleThreat();
    }
    UpdateButtons();
    // Added before Slide, so that the first tick after a layout change already moves by one
    // frame's time.
    gInstantMenuSlideTime += GetInstantMenuHost()->FrameDelta();
    Slide();
    ReportScreenshot();
    XWin::Tick();
}

XWin* XInstantMenu::HitTest(XPoint point) {
    // The right and bottom edges lie outside, so the hidden strip with its size of 0 is never hit.
    if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom)
        return nullptr;
    // A click inside the strip never goes through to what lies below.
    XWin* hit = XWin::HitTest(point);
    return hit ? hit : this;
}

int XInstantMenu::OnChar(uint32_t) {
    return 1;
}

// Returns 0 once a shortcut was taken, and also while suspended; 1 means that no shortcut matched.
// The order matters, as the first match ends the search.
int XInstantMenu::OnKeyDown() {
    if (!enabled_) return 0;
    const bool game = IsGameOnScreen();
    // Each tool acts once, on its key's press in this frame: a key still held from before (Shift
    // held while F1 is pressed) is not pressed again, and a tap that began and ended between two
    // slow frames still arrives as a press.
    if (IsKeyPressedNow(plat::kScanF12) && screenshot_->state != XLocalButton::kDisabled) {
        TakeScreenshot();
        return 0;
    }
    // The button's state stands in for the game checks: UpdateButtons disables it without a game
    // and while the other side's moves are shown.
    if (IsKeyPressedNow(plat::kScanLeftShift) && threatSkin_->state != XLocalButton::kDisabled && !IsTyping()) {
        ToggleGrid();
        return 0;
    }
    // Left Ctrl is also the modifier of Ctrl+S and Ctrl+L: the threat view waits for the key's
    // release (Tick) and any other key pressed before it drops the toggle.
    const bool ctrlPressed = IsKeyPressedNow(plat::kScanLeftCtrl);
    if (!ctrlPressed) ctrlTapArmed_ = 0;
    if (ctrlPressed && game && !IsTyping()) {
        // Ctrl pressed while another key is already held does not arm the toggle.
        ctrlTapArmed_ = OnlyKeyDown(plat::kScanLeftCtrl) ? 1 : 0;
        return 0;
    }
    if (IsKeyPressedNow(plat::kScanF1) && help_->state != XLocalButton::kDisabled) {
        ShowHelp();
        return 0;
    }
    // The shortcuts below need Alt: X for the distance tool, M for the menu.
    if (!GetInstantMenuHost()->AltDown()) return 1;
    if (IsKeyPressedNow(plat::kScanX) && game) {
        ToggleDistanceTool();
        return 0;
    }
    if (IsKeyPressedNow(plat::kScanM) && menu_->state != XLocalButton::kDisabled) {
        OpenMenu();
        return 0;
    }
    return 1;
}

// Centres everything across the screen: a strip 400 wide on a screen 1920 wide starts at 760. The
// panel keeps its height, so a slide under way is not disturbed.
int XInstantMenu::OnScreenResize() {
    const int32_t width = GetScreenSize().width;
    MoveTo((width - GetWidth()) / 2, 0);
    for (XWin* tab : {upTab_, downTab_, short_}) tab->MoveTo((width - tab->GetWidth()) / 2, 0);
    panel_->MoveTo((width - panel_->GetWidth()) / 2, panel_->rect.top);
    return 0;
}
