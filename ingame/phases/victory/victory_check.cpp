// Whether the game is decided: the scenario is asked, a network game's result is settled in its
// record, and the victory screen offers its choices; its answer restarts, leaves, goes on to the
// next scenario, loads a saved game or lets play go on.
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "ingame/front_end_link.h"
#include "ingame/network/net_play.h"
#include "ingame/phases/end_of_turn/end_of_turn.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/phases_room.h"
#include "ingame/phases/victory/victory_check.h"
#include "ingame/phases/victory/victory_check_rules.h"
#include "ingame/phases/victory/victory_screen.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/game_data.h"
#include "model/history/turn_handover.h"
#include "model/links/net_game_link.h"
#include "script/scenario/scenario_events.h"
#include "ui/win.h"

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

// Only whether the packet can be read matters here; the bytes go into a local stream and are
// thrown away. Without a link the answer is false.
bool ReceivedTurnReadable(const XGameData& game) {
    XNetGameLink* link = GetNetGameLink();
    XMemoryStream received(kDefaultMemoryBlockSize);
    return link && link->ReadGamePacketIn(game.GetGameId(), received);
}

}  // namespace

XGameData* XVictoryCheck::Game() const {
    return screen_.Game();
}

int32_t XVictoryCheck::AskTip(int32_t id, const std::wstring& text, const std::wstring& moreText) {
    return screen_.AskPhaseTip(id, text, moreText);
}

// Ends and sends the local turn if that is still due, then stores the result. It does neither the
// ending nor the sending during the movement display; ActOnVictoryChoice does that after the
// victory screen. The caller must have a running game, as it is dereferenced unchecked.
void XVictoryCheck::SettleNetworkGame(XNetPlay& net, int32_t side, int32_t opponentSide) {
    XVictoryScreen& screen = screen_;
    XGameData& game = *Game();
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
        // When the record says it isn't this side's move, nothing is sent or stored now. The flag
        // carries this to the victory screen, and the results are stored if the player exits from
        // there.
        if (!IsSideToMove(side, record.side1, record.side2)) {
            LogNotice("No turn from server");
            flow_.noTurnOnServer = 1;
            settle = false;
            if (net.IsPersonaGame())
                net.UpdateTurns(false, game.GetGameId(), side == 1 ? record.alias2 : record.alias1);
            else
                net.UpdateTurns(false, 0, std::string());
        } else if (!ended) {
            endOfTurn_.LogTurnHandover("CheckForVictory");
            SendTurn(game);
        }
    }
    if (!settle) return;
    int32_t opponentState = 0;
    if (net.HasChat() && screen.PlayersOnline() == 2) {
        // The opponent's state mirrors the local one: a local loss or surrender gives 2 (won), a
        // local win gives 5 if the opponent surrendered and 4 otherwise. It stays 0 unless both
        // players are online.
        const int32_t local = LocalResultState();
        opponentState = local != kStateWon                  ? kStateWon
                        : game.HasSurrendered(opponentSide) ? kStateSurrendered
                                                            : kStateLost;
    }
    StoreNetworkResults(opponentState);
}

// Carries out the button pressed on the victory screen. False, meaning play goes on, comes back
// only for the continue choice; CheckForVictory hands the answer to its own caller.
bool XVictoryCheck::ActOnVictoryChoice(int32_t flags, int32_t side, uint32_t dialogFlags, uint32_t result,
                                     bool victory, const std::string& loadPath) {
    XVictoryScreen& screen = screen_;
    XGameData& game = *Game();
    if ((flags & kModeNetwork) && game.GetPhase() == kPhaseShowMovement) {
        // The moves just displayed go to the previous-turn history before the end of turn is
        // added, so the main history's moves are copied without it.
        game.GetMainHistory().AppendTo(game.GetPreviousHistory(), false, false);
        screen.AddCommand(std::make_unique<XEndTurnCmd>(side));
        if (ReceivedTurnReadable(game)) {
            endOfTurn_.LogTurnHandover("CheckForVictory");
            SendTurn(game);
        }
    }
    if ((dialogFlags & kVictoryNoTurnOnServer) && result == kVictoryExit) {
        // SettleNetworkGame returned before storing anything in this case, so the results are
        // stored here. With both players online the opponent gets the reverse of the local result;
        // otherwise 0 leaves their entry alone.
        StoreNetworkResults(screen.PlayersOnline() == 2 ? (victory ? kStateLost : kStateWon) : 0);
        endOfTurn_.LogTurnHandover("CheckForVictory");
        SendTurn(game);
    }

    screen.EndWatchMode();
    // While the replay bit is set, CheckForVictory returns at once, so a game that goes on needs
    // it cleared.
    game.SetModeFlags(game.GetModeFlags() & ~kModeReplay);
    switch (result) {
        case kVictoryPlayAgain:
            // The restart drops the game that the reference above names, so nothing may use it
            // afterwards.
            RestartScenario();
            return true;
        case kVictoryExit:
        case kVictoryNextCareer:
        case kVictoryNoTurnOnServer:
            screen.Leave(false);
            return true;
        case kVictoryNext:
            StartNextScenario();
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

// Anything but a win counts as lost, or as surrendered when the local side gave up.
int32_t XVictoryCheck::LocalResultState() const {
    const XGameData* game = Game();
    if (flow_.victoryState == kResultWon) return kStateWon;
    return game && game->HasSurrendered(game->GetLocalSide()) ? kStateSurrendered : kStateLost;
}

// Both states are read first and written back together, so a 0 for the opponent keeps what the
// record had. Example: side 2 is local and won, side 1 surrendered, so side 2 gets 2 and side 1
// gets 5.
void XVictoryCheck::StoreNetworkResults(int32_t opponentState) {
    XGameData* game = Game();
    XNetPlay& net = GetNetPlay();
    XNetGameStates states;
    net.GetGameStates(game->GetGameId(), &states);
    const int32_t local = LocalResultState();
    const bool localIsSide1 = game->GetLocalSide() == 1;
    (localIsSide1 ? states.side1 : states.side2) = local;
    if (opponentState != 0) (localIsSide1 ? states.side2 : states.side1) = opponentState;
    net.SetGameStates(game->GetGameId(), states);
}

// True tells the caller to stop, because the game was left, replaced or closed during a modal
// wait; false means play goes on. With onlyCompute the result is worked out and kept in the flow
// record, but no box is shown and the answer is false.
bool XVictoryCheck::CheckForVictory(bool onlyCompute) {
    XGameData* game = Game();
    if (!game || screen_.IsLeaving() || screen_.InWatchMode()) return false;
    if ((game->GetModeFlags() & kModeReplay) || !GetPendingScriptHandlers().empty()) return false;
    XWinRef self(&screen_.Window());
    XNetPlay& net = GetNetPlay();
    const int32_t flags = game->GetModeFlags();
    const int32_t side = game->GetLocalSide();
    const int32_t opponentSide = game->GetOpponentSide();

    // With the low mode byte and the 0x80 type bit both clear, the result is worked out afresh at
    // each check. Other games keep a decided result and skip the questions below.
    if ((flags & 0xFF) == 0 && (game->GetGameType() & kGameTypeKeepsResult) == 0) flow_.victoryState = 0;
    if (flow_.victoryState == 0) {
        // A scenario that declared its outcome by Victory() or Defeat() is not asked again.
        flow_.victoryState =
            flow_.scriptedOutcome != 0 ? flow_.scriptedOutcome : screen_.AskScenarioForVictory();
        if (flow_.victoryState == 0 && net.IsPersonaGame() && !screen_.ComputerPlaysToEnd() &&
            screen_.CheckDecisiveBalance() == kResultWon)
            flow_.victoryState = kResultWon;
        // Only 1 and 2 count as decided; any other answer is taken as undecided.
        if (flow_.victoryState != kResultWon && flow_.victoryState != kResultLost)
            flow_.victoryState = 0;
    }
    if (flow_.victoryState == 0 || onlyCompute) return false;

    const bool boxesShown = screen_.OnWindowTree();
    if (game->IsLocalTurn() && flow_.victoryState == kResultLost && !game->HasSurrendered(side) &&
        game->GetPhase() != kPhaseShowMovement && boxesShown) {
        const int32_t answer = screen_.AskFlowBox(GetText("lose_warning"), kLoseBoxButtons);
        // The box runs modally and the game may be gone when it closes, so the pointer is fetched
        // again before use.
        if (!(game = Game())) return true;
        if (answer == kLoseBoxRewind) {
            // The rewound phase is played again: the loss is asked of the scenario anew.
            flow_.victoryState = 0;
            flow_.scriptedOutcome = 0;
            screen_.OnRewindButton();
            return false;
        }
    }

    // A clan war against a built-in AI persona waits for the persona's turn to be readable before
    // the result counts.
    if (net.IsPersonaGame() && !game->IsLocalTurn()) {
        XFrontEndLink* front = GetFrontEndLink();
        if (front && front->IsClanWarMode() && !ReceivedTurnReadable(*game)) {
            // Only the computed result is dropped. A verdict the scenario declared itself stays in
            // scriptedOutcome and is taken up again at the next check.
            flow_.victoryState = 0;
            return false;
        }
    }

    // Cleared for each check, so the victory screen sees only what this pass finds in the record.
    flow_.noTurnOnServer = 0;
    if (flags & kModeNetwork) SettleNetworkGame(net, side, opponentSide);

    const bool playsOn = XPhasesRoom::TurnEnd().continueAfterVictory != 0;
    if ((flags & (0x4 | 0x40)) && flow_.victoryState == kResultWon && !playsOn) {
        if (AskTip(kTipVictoryGoOn, std::wstring(), std::wstring()) == kAnswerFinishThem) {
            XPhasesRoom::SetContinueAfterVictory(true);
            // Both values have to go: with the scripted verdict left in place, the next check
            // would restore the win without asking the scenario.
            flow_.victoryState = 0;
            flow_.scriptedOutcome = 0;
            return false;
        }
        if (!(game = Game())) return true;
    }

    // The facts are taken before the victory screen opens; the win noted here is also what the
    // choice is acted on afterwards.
    XVictoryFacts facts;
    facts.modeFlags = flags;
    facts.phase = game->GetPhase();
    facts.victory = flow_.victoryState == kResultWon;
    facts.opponentIsComputer = game->GetOpponent().IsComputer();
    facts.opponentSurrendered = game->HasSurrendered(opponentSide);
    facts.noTurnOnServer = flow_.noTurnOnServer != 0;
    bool markCompleted = false;
    const uint32_t dialogFlags = VictoryDialogFlags(facts, &markCompleted);
    XFrontEndLink* front = GetFrontEndLink();
    if (markCompleted && front) front->MarkScenarioCompleted(game->GetScenarioFile());

    // The screen is built on the game as it ended; the game is then shown again from its start
    // behind it.
    const auto replay = [this, flags] {
        // This runs from within the victory dialog, so the game is looked up again instead of
        // using the pointer from outside.
        if (flags != kModeNetwork && Game()) screen_.ReplayWholeGame();
    };
    std::string loadPath;
    // Without a front end there is no dialog, and the game is handled as if the player had chosen
    // to exit.
    uint32_t result = kVictoryExit;
    if (front)
        result = front->RunVictoryDialog(dialogFlags, game->GetLocalPlayer().GetName(), facts.victory,
                                         &loadPath, replay);
    else
        replay();
    if (!Game()) return true;

    return ActOnVictoryChoice(flags, side, dialogFlags, result, facts.victory, loadPath);
}

// Looks up the scenario after the current one in its folder's catalogue and starts it with the
// same mode flags and faction. If there is none, a message is shown and the screen is left.
void XVictoryCheck::StartNextScenario() {
    XGameData* game = Game();
    if (!game) return;
    XWinRef self(&screen_.Window());
    const int32_t flags = game->GetModeFlags();
    const std::string folder = (flags & kModeTraining) ? "./scenarios/train/" : "./scenarios/";
    const std::string scenarioFile = game->GetScenarioFile();
    const int32_t side = game->GetLocalPlayer().GetFaction();
    std::vector<XScenarioMark> catalogue;
    XFrontEndLink* front = GetFrontEndLink();
    if (front) front->ListScenarioCatalogue(folder, &catalogue);
    const int32_t next = FindNextScenario(catalogue, scenarioFile);
    // Without a front end the catalogue stays empty, and that case ends here too, so front can be
    // used below.
    if (next < 0 || !front) {
        AskTip(kVictoryTipMessage, GetText("warning_023d"), std::wstring());
        screen_.Leave(false);
        return;
    }
    const std::string name = catalogue[static_cast<size_t>(next)].fileName;
    LogNotice("Next scenario: %s", name.c_str());
    // The old screen is left and released before the new scenario starts. From here on only local
    // copies and the front end are used, not the game pointer.
    screen_.Leave(true);
    screen_.LetGoAsCurrentScreen();
    front->StartScenario(name, flags, side);
}
