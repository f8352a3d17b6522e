/*
 * Picks a player's join number by scanning the user list for another player in the same room; the
 * counter advances only when one is found.
 */
#include "chat/presence/join_numbers.h"

int32_t XJoinNumbers::ForPlayer(const std::unordered_map<std::string, XChatUserRecord>& users, int32_t gameId,
                                const std::string& ownAlias,
                                const std::function<bool(const std::string&, int32_t)>& isPlayerOf) {
    for (const auto& [alias, user] : users) {
        if (user.gameId == gameId && alias != ownAlias && isPlayerOf(alias, gameId)) return players_.Next();
    }
    return 0;
}
