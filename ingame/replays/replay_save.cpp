// Saving the running game's replay under a name the player confirms in the file browser.
#include <string>

#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "ingame/front_end_link.h"
#include "ingame/network/net_play.h"
#include "ingame/replays/replay_names.h"
#include "ingame/saves/saved_game_folders.h"
#include "ingame/saves/saves_room.h"
#include "ingame/saves/saves_stage.h"
#include "model/game_data.h"
#include "model/history/replay.h"
#include "script/scenario/victory_check.h"
#include "ui/win.h"

namespace {

// Gathers the facts in steps, so that the stored record and the scenario are asked only when the
// name depends on them.
XReplayNameFacts GatherReplayNameFacts(XGameData& game) {
    XReplayNameFacts f;
    f.gameId = game.GetGameId();
    f.scenarioType = game.GetScenarioType();
    f.modeFlags = game.GetModeFlags();
    f.title = game.GetScenarioTitle();
    f.side1Name = game.GetPlayerBySide(1).GetName();
    f.side2Name = game.GetPlayerBySide(2).GetName();
    f.localSide = game.GetLocalSide();
    f.endTurnsSide1 = game.CountEndTurns(1, false, true);
    f.endTurnsSide2 = game.CountEndTurns(2, false, true);
    // An empty proposal at this point already settles that the game gets no name, because that
    // test needs just the scenario type and mode flags filled in above.
    if (ProposeReplayName(f).empty()) return f;
    f.hasRecord = GetNetPlay().GetGameStates(f.gameId, &f.results);
    // The scenario is asked when the record is absent or undecided. With other rules the cast
    // gives null and scenarioVictory stays 0, which leaves "W" and "L" out of the name.
    if (ReplayOutcome(f) == 0)
        if (auto* scenario = dynamic_cast<XScenario*>(game.GetScenarioRules())) f.scenarioVictory = scenario->CheckForVictory();
    return f;
}

}  // namespace

void XSavesRoom::SaveReplayDialog() {
    XWinRef self(&screen_.stage.Window());
    XGameData* running = screen_.stage.Game();
    XFrontEndLink* front = GetFrontEndLink();
    if (!running || !front) return;
    // An empty proposal does not stop the save; the browser then opens without a suggested name.
    const std::string proposed = ProposeReplayName(GatherReplayNameFacts(*running));
    std::string path;
    if (front->RunFileDialog(kFileModeSaveReplay, FillUserPath(gUserPaths.replaysDir), ".rep", proposed, &path) ==
        1)
        return;
    // The game is fetched again because the screen may have lost it while the browser was open,
    // and the earlier pointer would then be stale.
    running = screen_.stage.Game();
    if (!running || path.empty()) return;
    if (!SaveReplay(*running, path)) {
        LogError("Replay was not saved.");
        return;
    }
    LogNotice("Replay saved in %s", path.c_str());
}
