// The game's statistics as the scenario's script asks for them: a new dialog each time, destroyed
// when it closes.
#include "ingame/hud/stats/tolv_stats_dialog.h"
#include "ingame/phases/victory/victory_check.h"

void XVictoryCheck::ShowStatisticsDialog() {
    auto* dialog = new XTolvStatsDialog(1, Game());
    dialog->DoModal(true);
}
