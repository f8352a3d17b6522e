#pragma once
// The rules that decide what a received game notice may do: whether it is meant for the
// receiver's current stay in a game room, whether its sender may send it at all, how a watcher
// catches up from sync counters, and when joining a game the opponent opened is late.
#include <cstdint>
#include <functional>
#include <string>

#include "chat/notices/game_notice.h"

// A game-bound notice reaches only the stay in the game room it was addressed to; "-1" as game id
// binds it to no game. Texts that are no numbers count as 0, as the decimal reading gives.
bool NoticeIsForOwnStay(const std::string& gameIdText, const std::string& joinText, int32_t ownGameId,
                        int32_t ownJoinNumber);

// What the receiver knows to judge a sender.
struct XNoticeSenderContext {
    std::string ownAlias;
    // The game the own user entry is in (0 when none).
    int32_t ownGameId = 0;
    // True when the alias is one of the two players of that game as the receiver knows it (the
    // online store or the chat's user records); game id -1 asks about any known game.
    std::function<bool(const std::string& alias, int32_t gameId)> isPlayerOf;
    // True when the store knows the game.
    std::function<bool(int32_t gameId)> knowsGame;
    // True when the alias is the other side of one of the own challenges.
    std::function<bool(const std::string& alias)> isChallengeOpponent;
};

// Whether this sender may send this notice: a player of the game it concerns (never oneself), the
// alias it names for a colour, the other side of the record it carries. The notice's game-id text
// is given read (-1 for none).
bool NoticeSenderAllowed(const XGameNotice& notice, const std::string& sender, int32_t noticeGameId,
                         const XNoticeSenderContext& context);

enum class XSyncStep {
    kObserverAhead,  // the watcher has more end turns than the player: keep H as the catch-up count
    kAppendBoth,     // older, then newer part
    kAppendNewer,
    kParadox,
};

// a, b: end turns in the player's previous-turn and main histories; h: the watcher's own count.
XSyncStep DecideSync(int32_t a, int32_t b, int32_t h);

// Joining now is late after more than 30 s, or more than 15 s when side 1 has fewer than 3 end turns.
bool IsLateJoin(uint32_t elapsedMs, int32_t side1EndTurns);

// Fresh join numbers: seeded with the millisecond clock at the first use, incremented before each.
class XJoinNumberCounter {
public:
    explicit XJoinNumberCounter(std::function<uint32_t()> clock) : clock_(std::move(clock)) {}
    int32_t Next();

private:
    std::function<uint32_t()> clock_;
    bool seeded_ = false;
    uint32_t value_ = 0;
};
