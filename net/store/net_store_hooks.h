#pragma once
// What the online data store asks of the libraries above it and of the network session: the
// chat's view of a player, whether the action queue is synchronising games, whether a background
// server session exists, and whether a scenario can be played. The higher libraries register
// their answers; until they do, the store asks XNoNetStoreHooks.
#include <cstdint>
#include <string>

// Presence codes of the chat.
inline constexpr int32_t kPresenceInThisGame = 0;
inline constexpr int32_t kPresenceUnknown = 5;
// The scenario status that means "available for play".
inline constexpr int32_t kScenarioStatusPlayable = 32;

class XNetStoreHooks {
public:
    virtual ~XNetStoreHooks() = default;
    // Whether a chat window exists at all.
    virtual bool HasChat() = 0;
    // The chat's presence code of the alias (5 when the chat does not see the player).
    virtual int32_t GetPlayerPresence(const std::string& alias, int32_t gameId) = 0;
    // The action queue runs a game-synchronisation action.
    virtual bool IsGameSyncRunning() = 0;
    // A background connection to the game server exists.
    virtual bool HasBackgroundConnection() = 0;
    // The scenario's status (32: available for play).
    virtual int32_t GetScenarioStatus(const std::string& scenario) = 0;
};

// A store with nothing above it (tools, tests, a program before the network services are
// installed): no chat, no queue, no session, and no scenario it could vouch for.
class XNoNetStoreHooks final : public XNetStoreHooks {
public:
    bool HasChat() override { return false; }
    int32_t GetPlayerPresence(const std::string&, int32_t) override { return kPresenceUnknown; }
    bool IsGameSyncRunning() override { return false; }
    bool HasBackgroundConnection() override { return false; }
    int32_t GetScenarioStatus(const std::string&) override { return 1; }
};

// Null goes back to XNoNetStoreHooks.
void SetNetStoreHooks(XNetStoreHooks* hooks);
XNetStoreHooks& GetNetStoreHooks();
