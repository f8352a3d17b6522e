// The network questions every game asks, answered through the network side (nobody is present
// in a local game), the opponent arriving at the table, the end of the persona worker, the
// problem report and the connection panel.
#include <string>

#include "core/base/user_data/user_folders.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/network/net_play.h"
#include "ingame/network/persona_worker.h"
#include "ingame/network/problem_report.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/pipeline/playback_state.h"
#include "ingame/screen_mode.h"
#include "model/game_data.h"

namespace {

std::string NarrowPlayerName(const XPlayer& player) {
    std::string name;
    for (wchar_t c : player.GetName()) name.push_back(static_cast<char>(c & 0xFF));
    return name;
}

bool IsNetworkOrObserverGame(const XGameData& game) {
    return (game.GetModeFlags() & (kModeNetwork | kModeObserving)) != 0 && game.GetGameId() > 0;
}

}  // namespace

int32_t XGameMain::GetPlayersOnlineState() {
    if (!game || !IsNetworkOrObserverGame(*game)) return 0;
    XNetPlay& net = GetNetPlay();
    const int32_t id = game->GetGameId();
    const bool first = net.IsPlayerInGame(NarrowPlayerName(game->GetLocalPlayer()), id);
    const bool second = net.IsPlayerInGame(NarrowPlayerName(game->GetOpponent()), id);
    if (first && second) return 2;
    if (first || second) return net.IsPersonaGame() ? 2 : 1;
    return 0;
}

bool XGameMain::IsWatchedByObserver() {
    if (!game || !IsNetworkOrObserverGame(*game)) return false;
    return GetNetPlay().IsUserInGame(game->GetGameId());
}

bool XGameMain::HasOpponentLeft() {
    if (!game || game->GetModeFlags() != kModeNetwork || screenMode.exiting || phaseFlow.victoryState != 0)
        return false;
    // A turn that could not be stored is still the player's, whatever its recorded end says.
    if (game->IsLocalTurn() || TurnAwaitsSending() || GetPlayersOnlineState() == 2) return false;
    XNetPlay& net = GetNetPlay();
    if (net.HasGameServer() && !net.IsServerSessionOn()) return true;
    if (net.OpponentLeftFlag()) return true;
    if (!net.HasChat()) return false;
    return !net.IsUserListed(NarrowPlayerName(game->GetOpponent()));
}

void XGameMain::StopWaitingForOpponent() {
    // The player waited in the disclose phase for the opponent: the phase can end now.
    if (game && game->GetPhase() == kPhaseDisclose && phaseFlow.waitingForOpponent && DisclosedMoneySpent())
        EndDisclosePhase();
    phaseFlow.waitingForOpponent = 0;
}

void XGameMain::StopAIThread() {
    playbackGlobals.observerCatchUp = 0;
    XNetPlay& net = GetNetPlay();
    net.SetPersonaGame(false);
    // Asked to stop and joined: a killed worker could leave the game's locks held.
    StopPersonaWorker();
    net.ClearPersonaStream();
    RemoveFromParent();
}

int XGameMain::ReportProblem(int32_t reason) {
    return ReportBrokenGame(game ? game->GetGameId() : 0, reason);
}

int XGameMain::ReportBrokenGame(int32_t gameId, int32_t reason) {
    XFrontEndLink* front = GetFrontEndLink();
    return ::ReportProblem(gameId, gOwnAlias, front ? front->OwnAccountAddress() : std::string(), reason);
}

void XGameMain::ShowConnectionPanel() {
    if (XFrontEndLink* front = GetFrontEndLink()) front->ShowConnectionPanel();
}
