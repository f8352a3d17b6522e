#pragma once
// What the lobby's pages, the online store and the game screen's network side ask of the chat,
// which lives in the library at the top: who is where (presence codes, game rooms), entering and
// leaving a game's room, watching a game, and the game notices the two players of a network game
// and their watchers send each other. The chat registers its side when it is installed; until then
// (and in a program without chat) the answers are those of a chat that sees nobody and sends
// nothing (XNoChatLink). UI thread only.
#include <cstdint>
#include <span>
#include <string>

#include "net/records/challenge_record.h"
#include "net/records/game_record.h"
#include "net/store/net_store_hooks.h"

// Presence codes of a player as the chat sees it, besides kPresenceInThisGame (0) and
// kPresenceUnknown (5) of the store's hooks.
inline constexpr int32_t kPresenceWantsToPlay = 1;  // online with challenges
inline constexpr int32_t kPresenceOnline = 2;       // online in no game room
inline constexpr int32_t kPresenceWatching = 3;     // watching a game
inline constexpr int32_t kPresenceOtherGame = 4;    // in another game's room

// Where a chat user is.
struct XChatUserPlace {
    int32_t gameId = 0;      // 0: in no game room
    int32_t joinNumber = 0;  // the number announced on entering
    bool watching = false;   // in the room without being one of the game's players
    bool instantChallenge = false;
};

class XChatLink {
public:
    virtual ~XChatLink() = default;

    // --- The chat itself ---
    virtual bool HasChat() = 0;
    // 0 not connected, 1 connecting, 2 connected.
    virtual int32_t GetConnectState() = 0;
    // The log-in state (0 none, 1 waiting, 2 ready); the game screen sets 0 when its game ends.
    virtual void SetLoginState(int32_t) = 0;

    // --- Presence ---
    // The presence code of the alias; game id 0 asks about any game.
    virtual int32_t GetPlayerPresence(const std::string& alias, int32_t gameId) = 0;
    // False when the alias is not in the chat's user list.
    virtual bool GetUserPlace(const std::string& alias, XChatUserPlace* place) = 0;
    // True when a user other than the game's two players watches the game (with a join number).
    virtual bool IsGameWatched(int32_t gameId) = 0;

    // --- Game rooms ---
    // The game screen opened the network game: the own entry enters its room.
    virtual void JoinGame(const std::string& gameIdText, const XNetGameRecord& record) = 0;
    virtual void LeaveGame(const std::string& gameIdText) = 0;
    // The game screen of a watched game is left.
    virtual void StopObserving(const std::string& gameIdText) = 0;
    // The observe request's answer was stored ("tmp.tmp"): the chat starts watching the game.
    virtual void StartObserving(int32_t result, int32_t gameId) = 0;
    // The flag the game screen reads: the open game's opponent left the chat or joined another game.
    virtual bool OpponentChanged() = 0;
    virtual void ClearOpponentChanged() = 0;

    // --- Notices (true when nothing had to be sent, else the send's result) ---
    // Live command frames to everybody in the game's room, or to the one recipient when not empty;
    // false when nobody is there.
    virtual bool SendHistoryChunk(const std::string& gameIdText, std::span<const uint8_t> commands,
                                  const std::string& recipient) = 0;
    virtual bool SendGameValue(const std::string& recipient, const std::string& gameIdText, int32_t seconds) = 0;
    virtual bool SendCanReceiveTurn(const std::string& recipient, const std::string& gameIdText) = 0;
    virtual bool SendOpenGame(const std::string& recipient, const std::string& gameIdText) = 0;
    // a, b: end turns in the previous-turn and main histories; older, newer: their serial forms.
    virtual bool SendSyncCounters(const std::string& recipient, const std::string& gameIdText, int32_t a,
                                  int32_t b, std::span<const uint8_t> older, std::span<const uint8_t> newer) = 0;
    virtual bool SendBadTurn(const std::string& recipient) = 0;
    virtual bool SendNewGame(const std::string& recipient, const XNetGameRecord& game) = 0;
    virtual bool SendNewChallenge(const std::string& recipient, const XChallengeRecord& challenge) = 0;
    // Reads the game's country list from its folder; sends nothing (and reports success) without one.
    virtual bool SendOpponentJoined(const std::string& recipient, const XNetGameRecord& game) = 0;

    // --- The in-game strip ---
    // Shows the chat at the bottom of the game screen (small layout) when the player has not hidden it.
    virtual void ShowIngameChat() = 0;
};

// A program without chat, and the time before the chat is installed: a chat that sees nobody and
// sends nothing, so there is nobody to fail to reach.
class XNoChatLink : public XChatLink {
public:
    bool HasChat() override { return false; }
    int32_t GetConnectState() override { return 0; }
    void SetLoginState(int32_t) override {}
    int32_t GetPlayerPresence(const std::string&, int32_t) override { return kPresenceUnknown; }
    bool GetUserPlace(const std::string&, XChatUserPlace*) override { return false; }
    bool IsGameWatched(int32_t) override { return false; }
    void JoinGame(const std::string&, const XNetGameRecord&) override {}
    void LeaveGame(const std::string&) override {}
    void StopObserving(const std::string&) override {}
    void StartObserving(int32_t, int32_t) override {}
    bool OpponentChanged() override { return false; }
    void ClearOpponentChanged() override {}
    // Nobody is in any game's room.
    bool SendHistoryChunk(const std::string&, std::span<const uint8_t>, const std::string&) override { return false; }
    bool SendGameValue(const std::string&, const std::string&, int32_t) override { return true; }
    bool SendCanReceiveTurn(const std::string&, const std::string&) override { return true; }
    bool SendOpenGame(const std::string&, const std::string&) override { return true; }
    bool SendSyncCounters(const std::string&, const std::string&, int32_t, int32_t, std::span<const uint8_t>,
                          std::span<const uint8_t>) override {
        return true;
    }
    bool SendBadTurn(const std::string&) override { return true; }
    bool SendNewGame(const std::string&, const XNetGameRecord&) override { return true; }
    bool SendNewChallenge(const std::string&, const XChallengeRecord&) override { return true; }
    bool SendOpponentJoined(const std::string&, const XNetGameRecord&) override { return true; }
    void ShowIngameChat() override {}
};

// The registered chat, or the one that sees nobody; never null. Null puts that one back.
XChatLink& GetChatLink();
void SetChatLink(XChatLink* link);
