/*
 * Passes the combat controls' requests on to the in-game screen, the right panel and the network
 * play state, and keeps no state of its own. The right panel is asked for anew in each call that
 * needs it, because a kept pointer would dangle once the panel is remade.
 */
#include "ingame/hud/combat/screen_combat_host.h"

#include "ingame/hud/hud_panels_screen.h"
#include "ingame/hud/right_panel/right_panel_ctrl.h"
#include "ingame/network/net_play.h"
#include "model/game_data.h"

XGameData* XScreenCombatHost::ControlsGame() { return screen_.Game(); }

void XScreenCombatHost::ShowUnitInfo(int32_t unitId) {
    XRightPanelCtrl* panel = rightPanel_ ? rightPanel_() : nullptr;
    XGameData* game = screen_.Game();
    // Without a game the panel keeps what it shows.
    if (panel && game) panel->ShowUnitInfo(game->GetUnit(unitId));
}

void XScreenCombatHost::ShowSelectedUnitInfo() {
    XRightPanelCtrl* panel = rightPanel_ ? rightPanel_() : nullptr;
    XGameData* game = screen_.Game();
    const int32_t selected = screen_.SelectedUnit();
    // Unlike ShowUnitInfo, this passes null when there is no game or selection, so a hovered unit
    // does not stay displayed.
    if (panel) panel->ShowUnitInfo(game && selected != 0 ? game->GetUnit(selected) : nullptr);
}

void XScreenCombatHost::ClearSelection() {
    screen_.ClearSelection();
}

int32_t XScreenCombatHost::RightPanelWidth() {
    XRightPanelCtrl* panel = rightPanel_ ? rightPanel_() : nullptr;
    // Zero lets a pop-up use the full screen width.
    return panel ? panel->GetWidth() : 0;
}

bool XScreenCombatHost::IsPlaybackPaused() {
    return screen_.IsPlaybackPaused();
}

void XScreenCombatHost::SetPlaybackPaused(bool paused) {
    screen_.SetPlaybackPaused(paused);
}

void XScreenCombatHost::OnSkipMovement() {
    screen_.SkipMovement();
}

int XScreenCombatHost::OpenQuickMenu() { return screen_.OpenQuickMenu(); }

void XScreenCombatHost::RestartReplay() {
    screen_.RestartReplay();
}

void XScreenCombatHost::ExitReplay() { screen_.ExitToMenu(); }

bool XScreenCombatHost::IsPersonaGame() { return GetNetPlay().IsPersonaGame(); }
