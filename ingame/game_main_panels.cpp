// The screen's requests to its panels on behalf of the views and the game start.
#include "ingame/clicks/clicks_room.h"
#include "ingame/game_main.h"
#include "ingame/front_end_link.h"
#include "ingame/hud/hud_panels.h"
#include "model/game_data.h"
#include "ui/controls/dialogs/help_message_ctrl.h"
#include "ui/window_tree.h"

void XGameMain::SetMinimapMapName(const std::string& mapName) { hud->SetMinimapMapName(mapName); }

void XGameMain::SetMinimapMarks(const std::vector<int32_t>& countryIds) { hud->SetMinimapMarks(countryIds); }

int32_t XGameMain::GetChooserCountry() const { return hud->ChooserCountry(); }

void XGameMain::RenewChooserAndPanels() {
    hud->RenewChooser();
    hud->RenewCombatPanels();
}

void XGameMain::ApplyQuickMenuLayout() {
    if (XFrontEndLink* front = GetFrontEndLink(); front && front->HasQuickMenu()) front->ApplyQuickMenuLayout();
}

void XGameMain::PlaceHelpMessage(int32_t maxWidth, int32_t x, int32_t bottomGap) {
    XHelpMessageCtrl* hints = clicksRoom.HintPanel();
    if (!hints) return;
    hints->SetMaxWidth(maxWidth);
    const int32_t height = hints->rect.bottom - hints->rect.top;
    hints->MoveTo(x, GetScreenSize().height - height - bottomGap);
}

void XGameMain::RefreshReplayBar() {
    // After a skip the bar of a replay stands in its full form at the stored speed; an observer's
    // game has none.
    if (!game || (game->GetModeFlags() & kModeObserving)) return;
    if (!hud->IsCombatSpeedShown()) hud->AttachCombatSpeed(this);
    hud->SetCombatSpeedPauseOnly(false);
    hud->ReapplyCombatSpeed();
}
