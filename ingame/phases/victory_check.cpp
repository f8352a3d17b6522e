// Whether the game is decided: the scenario is asked, a network game's result is settled in its
// record, and the victory screen offers its choices; its answer restarts, leaves, goes on to the
// next scenario, loads a saved game or lets play go on.
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/network/net_play.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/victory_check_rules.h"
#include "ingame/screen_mode.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/game_data.h"
#include "model/history/turn_handover.h"
#include "model/links/net_game_link.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/victory_check.h"

namespace {

constexpr int32_t kResultWon = 1;
constexpr int32_t kResultLost = 2;
// Player states of a network game record.
constexpr int32_t kStateWon = 2;
constexpr int32_t kStateLost = 4;
constexpr int32_t kStateSurrendered = 5;
constexpr uint32_t kLoseBoxButtons = 24;
constexpr int32_t kLoseBoxRewind = 0;
constexpr int32_t kTipVictoryGoOn = 47;
constexpr int32_t kAnswerFinishThem = 12;
constexpr int32_t kVictoryTipMessage = 1;
// Game-type bit whose games keep their result between checks even without a low mode byte.
constexpr int32_t kGameTypeKeepsResult = 0x80;

bool ReceivedTurnReadable(const XGameData& game) {
    XNetGameLink* link = GetNetGameLink();
    XMemoryStream received(kDefaultMemoryBlockSize);
    return link && link->ReadGamePacketIn(game.GetGameId(), received);
}

// A network game's result settled in its record. Asked outside the movement display, the local
// side's turn is ended and sent first; when the server has not counted the opponent's turn yet,
// nothing is settled and the turns are asked for again.
void SettleNetworkGame(XGameMain& screen, XNetPlay& net, int32_t side, int32_t opponentSide) {
    XGameData& game = *screen.GetGame();
    bool settle = true;
    if (game.GetPhase() != kPhaseShowMovement) {
        // Asked by the end of turn, the turn is already ended (and, once sent, moved on to the
        // previous-turn history): ending it again would give the opponent a second end of turn.
        const XHistory& main = game.GetMainHistory();
        const bool ended = game.GetPhase() == kPhaseEndTurn &&
                           (main.EndsWithEndTurn(side) ||
                            (main.Count() == 0 && game.GetPreviousHistory().EndsWithEndTurn(side)));
        if (!ended) screen.AddCommand(std::make_unique<XEndTurnCmd>(side));
        XNetGameTurns record;
        net.GetGameTurns(game.GetGameId(), &record);
        if (!IsSideToMove(side, record.side1, record.side2)) {
            LogNotice("No turn from server");
            screen.phaseFlow.noTurnOnServer = 1;
            settle = false;
            if (net.IsPersonaGame())
                net.UpdateTurns(false, game.GetGameId(), side == 1 ? record.alias2 : record.alias1);
            else
                net.UpdateTurns(false, 0, std::string());
        } else if (!ended) {
            screen.LogTurnHandover("CheckForVictory");
            SendTurn(game);
        }
    }
    if (!settle) return;
    int32_t opponentState = 0;
    if (net.HasChat() && screen.GetPlayersOnlineState() == 2) {
        const int32_t local = screen.LocalResultState();
        opponentState = local != kStateWon                  ? kStateWon
                        : game.HasSurrendered(opponentSide) ? kStateSurrendered
                                                            : kStateLost;
    }
    screen.StoreNetworkResults(opponentState);
}

// What follows the victory screen: a network game's last turn and result go to the server, watch
// mode and the replay end, and the player's choice is carried out. True when the screen was left
// or restarted.
bool ActOnVictoryChoice(XGameMain& screen, int32_t flags, int32_t side, uint32_t dialogFlags, uint32_t result,
                        bool victory, const std::string& loadPath) {
    XGameData& game = *screen.GetGame();
    if ((flags & kModeNetwork) && game.GetPhase() == kPhaseShowMovement) {
        game.GetMainHistory().AppendTo(game.GetPreviousHistory(), false, false);
        screen.AddCommand(std::make_unique<XEndTurnCmd>(side));
        if (ReceivedTurnReadable(game)) {
            screen.LogTurnHandover("CheckForVictory");
            SendTurn(game);
        }
    }
    if ((dialogFlags & kVictoryNoTurnOnServer) && result == kVictoryExit) {
        screen.StoreNetworkResults(screen.GetPlayersOnlineState() == 2 ? (victory ? kStateLost : kStateWon)
                                                                       : 0);
        screen.LogTurnHandover("CheckForVictory");
        SendTurn(game);
    }

    screen.SetWatchMode(false);
    game.SetModeFlags(game.GetModeFlags() & ~kModeReplay);
    switch (result) {
        case kVictoryPlayAgain:
            screen.RestartScenario();
            return true;
        case kVictoryExit:
        case kVictoryNextCareer:
        case kVictoryNoTurnOnServer:
            screen.Exit(false, 0, true, 1);
            return true;
        case kVictoryNext:
            screen.StartNextScenario();
            return true;
        case kVictoryContinue:
            return false;
        case kVictoryLoad:
            screen.LoadSavedGame(loadPath);
            return true;
        default:
            return true;
    }
}

}  // namespace

int32_t XGameMain::AskScenarioForVictory() {
    if (!game) return 0;
    XScenario scenario(game.get());
    return scenario.CheckForVictory();
}

int32_t XGameMain::CheckDecisiveBalance() {
    return 0;
}

int32_t XGameMain::LocalResultState() const {
    if (phaseFlow.victoryState == kResultWon) return kStateWon;
    return game && game->HasSurrendered(game->GetLocalSide()) ? kStateSurrendered : kStateLost;
}

void XGameMain::StoreNetworkResults(int32_t opponentState) {
    XNetPlay& net = GetNetPlay();
    XNetGameStates states;
    net.GetGameStates(game->GetGameId(), &states);
    const int32_t local = LocalResultState();
    const bool localIsSide1 = game->GetLocalSide() == 1;
    (localIsSide1 ? states.side1 : states.side2) = local;
    if (opponentState != 0) (localIsSide1 ? states.side2 : states.side1) = opponentState;
    net.SetGameStates(game->GetGameId(), states);
}

bool XGameMain::CheckForVictory(bool onlyCompute) {
    if (!game || screenMode.exiting || screenMode.watchMode) return false;
    if ((game->GetModeFlags() & kModeReplay) || !GetPendingScriptHandlers().empty()) return false;
    XWinRef self(this);
    XNetPlay& net = GetNetPlay();
    const int32_t flags = game->GetModeFlags();
    const int32_t side = game->GetLocalSide();
    const int32_t opponentSide = game->GetOpponentSide();

    if ((flags & 0xFF) == 0 && (game->GetGameType() & kGameTypeKeepsResult) == 0) phaseFlow.victoryState = 0;
    if (phaseFlow.victoryState == 0) {
        // A scenario that declared its outcome by Victory() or Defeat() is not asked again.
        phaseFlow.victoryState =
            phaseFlow.scriptedOutcome != 0 ? phaseFlow.scriptedOutcome : AskScenarioForVictory();
        if (phaseFlow.victoryState == 0 && net.IsPersonaGame() && !computerPlayerRoom.PlaysToEnd() &&
            CheckDecisiveBalance() == kResultWon)
            phaseFlow.victoryState = kResultWon;
        if (phaseFlow.victoryState != kResultWon && phaseFlow.victoryState != kResultLost)
            phaseFlow.victoryState = 0;
    }
    if (phaseFlow.victoryState == 0 || onlyCompute) return false;

    const bool boxesShown = parent != nullptr;
    if (game->IsLocalTurn() && phaseFlow.victoryState == kResultLost && !game->HasSurrendered(side) &&
        game->GetPhase() != kPhaseShowMovement && boxesShown) {
        const int32_t answer = AskFlowBox(GetText("lose_warning"), kLoseBoxButtons);
        if (!game) return true;
        if (answer == kLoseBoxRewind) {
            // The rewound phase is played again: the loss is asked of the scenario anew.
            phaseFlow.victoryState = 0;
            phaseFlow.scriptedOutcome = 0;
            OnRewindButton();
            return false;
        }
    }

    // A clan war against a built-in AI persona waits for the persona's turn to be readable before
    // the result counts.
    if (net.IsPersonaGame() && !game->IsLocalTurn()) {
        XFrontEndLink* front = GetFrontEndLink();
        if (front && front->IsClanWarMode() && !ReceivedTurnReadable(*game)) {
            phaseFlow.victoryState = 0;
            return false;
        }
    }

    phaseFlow.noTurnOnServer = 0;
    if (flags & kModeNetwork) SettleNetworkGame(*this, net, side, opponentSide);

    if ((flags & (0x4 | 0x40)) && phaseFlow.victoryState == kResultWon && !turnEnd.continueAfterVictory) {
        if (AskPhaseTip(kTipVictoryGoOn) == kAnswerFinishThem) {
            turnEnd.continueAfterVictory = 1;
            phaseFlow.victoryState = 0;
            phaseFlow.scriptedOutcome = 0;
            return false;
        }
        if (!game) return true;
    }

    XVictoryFacts facts;
    facts.modeFlags = flags;
    facts.phase = game->GetPhase();
    facts.victory = phaseFlow.victoryState == kResultWon;
    facts.opponentIsComputer = game->GetOpponent().IsComputer();
    facts.opponentSurrendered = game->HasSurrendered(opponentSide);
    facts.noTurnOnServer = phaseFlow.noTurnOnServer != 0;
    bool markCompleted = false;
    const uint32_t dialogFlags = VictoryDialogFlags(facts, &markCompleted);
    XFrontEndLink* front = GetFrontEndLink();
    if (markCompleted && front) front->MarkScenarioCompleted(game->GetScenarioFile());

    // The screen is built on the game as it ended; the game is then shown again from its start
    // behind it.
    const auto replay = [this, flags] {
        if (flags != kModeNetwork && game) ReplayWholeGame();
    };
    std::string loadPath;
    uint32_t result = kVictoryExit;
    if (front)
        result = front->RunVictoryDialog(dialogFlags, game->GetLocalPlayer().GetName(), facts.victory,
                                         &loadPath, replay);
    else
        replay();
    if (!game) return true;

    return ActOnVictoryChoice(*this, flags, side, dialogFlags, result, facts.victory, loadPath);
}

void XGameMain::StartNextScenario() {
    if (!game) return;
    XWinRef self(this);
    const int32_t flags = game->GetModeFlags();
    const std::string folder = (flags & kModeTraining) ? "./scenarios/train/" : "./scenarios/";
    const std::string scenarioFile = game->GetScenarioFile();
    const int32_t side = game->GetLocalPlayer().GetFaction();
    std::vector<XScenarioMark> catalogue;
    XFrontEndLink* front = GetFrontEndLink();
    if (front) front->ListScenarioCatalogue(folder, &catalogue);
    const int32_t next = FindNextScenario(catalogue, scenarioFile);
    if (next < 0 || !front) {
        AskPhaseTip(kVictoryTipMessage, GetText("warning_023d"), std::wstring());
        Exit(false, 0, true, 1);
        return;
    }
    const std::string name = catalogue[static_cast<size_t>(next)].fileName;
    LogNotice("Next scenario: %s", name.c_str());
    Exit(true, 0, true, 1);
    if (gGameMain == this) gGameMain = nullptr;
    front->StartScenario(name, flags, side);
}
