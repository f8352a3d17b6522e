// The beginning of the combat phase, which the playback runs for the local side's phase request:
// the combat is skipped (deployment requested) when the opponent has nothing left to fight with.
#include <memory>

#include "ingame/phases/phase_flow_screen.h"
#include "ingame/phases/phases_room.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/game_data.h"
#include "script/scenario/victory_check.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/win.h"

namespace {

constexpr int32_t kCombatBeginTip = 24;

}  // namespace

int XPhasesRoom::BeginCombatPhase() {
    if (!Game()) return 0;
    XWinRef self(&screen_.Window());
    screen_.ClearCountryMarkers();
    const auto* scenario = dynamic_cast<const XScenario*>(Game()->GetScenarioRules());
    const bool opponentGone = scenario && scenario->IsSideWithoutUnits(Game()->GetLocalSide());
    ForgetUnitWarnings();
    const int32_t side = Game()->GetLocalSide();
    if (opponentGone && !screen_.BothSides()) {
        screen_.AddCommand(std::make_unique<XEndPhaseCmd>(0, kPhaseDeployment, side));
        return 0;
    }
    screen_.ClearSelection();
    screen_.AddCommand(std::make_unique<XEndPhaseCmd>(Game()->GetPhase(), kPhaseCombat, side));
    SetPhase(kPhaseCombat, false);
    screen_.ApplyPendingCommand();
    if (!Game()) return 0;
    SetPhase(kPhaseCombat, false);
    screen_.RefreshHud();
    AnnouncePhase(kPhaseCombat);
    // The combat tip's answer is not used: it is shown, not asked as the flow's tips are.
    if (screen_.ShowsDialogs()) ShowTipDialog(kCombatBeginTip, nullptr, nullptr);
    return 0;
}
