/*
 * Passes the right panel's request for the game and its statistics, menu, rewind and undo presses
 * straight on to the screen.
 */
#include "ingame/hud/right_panel/screen_panel_host.h"

#include "ingame/hud/hud_panels_screen.h"

XGameData* XScreenPanelHost::PanelGame() {
    return screen_.Game();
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
