// The beginning of the combat phase, which the playback runs for the local side's phase request:
// the combat is skipped (deployment requested) when the opponent has nothing left to fight with.
#include <memory>

#include "ingame/game_main.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/screen_mode.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/game_data.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/victory_check.h"
#include "ui/controls/dialogs/std_dialog.h"

namespace {

constexpr int32_t kCombatBeginTip = 24;

}  // namespace

int XGameMain::BeginCombatPhase() {
    if (!game) return 0;
    XWinRef self(this);
    ClearCountryMarkers();
    const auto* scenario = dynamic_cast<const XScenario*>(game->GetScenarioRules());
    const bool opponentGone = scenario && scenario->IsSideWithoutUnits(game->GetLocalSide());
    Phases().ForgetUnitWarnings();
    const int32_t side = game->GetLocalSide();
    if (opponentGone && !screenMode.bothSidesMode) {
        AddCommand(std::make_unique<XEndPhaseCmd>(0, kPhaseDeployment, side));
        return 0;
    }
    ClearSelection();
    AddCommand(std::make_unique<XEndPhaseCmd>(game->GetPhase(), kPhaseCombat, side));
    SetPhase(kPhaseCombat, false);
    ApplyPendingCommand();
    if (!game) return 0;
    SetPhase(kPhaseCombat, false);
    hudRoom.Refresh();
    AnnouncePhase(kPhaseCombat);
    if (!screenMode.watchMode && parent) ShowTipDialog(kCombatBeginTip, nullptr, nullptr);
    return 0;
}
