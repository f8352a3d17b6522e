// The in-game screen's statistics: a new dialog each time, destroyed when it closes.
#include "ingame/game_main.h"
#include "ingame/hud/stats/tolv_stats_dialog.h"
#include "model/game_data.h"

void XGameMain::ShowStatisticsDialog() {
    auto* dialog = new XTolvStatsDialog(1, GetGame());
    dialog->DoModal(true);
}
