// Keys, characters and the mouse on the in-game screen. Watch mode ignores them all; a camera
// flight the player may interrupt is stopped by the first of them, which goes no further.
#include "core/base/texts/text_table.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/network/network_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/links/computer_player.h"
#include "platform/input/scan_codes.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/modal_stack.h"
#include "ui/window_tree.h"

namespace {

// Key handlers here are told no key code, so they ask which keys are down at this moment.
bool KeyHeld(plat::ScanCode code) {
    return IsKeyDown(code, false);
}

// Without a front end the answer is false, so the keys keep their ordinary meanings.
bool IsGodModeOn() {
    XFrontEndLink* front = GetFrontEndLink();
    return front && front->IsGodMode();
}

}  // namespace

// A click during a camera flight is used up by stopping it; the view never sees that click. In
// watch mode the flight is left alone and the click goes on to the view.
int XGameMain::OnLButtonDown(XPoint point) {
    if (pipelineRoom.CameraState() > 0 && !screenMode.watchMode) {
        if (XBattlefieldView* view = GetBattlefieldView()) view->StopCameraFlight();
        // The state changes even when there is no view to stop, so the pipeline room does not
        // depend on the view here.
        pipelineRoom.SetCameraState(kCameraFlyBack);
        return 1;
    }
    XBattlefieldView* view = GetBattlefieldView();
    return view ? view->OnLButtonDown(point) : XWin::OnLButtonDown(point);
}

int XGameMain::OnRButtonDown(XPoint point) {
    if (pipelineRoom.CameraState() > 0 && !screenMode.watchMode) {
        if (XBattlefieldView* view = GetBattlefieldView()) view->StopCameraFlight();
        pipelineRoom.SetCameraState(kCameraFlyBack);
        return 1;
    }
    XBattlefieldView* view = GetBattlefieldView();
    return view ? view->OnRButtonDown(point) : XWin::OnRButtonDown(point);
}

int XGameMain::OnMouseMove(XPoint point, XPoint delta) {
    // Focus follows the mouse only when nothing else has a claim to the keys: an open modal or a
    // chat window attached to a parent keeps it. The move itself is passed on in either case.
    if (WindowUnderPoint(point) == this && gFocusWin != this && !screenMode.watchMode &&
        gModalStack.empty() && !(gChatWindow && gChatWindow->parent))
        SetFocus(this);
    XBattlefieldView* view = GetBattlefieldView();
    return view ? view->OnMouseMove(point, delta) : XWin::OnMouseMove(point, delta);
}

// No camera test here: turning the wheel does not stop a flight.
int XGameMain::OnMouseWheel(XPoint point) {
    XBattlefieldView* view = GetBattlefieldView();
    return view ? view->OnMouseWheel(point) : XWin::OnMouseWheel(point);
}

// Several keys may be held at once, so the order of the tests decides: F1 together with F9 opens
// the help. Returning 1 early keeps the key from the view.
int XGameMain::OnKeyDown() {
    if (screenMode.watchMode) return 0;
    XFrontEndLink* front = GetFrontEndLink();
    XBattlefieldView* view = GetBattlefieldView();
    // Once the start point has both coordinates above 0, any key switches the tool off and then
    // still does its own work below.
    if (front && front->IsDistanceToolOn() && clicksRoom.DistanceStart().x > 0 && clicksRoom.DistanceStart().y > 0)
        front->SetDistanceTool(false);

    // Tested before every key, so the press that stops a flight does nothing else, not even open
    // the help.
    if (pipelineRoom.CameraState() > 0) {
        if (view) view->StopCameraFlight();
        pipelineRoom.SetCameraState(kCameraFlyBack);
        return 1;
    }
    if (KeyHeld(plat::kScanF1)) {
        OnHelp();
        return 1;
    }
    const bool god = IsGodModeOn();
    if (!god && KeyHeld(plat::kScanF9)) {
        networkRoom.ShowConnectionPanel();
        return 1;
    }
    // F8 without god mode switches the minimap and still reaches the 3D view below.
    if (!god && KeyHeld(plat::kScanF8)) hud->ToggleMinimapZoom();
    // The pair is used up even when rewinding is disabled, so the view never gets it.
    if (KeyHeld(plat::kScanLeftAlt) && KeyHeld(plat::kScanBackspace)) {
        if (hud->IsRewindEnabled()) RewindPhase(-1, 0, true);
        return 1;
    }
    if (god) {
        if (KeyHeld(plat::kScanF5)) {
            LoadDebugCamera();
            return 1;
        }
        if (KeyHeld(plat::kScanF9)) {
            hud->ToggleRightPanel(this);
            return 1;
        }
        if (KeyHeld(plat::kScanF6)) {
            // Flips between 0 and 1; ShowsBothSides and the phase link's BothSides read it as a
            // test against 0.
            screenMode.bothSidesMode ^= 1;
            return 1;
        }
        if (KeyHeld(plat::kScanF7)) {
            if (view) {
                // Both switches get the opposite of the arrows' present state, so they always end
                // up equal: arrows on gives false, false.
                const bool on = !view->FireArrowsOn();
                view->SetDrawSwitches(on, on);
            }
            return 1;
        }
        if (KeyHeld(plat::kScanF8)) {
            hud->DetachMinimap();
            hud->HideCombatSpeed();
            return 1;
        }
    }
    return view ? view->OnKeyDown() : XWin::OnKeyDown();
}

int XGameMain::OnChar(uint32_t character) {
    if (screenMode.watchMode) return 0;
    XBattlefieldView* view = GetBattlefieldView();
    // Falls back to the base window when there is no view. Some cases below call the base directly
    // and so pass the view by.
    auto forward = [&]() { return view ? view->OnChar(character) : XWin::OnChar(character); };
    if (pipelineRoom.CameraState() > 0) {
        if (view) view->StopCameraFlight();
        pipelineRoom.SetCameraState(kCameraFlyBack);
        return 1;
    }
    // Without a game the flags are 0, which sends Enter to the end-phase branch.
    const int32_t flags = game ? game->GetModeFlags() : 0;
    switch (character) {
        case 'G':
        case 'g':
            if (screenMode.showAI && computerPlayerRoom.Player()) {
                computerPlayerRoom.Player()->DumpPlans();
                return 1;
            }
            return forward();
        case 'H':
        case 'h':
            ReloadTexts();
            return 1;
        case 'V':
        case 'v':
            if (screenMode.showAI) {
                XPOS hex;
                // The key is used up even if no hex lies under the mouse.
                if (view && view->PickHex(clicksRoom.MousePoint(), &hex)) PreviewBalloon(hex);
                return 1;
            }
            return forward();
        case 9:
            // Compares the whole flag word, not one bit: training combined with another flag still
            // shows the objectives.
            if (game && flags != kModeTraining) {
                OnShowObjectives();
                return 1;
            }
            return forward();
        case ' ':
            if (hud->IsCombatSpeedShown()) {
                hud->ToggleCombatSpeedPause();
                return 1;
            }
            return XWin::OnChar(character);
        case 27:
            OpenQuickMenu();
            return 1;
        case 'N':
        case 'n':
            SelectNextIdleUnit();
            return 1;
        case '\\':
            if (hud->IsRightPanelShown() && hud->IsUndoEnabled()) {
                OnUndoButton();
                return 1;
            }
            return XWin::OnChar(character);
        case 19:
            SaveGameDialog();
            return 1;
        case 12:
            LoadGameDialog();
            return 1;
        case 13:
            if (!gModalStack.empty()) return XWin::OnChar(character);
            // In network and hot-seat games Enter asks for a message and never ends the phase.
            // Elsewhere it ends the phase only while the button is visible and enabled.
            if (flags & (kModeNetwork | kModeHotSeatNoCopy | kModeHotSeatDealt)) {
                AskMessageText();
            } else if (hud->IsRightPanelShown() && hud->IsEndPhaseEnabled()) {
                hud->OnEndPhase();
            }
            return 1;
        case 3:
            SaveDebugCamera();
            return 1;
        case 8:
        case 26:
            // Unlike most cases, Backspace and Ctrl+Z go on to the view even after the rewind has
            // run.
            if (hud->IsRightPanelShown() && hud->IsRewindEnabled()) OnRewindButton();
            return forward();
        default:
            return forward();
    }
}
