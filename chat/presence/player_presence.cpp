/*
 * Derives a player's presence from the chat's user list and the store's game records.
 * GetPlayerPresence sends built-in opponents to AIPresence, which judges them by the game's turn
 * state, and places everybody else through FindUserPlace before weighing challenges and rooms.
 * Nothing is cached, so each answer reflects the view as it is passed in.
 */
#include "chat/presence/player_presence.h"

#include <cstring>

#include "model/game_data.h"
#include "model/player.h"
#include "net/store/net_data_store.h"

namespace {

// The bounded compare alone would accept a longer alias that begins with a completely filled
// field; the size test rules that out. It also keeps the compare from reading past the field.
bool SameAlias(const char* field, const std::string& alias) {
    return std::strncmp(field, alias.c_str(), sizeof(XNetGameRecord::alias1)) == 0 &&
           alias.size() < sizeof(XNetGameRecord::alias1);
}

bool IsWatching(const XChatUserRecord& user) {
    if (user.gameId == 0 || user.game.alias1[0] == 0 || user.game.alias2[0] == 0) return false;
    return !SameAlias(user.game.alias1, user.alias) && !SameAlias(user.game.alias2, user.alias);
}

int32_t AIPresence(const XPresenceView& view, int32_t gameId) {
    if (!view.chatReady) return kPresenceUnknown;
    XNetGameRecord game;
    if (!view.store || !view.store->GetGameRecord(gameId, &game)) return kPresenceWantsToPlay;
    const int32_t side = IsAIOpponentName(game.alias1) ? 1 : 2;
    // The opponent counts as present only while its move is due, no turn of its own is pending and
    // both sides are still playing.
    const bool ready = IsSideToMove(side, game.ended1, game.ended2) && !view.store->HasPendingAITurn(gameId) &&
                       game.state1 == kGameStatePlaying && game.state2 == kGameStatePlaying;
    return ready ? kPresenceInThisGame : kPresenceWantsToPlay;
}

}  // namespace

bool IsPlayerOfGame(XNetDataStore* store, int32_t gameId, const std::string& alias) {
    XNetGameRecord game;
    if (!store || alias.empty() || !store->GetGameRecord(gameId, &game)) return false;
    return SameAlias(game.alias1, alias) || SameAlias(game.alias2, alias);
}

bool FindUserPlace(const XPresenceView& view, const std::string& alias, XChatUserPlace* place) {
    if (!view.users) return false;
    const auto it = view.users->find(alias);
    if (it == view.users->end()) return false;
    const XChatUserRecord& user = it->second;
    place->gameId = user.gameId;
    place->joinNumber = user.joinNumber;
    place->watching = IsWatching(user);
    place->instantChallenge = user.gameId == 0 && user.hasInstantChallenge != 0;
    return true;
}

int32_t GetPlayerPresence(const XPresenceView& view, const std::string& alias, int32_t gameId) {
    if (alias.empty()) return kPresenceUnknown;
    if (IsAIOpponentName(alias)) return AIPresence(view, gameId);
    XChatUserPlace place;
    if (!FindUserPlace(view, alias, &place)) return kPresenceUnknown;
    const bool challenges = view.store && view.store->HasChallengesFor(alias);
    // Watching is tested before the room ids, so a watcher of the asked game is not reported as
    // being in it. An open challenge outranks watching.
    if (place.watching) return challenges ? kPresenceWantsToPlay : kPresenceWatching;
    if (gameId != 0 && gameId == place.gameId) return kPresenceInThisGame;
    if (place.gameId == 0) return challenges ? kPresenceWantsToPlay : kPresenceOnline;
    if (gameId != 0) return kPresenceOtherGame;
    XNetGameRecord game;
    const bool known = view.store && view.store->GetGameRecord(place.gameId, &game);
    // Reached only with game id 0 and a user in some room. With a user in game 7, the answer is
    // kPresenceInThisGame if the store knows game 7 and the user is not oneself, else
    // kPresenceOtherGame.
    return !known || alias == view.ownAlias ? kPresenceOtherGame : kPresenceInThisGame;
}

bool IsGameWatched(const XPresenceView& view, int32_t gameId) {
    if (!view.users || gameId == 0) return false;
    XNetGameRecord game;
    const bool known = view.store && view.store->GetGameRecord(gameId, &game);
    for (const auto& [alias, user] : *view.users) {
        if (user.gameId != gameId || user.joinNumber == 0) continue;
        // The store's record decides who the players are; the game in the user's own entry stands
        // in when the store has none.
        const XNetGameRecord& players = known ? game : user.game;
        if (!SameAlias(players.alias1, alias) && !SameAlias(players.alias2, alias)) return true;
    }
    return false;
}
