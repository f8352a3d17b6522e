#include "script/mission/turn_flow_functions.h"

#include <memory>

#include "core/base/log.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/undo_cmd.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "script/mission/mission_screen.h"

namespace {

std::vector<std::string> gPendingObjectives;

constexpr int32_t kOutcomeVictory = 1;
constexpr int32_t kOutcomeDefeat = 2;

}  // namespace

void EndTurn() {
    XGameData* game = GetRunningGame();
    if (!game) return;
    XHistory& main = game->GetMainHistory();
    main.AppendTo(game->GetPreviousHistory(), false, false);
    main.Append(std::make_unique<XEndPhaseCmd>(0, kPhaseEndTurn, game->GetLocalSide()));
}

void Undo() {
    XGameData* game = GetRunningGame();
    if (!game) return;
    XHistory& main = game->GetMainHistory();
    main.RedoToEnd(true);
    main.Append(std::make_unique<XCmdUndo>(0, -1));
}

void Victory() {
    if (XMissionScreen* screen = GetMissionScreen()) screen->SetScriptedOutcome(kOutcomeVictory);
}

void Defeat() {
    if (XMissionScreen* screen = GetMissionScreen()) screen->SetScriptedOutcome(kOutcomeDefeat);
}

void _FinishMOB() {
    XMissionScreen* screen = GetMissionScreen();
    if (!screen) return;
    screen->ReadHudFlags();
    if (screen->EndScriptedScenePlayback()) LogDebug("lua_FinishMob\n");
}

void AddObjective(const char* text) {
    if (!text) return;
    gPendingObjectives.emplace_back(text);
}

std::vector<std::string> TakePendingObjectives() {
    std::vector<std::string> taken;
    taken.swap(gPendingObjectives);
    return taken;
}

const std::vector<std::string>& GetPendingObjectives() {
    return gPendingObjectives;
}
