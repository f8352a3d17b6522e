/*
 * Answers the right panel's requests by passing each one to the in-game screen it was built with
 * and handing back the screen's own result.
 */
#include "ingame/hud/screen_panel_host.h"

#include "ingame/game_main.h"
#include "model/game_data.h"

XGameData* XScreenPanelHost::PanelGame() {
    return screen_.GetGame();
}

int XScreenPanelHost::ShowStatistics() {
    return screen_.ShowStatistics();
}

int XScreenPanelHost::OpenQuickMenu() {
    return screen_.OpenQuickMenu();
}

void XScreenPanelHost::OnRewindButton() {
    screen_.OnRewindButton();
}

void XScreenPanelHost::OnUndoButton() {
    screen_.OnUndoButton();
}
