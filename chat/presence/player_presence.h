#pragma once
// Presence codes: where a player is as the chat's user list and the online store see it. Computed
// on demand, never stored; the lobby's lists, the store's play check and the chat's own user list
// read them.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "chat/protocol/chat_records.h"
#include "net/links/chat_link.h"

class XNetDataStore;

struct XPresenceView {
    const std::unordered_map<std::string, XChatUserRecord>* users = nullptr;
    std::string ownAlias;
    // Connected and switched on: only then are the built-in opponents there.
    bool chatReady = false;
    XNetDataStore* store = nullptr;  // null: no game and no challenge is known
};

// The alias is one of the two players of a game the store knows (case-sensitive).
bool IsPlayerOfGame(XNetDataStore* store, int32_t gameId, const std::string& alias);

// False when the alias is not in the user list. A user watches when its entry names a game with
// both players set and the user is neither of them.
bool FindUserPlace(const XPresenceView& view, const std::string& alias, XChatUserPlace* place);

// The presence code of the alias (kPresenceInThisGame .. kPresenceUnknown); game id 0 asks about
// any game.
int32_t GetPlayerPresence(const XPresenceView& view, const std::string& alias, int32_t gameId);

// A user other than the game's two players is in its room with a non-zero join number.
bool IsGameWatched(const XPresenceView& view, int32_t gameId);
