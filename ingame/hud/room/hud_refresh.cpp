// The HUD room's refresh of every frame: the right panel's mode and buttons, the camera limits,
// and which panels and drawing switches the moment calls for.
#include "core/base/user_data/settings.h"
#include "ingame/front_end_link.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/hud/room/hud_screen.h"
#include "ingame/ingame_sounds.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/waits/scene_dialogs.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/game_data.h"
#include "script/presentation/mob_state.h"
#include "script/presentation/presentation_functions.h"
#include "script/scenario/scenario_events.h"

namespace {

// Right panel modes.
constexpr int32_t kPanelMovement = 0;
constexpr int32_t kPanelObserver = 1;
constexpr int32_t kPanelAssaultCombat = 4;
constexpr int32_t kPanelGame = 5;
constexpr int32_t kPanelAssaultDrop = 6;

bool HoldsCommandOfType(const XHistory& history, int32_t type) {
    return history.HasCommandOfType(type, true) || history.HasCommandOfType(type, false);
}

bool HudGraphixFlag(const char* key) {
    return GetSettingInt("Graphix", key, 0) != 0;
}

}  // namespace

XHudRoom::XHudRoom(XHudScreen& screen) : screen_(screen) {}

bool XHudRoom::IsBusy() const {
    // A victory found while the winning move still plays waits for that move's notices: they are
    // read over the map's panels, and the panels go when the end of the game is shown.
    const bool victoryShown = screen_.IsGameOver() && !screen_.HasPendingNotices();
    if (screen_.InWatchMode() || victoryShown || screen_.CameraState() > 0) return true;
    return IsScenarioScriptBusy() && !GetSceneDialogs().IsSceneCameraRunning();
}

void XHudRoom::Refresh() {
    XGameData* game = screen_.GetGame();
    if (screen_.IsExiting() || !game) return;
    XHudPanels& hud = screen_.Panels();
    XWin& window = screen_.Window();
    XBattlefieldView* view = GetBattlefieldView();
    const int32_t flags = game->GetModeFlags();
    const int32_t phase = game->GetPhase();
    XHistory& history = game->GetMainHistory();

    // 1. The right panel's mode.
    if (flags & kModeAssault) {
        if (phase == kPhaseDeployment)
            hud.SetRightPanelMode(kPanelAssaultDrop);
        else if (phase == kPhaseCombat)
            hud.SetRightPanelMode(kPanelAssaultCombat);
    } else if (flags & kModeObserving) {
        hud.SetRightPanelMode(kPanelObserver);
    } else {
        hud.SetRightPanelMode(kPanelGame);
    }

    // 2, 3. Camera limits and how capitals are drawn.
    if (view) {
        view->SetFreeCameraLimits(gMobInstance != nullptr || screen_.CameraState() > 0);
        view->SetCapitalsTransparent(GetTransparencyOfCapitals());
    }

    if (IsBusy()) {
        // 4. The player watches: no panels, no marks.
        turnSignalled_ = true;
        hud.AttachPanels(&window, false);
        hud.HideCombatSpeed();
        if (view) {
            view->SetDrawSwitches(false, false);
            view->SetSolidTrees(true);
        }
    } else if (phase >= kPhaseGuerilla && phase <= kPhaseDeployment) {
        // 5. The local side plays.
        turnSignalled_ = true;
        if (!screen_.ShowsBothSides()) hud.AttachPanels(&window, true);
        hud.HideCombatSpeed();
        // A decided game takes no more orders: its last notices are only read.
        if (screen_.IsUndoBusy() || screen_.IsGameOver()) {
            hud.SetUndoEnabled(false);
            hud.SetRewindEnabled(false);
            hud.SetEndPhaseEnabled(false);
        } else {
            hud.SetRewindEnabled(history.HasUndoableCommand() || history.GetLastAppliedType() != 0);
            hud.SetUndoEnabled(screen_.SelectedUnit() != 0 && history.HasCommand(screen_.SelectedUnit()));
            // A phase end that waits to be applied is not asked for again: its questions would
            // come twice and the second request would be refused.
            if (phase < kPhaseEndTurn) hud.SetEndPhaseEnabled(history.GetCurrent() == nullptr);
        }
        if (view) {
            view->SetDrawSwitches(HudGraphixFlag("DrawHitpoints"), HudGraphixFlag("DrawFireArrows"));
            view->SetSolidTrees(HudGraphixFlag("solidTrees"));
            view->SetCapitalsTransparent(true);
        }
    } else if (phase == kPhaseEndTurn && screen_.HoldsUnsentTurn()) {
        // A turn its folder could not store waits for the end-phase button to be ended again.
        hud.SetEndPhaseEnabled(!screen_.IsEndingTurn());
    } else if (phase == kPhaseShowMovement) {
        // 6. The opponent's moves are shown.
        hud.SetUndoEnabled(false);
        hud.SetRewindEnabled(false);
        XBasicCmd* current = history.GetCurrent();
        if (current && current->GetTypeId() == cmdtype::kEndPhase &&
            static_cast<XEndPhaseCmd*>(current)->PhaseLeft() == 0) {
            turnSignalled_ = true;
        } else {
            hud.AttachPanels(&window, true);
            hud.SetRightPanelMode((flags & kModeAssault) ? kPanelMovement : kPanelObserver);
            hud.ReapplyCombatSpeed();
            const int32_t presence = screen_.GetPlayersOnlineState();
            const bool endTurnQueued = HoldsCommandOfType(history, cmdtype::kEndTurn);
            if (turnSignalled_ && (flags & kModeNetwork) && presence == 2 && endTurnQueued) {
                turnSignalled_ = false;
                GetIngameSounds().PlayFile("./data/beep.wav");
            }
            const bool observer = (flags & kModeObserving) != 0;
            // Side 1's turn counter over both histories: the turn being shown may hold its end.
            const bool side1Ended = game->CountEndTurns(1, true, false) > 0;
            if (!observer && !hud.IsCombatSpeedShown() && ((flags & kModeReplay) || side1Ended))
                hud.AttachCombatSpeed(&window);
            if (flags & kModeReplay) hud.SetCombatSpeedPauseOnly(false);
            const bool lan = (flags & (kModeHotSeatNoCopy | kModeHotSeatDealt)) != 0;
            hud.SetCombatSpeedPauseOnly(lan || ((flags & kModeNetwork) && presence == 2 && !endTurnQueued));
            if (view) {
                view->SetDrawSwitches(HudGraphixFlag("DrawHitpoints"),
                                      GetSettingBool("misc", "ShowAI", false));
                view->SetSolidTrees(HudGraphixFlag("solidTrees"));
                view->SetCapitalsTransparent(true);
            }
        }
    }

    // 7. Threat marks only with the quick menu's grid.
    XFrontEndLink* front = GetFrontEndLink();
    const bool gridShown = front && front->IsGridShown();
    if (!gridShown) {
        screen_.ClearThreatMarks();
        if (gridShownBefore_ && view) view->UpdateHover();
    }
    gridShownBefore_ = gridShown;
}
