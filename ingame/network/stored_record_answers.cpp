// What the screen reads of a network game's stored record for its playback, the quick menu and
// the victory screen: the chess clock value, whether the local side's clock still has time and
// whose turn it is.
#include "ingame/network/net_play.h"
#include "ingame/network/network_room.h"
#include "ingame/network/network_screen.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/games/chess_clock.h"

void XNetworkRoom::SetChessClockFromRecord() {
    XGameData* game = screen_.GetGame();
    if (!game) return;
    XNetGameTurns record;
    if (!GetNetPlay().GetGameTurns(game->GetGameId(), &record)) return;
    game->chessClockLimit = static_cast<float>(record.chessClock);
}

bool XNetworkRoom::RecordLocalSideToMove() {
    XGameData* game = screen_.GetGame();
    if (!game) return true;
    XNetGameTurns record;
    if (!GetNetPlay().GetGameTurns(game->GetGameId(), &record)) return true;
    return IsSideToMove(game->GetLocalSide(), record.side1, record.side2);
}

bool XNetworkRoom::RecordClockTimeLeft() {
    XGameData* game = screen_.GetGame();
    if (!game) return true;
    XNetPlay& net = GetNetPlay();
    XNetGameTurns record;
    if (!net.GetGameTurns(game->GetGameId(), &record) || (record.flags & kGameTypeChessClock) == 0) return true;
    const bool side1 = game->GetLocalSide() == 1;
    const bool running = IsSideToMove(game->GetLocalSide(), record.side1, record.side2);
    int64_t remaining = 0, allowanceLeft = 0;
    return ChessClockTimeLeft(side1 ? game->chessClock.count1 : game->chessClock.count2,
                              side1 ? game->chessClock.time1 : game->chessClock.time2, record.turnLimit, remaining,
                              allowanceLeft, running, net.ServerNow());
}
