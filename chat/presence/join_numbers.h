#pragma once
// The join number announced when entering a game room: a player announces 0 when no other player
// of that game is in the room yet, else a fresh number; a watcher always a fresh number. Players
// and watchers draw from counters of their own.
#include <functional>
#include <string>
#include <unordered_map>

#include "chat/notices/notice_rules.h"
#include "chat/protocol/chat_records.h"

class XJoinNumbers {
public:
    explicit XJoinNumbers(const std::function<uint32_t()>& clock) : players_(clock), watchers_(clock) {}

    // isPlayerOf(alias, gameId): the alias is one of the game's two players.
    int32_t ForPlayer(const std::unordered_map<std::string, XChatUserRecord>& users, int32_t gameId,
                      const std::string& ownAlias,
                      const std::function<bool(const std::string&, int32_t)>& isPlayerOf);
    int32_t ForWatcher() { return watchers_.Next(); }

private:
    XJoinNumberCounter players_;
    XJoinNumberCounter watchers_;
};
