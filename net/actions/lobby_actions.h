#pragma once
// Builders of the server actions that keep the lobby's picture of the online world current: the
// player list, the challenges, the messages, the avatar pictures, the own account record and the
// data for watching another game. Their handlers are members of XGameServer.
#include <memory>

#include "net/actions/action.h"
#include "net/records/game_record.h"

std::unique_ptr<XAction> CreateGetPlayersAction(XActionHandler start, XActionHandler finish);
std::unique_ptr<XAction> CreateSyncChallengesAction(XActionHandler start, XActionHandler finish);
std::unique_ptr<XAction> CreateGetMessagesAction(XActionHandler start, XActionHandler finish);
std::unique_ptr<XAction> CreateSyncAvatarsAction(XActionHandler start, XActionHandler finish);
std::unique_ptr<XAction> CreateGetProfileAction(XActionHandler start, XActionHandler finish);
std::unique_ptr<XAction> CreateObserveGameAction(const XNetGameRecord& record, XActionHandler start,
                                                 XActionHandler finish);
// Queues a player-list refresh (with the own profile when none is listed) unless one is pending,
// and starts the run when the queue was idle.
void QueuePlayerListRefresh();
