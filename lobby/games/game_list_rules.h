#pragma once
// The rules of the player's game lists: on which list (active, waiting, finished) a network game
// stands, which of the lists' actions it allows, the state of a draw offer and the changes the
// actions make to the game and challenge records. Pure functions of a record and of what the chat,
// the data store and the clock say about it (XGameFacts), so that the pages and the tests ask the
// same questions.
#include <cstdint>
#include <vector>

#include "net/records/challenge_record.h"
#include "net/records/game_record.h"

enum XGamePageKind : int32_t {
    kGamePageActive = 0,
    kGamePageWaiting = 1,
    kGamePageFinished = 2,
};

// Draw-offer states of a game.
inline constexpr int32_t kDrawNone = 0;       // no offer, or refused / withdrawn
inline constexpr int32_t kDrawOffered = 1;    // the opponent offers; the player has not agreed
inline constexpr int32_t kDrawOwnPending = 2; // the player's own offer waits
inline constexpr int32_t kDrawAgainstAI = 3;  // the draw button finishes a game against AI

// Change codes of a challenge record as a draw offer uses them.
inline constexpr int32_t kChangePendingDraw = 4;
inline constexpr int32_t kChangeNothingPending = 8;

// What the lists know about one game apart from its record.
struct XGameFacts {
    int32_t presence = 5;              // the opponent's chat presence for this game (0 at its table)
    int32_t drawState = kDrawNone;     // DrawOfferState of the game
    bool pendingTurn = false;          // an unsent turn waits
    int64_t secondsSinceOwnMove = 0;   // since the player's own last move
    bool serverOnline = false;         // the data store's chat-enabled flag
    bool backgroundSession = false;    // a background server session exists
};

// Whether the player is side 1 / side 2 of the record (neither for a stranger's record).
bool IsOwnSide1(const XNetGameRecord& game);
bool IsOwnSide2(const XNetGameRecord& game);
// The player's side is to move by the end-turn counts alone.
bool IsOwnSideToMove(const XNetGameRecord& game);
// The game is over for the player: the player's side has a state other than playing.
bool IsOverForPlayer(const XNetGameRecord& game);
// The player's own end-turn count.
int32_t OwnEndTurns(const XNetGameRecord& game);
// The opponent's turn time is used up: no built-in AI opponent and the seconds since the player's
// own move reach the game's turn limit in days.
bool IsTurnTimeUsedUp(const XNetGameRecord& game, int64_t secondsSinceOwnMove);

bool CanClaimTimeout(const XNetGameRecord* game, const XGameFacts& facts);
bool CanAcceptDraw(const XNetGameRecord* game, const XGameFacts& facts);
bool CanUseDrawButton(const XNetGameRecord* game, const XGameFacts& facts);
bool CanFinishGame(const XNetGameRecord* game, const XGameFacts& facts, XGamePageKind page);

// Whether the game belongs to the page's list.
bool IncludeGame(XGamePageKind page, const XNetGameRecord& game, const XGameFacts& facts);
// The wording of the detail pane: 1 on the active page for a game with a claim or an offer to
// answer, else the page kind.
int32_t GameDetailMode(XGamePageKind page, const XNetGameRecord& game, const XGameFacts& facts);

// The draw-offer state of a game in a challenge list (kDrawNone ... kDrawOwnPending).
int32_t DrawOfferState(const std::vector<XChallengeRecord>& challenges, int32_t gameId);
// A new draw offer of the player for the game.
XChallengeRecord MakeDrawOffer(const XNetGameRecord& game);
// The player's answer to the game's draw offer; false (the list unchanged) without one.
bool AnswerDrawOffer(std::vector<XChallengeRecord>& challenges, int32_t gameId, bool accept);
// Finishes a game whose side to move ran out of time (or a game against a built-in AI opponent,
// which the AI always loses): the losing side's state becomes 6, the other's 2.
void FinishGameOnTime(XNetGameRecord& game);
