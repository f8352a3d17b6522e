/*
 * Collects a fresh snapshot of a game's surroundings for the list rules. Nothing is cached:
 * GameFactsOf has GetDrawOfferState rebuild the whole challenge list on each call.
 */
#include "lobby/games/game_facts.h"

#include <vector>

#include "net/connection/transparent_connection.h"
#include "net/links/chat_link.h"
#include "net/store/net_data_store.h"
#include "net/store/server_time.h"

int32_t GetDrawOfferState(int32_t gameId) {
    std::vector<XChallengeRecord> challenges;
    GetNetDataStore()->BuildChallengeList(challenges, kChallengesAll, nullptr);
    return DrawOfferState(challenges, gameId);
}

XGameFacts GameFactsOf(const XNetGameRecord& game) {
    XNetDataStore* store = GetNetDataStore();
    XGameFacts facts;
    facts.presence = GetChatLink().GetPlayerPresence(game.GetOpponentAlias(), game.id);
    facts.drawState = GetDrawOfferState(game.id);
    facts.pendingTurn = store->HasPendingTurn(game.id);
    // The clock runs from the own side's last move: lastMove1 when the player is side 1, otherwise
    // lastMove2.
    facts.secondsSinceOwnMove = SecondsSince(IsOwnSide1(game) ? game.lastMove1 : game.lastMove2);
    facts.serverOnline = store->IsChatEnabled();
    facts.backgroundSession = gTransparentConnection != nullptr;
    return facts;
}
