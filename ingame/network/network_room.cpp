// The network room's life, who is at the table, the problem report and the connection panel.
#include "ingame/network/network_room.h"

#include <string>

#include "core/base/user_data/user_folders.h"
#include "ingame/front_end_link.h"
#include "ingame/network/net_play.h"
#include "ingame/network/network_screen.h"
#include "ingame/network/persona_worker.h"
#include "ingame/network/problem_report.h"
#include "model/game_data.h"

namespace {

// Keeps the low byte of each character, so U+00E9 becomes the single byte E9 and not its UTF-8
// form.
std::string NarrowPlayerName(const XPlayer& player) {
    std::string name;
    for (wchar_t c : player.GetName()) name.push_back(static_cast<char>(c & 0xFF));
    return name;
}

// Either mode bit is enough, but the game also needs a positive id, as the chat is asked by that
// id.
bool IsNetworkOrObserverGame(const XGameData& game) {
    return (game.GetModeFlags() & (kModeNetwork | kModeObserving)) != 0 && game.GetGameId() > 0;
}

}  // namespace

bool XNetworkRoom::clockOutWarned_ = false;

XNetworkRoom::XNetworkRoom(XNetworkScreen& screen) : screen_(screen) {}

// Defined here because the header only declares XPersonaWorker, and its unique_ptr needs the full
// type to delete it.
XNetworkRoom::~XNetworkRoom() = default;

// Leaves the persona's stage and the program-wide clock-out flag as they are.
void XNetworkRoom::Reset() {
    timeOutHandled_ = false;
    stopRequest_ = 0;
    playRequest_ = 0;
}

int32_t XNetworkRoom::PlayersOnlineState() {
    const XGameData* game = screen_.GetGame();
    if (!game || !IsNetworkOrObserverGame(*game)) return 0;
    XNetPlay& net = GetNetPlay();
    const int32_t id = game->GetGameId();
    const bool first = net.IsPlayerInGame(NarrowPlayerName(game->GetLocalPlayer()), id);
    const bool second = net.IsPlayerInGame(NarrowPlayerName(game->GetOpponent()), id);
    if (first && second) return 2;
    // In a persona game one player found in the room counts as both.
    if (first || second) return net.IsPersonaGame() ? 2 : 1;
    return 0;
}

bool XNetworkRoom::IsWatchedByObserver() {
    const XGameData* game = screen_.GetGame();
    if (!game || !IsNetworkOrObserverGame(*game)) return false;
    return GetNetPlay().IsUserInGame(game->GetGameId());
}

bool XNetworkRoom::HasOpponentLeft() {
    const XGameData* game = screen_.GetGame();
    // The mode must be exactly kModeNetwork: with a further bit set, such as observing, nobody is
    // reported as gone.
    if (!game || game->GetModeFlags() != kModeNetwork || screen_.IsExiting() || screen_.IsGameOver())
        return false;
    // A turn that could not be stored is still the player's, whatever its recorded end says.
    if (game->IsLocalTurn() || screen_.HoldsUnsentTurn() || PlayersOnlineState() == 2) return false;
    XNetPlay& net = GetNetPlay();
    // The order matters: a game server without a running session already counts as the opponent
    // gone, before the chat is asked.
    if (net.HasGameServer() && !net.IsServerSessionOn()) return true;
    if (net.OpponentLeftFlag()) return true;
    // Without a chat there is no user list to miss the name from, so the opponent counts as still
    // there.
    if (!net.HasChat()) return false;
    return !net.IsUserListed(NarrowPlayerName(game->GetOpponent()));
}

int XNetworkRoom::ReportProblem(int32_t reason) {
    const XGameData* game = screen_.GetGame();
    return ReportBrokenGame(game ? game->GetGameId() : 0, reason);
}

int XNetworkRoom::ReportBrokenGame(int32_t gameId, int32_t reason) {
    XFrontEndLink* front = GetFrontEndLink();
    // The leading :: picks the free function; the member of the same name would hide it. Without a
    // front end the address is empty.
    return ::ReportProblem(gameId, gOwnAlias, front ? front->OwnAccountAddress() : std::string(), reason);
}

void XNetworkRoom::ShowConnectionPanel() {
    if (XFrontEndLink* front = GetFrontEndLink()) front->ShowConnectionPanel();
}
