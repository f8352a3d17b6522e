#include "ingame/hud/combat/screen_combat_host.h"

#include "ingame/clicks/selection_state.h"
#include "ingame/game_main.h"
#include "ingame/hud/right_panel_ctrl.h"
#include "ingame/network/net_play.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/saves/saves_room.h"
#include "ingame/undo/undo_partners.h"
#include "model/game_data.h"

XGameData* XScreenCombatHost::ControlsGame() { return screen_.GetGame(); }

void XScreenCombatHost::ShowUnitInfo(int32_t unitId) {
    XRightPanelCtrl* panel = rightPanel_ ? rightPanel_() : nullptr;
    XGameData* game = screen_.GetGame();
    if (panel && game) panel->ShowUnitInfo(game->GetUnit(unitId));
}

void XScreenCombatHost::ShowSelectedUnitInfo() {
    XRightPanelCtrl* panel = rightPanel_ ? rightPanel_() : nullptr;
    XGameData* game = screen_.GetGame();
    if (panel)
        panel->ShowUnitInfo(game && screen_.selection.selectedUnit != 0
                                ? game->GetUnit(screen_.selection.selectedUnit)
                                : nullptr);
}

void XScreenCombatHost::ClearSelection() {
    screen_.ClearSelection();
}

int32_t XScreenCombatHost::RightPanelWidth() {
    XRightPanelCtrl* panel = rightPanel_ ? rightPanel_() : nullptr;
    return panel ? panel->GetWidth() : 0;
}

bool XScreenCombatHost::IsPlaybackPaused() {
    return screen_.Pipeline().IsPaused();
}

void XScreenCombatHost::SetPlaybackPaused(bool paused) {
    screen_.Pipeline().SetPaused(paused);
}

void XScreenCombatHost::OnSkipMovement() {
    screen_.onSkipMovement();
}

int XScreenCombatHost::OpenQuickMenu() { return screen_.OpenQuickMenu(); }

void XScreenCombatHost::RestartReplay() {
    const std::string path = screen_.Saves().ReplayPath();
    screen_.LoadReplay(path, false, 0, 0);
}

void XScreenCombatHost::ExitReplay() { screen_.ExitToMenu(); }

bool XScreenCombatHost::IsPersonaGame() { return GetNetPlay().IsPersonaGame(); }
