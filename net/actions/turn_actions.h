#pragma once
// Builders of the server actions that move turns and games between the players: opening the
// background session, sending a finished turn, fetching the opponent's turns and new games,
// opening an accepted challenge, and the game-list checks (synchronisation, broken games, time-out
// games, chess clocks). Their handlers are members of XGameServer.
#include <cstdint>
#include <memory>

#include "net/actions/action.h"
#include "net/records/challenge_record.h"

// user: the built-in opponent's account, else the profile's; restart stops a running session.
std::unique_ptr<XAction> CreateOpenSessionAction(XActionHandler start, XActionHandler finish,
                                                 const char* user, bool restart);
std::unique_ptr<XAction> CreateSendTurnAction(int32_t gameId, bool aiTurn, XActionHandler start,
                                              XActionHandler finish);
std::unique_ptr<XAction> CreateGetGamesAction(XActionHandler start, XActionHandler finish);
// The follow-up of a games reply, added directly after the current action: [1] when the game was
// taken (ack > 0), else a request without items.
bool CreateNextGamesAction(int32_t ack, int32_t gameId, XAction* current);
std::unique_ptr<XAction> CreateSyncGamesAction();
std::unique_ptr<XAction> CreateBrokenGamesAction(XActionHandler start, XActionHandler finish);
std::unique_ptr<XAction> CreateTimeoutGamesAction(XActionHandler start, XActionHandler finish);
std::unique_ptr<XAction> CreateChessClockGamesAction(XActionHandler start, XActionHandler finish);
std::unique_ptr<XAction> CreateAcceptedGameAction(const XChallengeRecord& record, XActionHandler start,
                                                  XActionHandler finish);
std::unique_ptr<XAction> CreateOpenGameAckAction(XActionHandler start, XActionHandler finish);

// A kill while an accepted own turn is being settled, for tests: the steps (archive in
// history.bin, store the record, delete packet.out) stop for good after this many; -1 (the
// default) lets every step run.
void SetAcceptedTurnKillPoint(int32_t stepsDone);
