/*
 * Decides on which list a network game stands and what the player may do with it, from the record
 * and the XGameFacts that the caller has gathered. IncludeGame and GameDetailMode build on
 * CanClaimTimeout and CanAcceptDraw, which rest on the side tests and the end-turn counts.
 * DrawOfferState yields the drawState these tests read, so it has to be worked out before them.
 * MakeDrawOffer, AnswerDrawOffer and FinishGameOnTime only fill or change records in memory;
 * sending and storing them is left to the caller.
 */
#include "lobby/games/game_list_rules.h"

#include <cstring>

#include "core/base/user_data/user_folders.h"
#include "model/game_data.h"
#include "model/player.h"
#include "net/rules/lobby_texts.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// A draw offer's kind: unit-set bit 2 alone.
constexpr uint32_t kDrawOfferKind = 2;

bool BothPlaying(const XNetGameRecord& game) {
    return game.state1 == kGameStatePlaying && game.state2 == kGameStatePlaying;
}

bool IsDrawRecordOf(const XChallengeRecord& record, int32_t gameId) {
    // A draw record carries the game's id in gamesOffered, where MakeDrawOffer puts it. Either
    // status bit is enough, so a record with status 8 is found as well as one with 4.
    return (record.status & (kChangePendingDraw | kChangeNothingPending)) != 0 && record.gamesOffered == gameId;
}

void CopyText(char (&to)[32], const char (&from)[32]) {
    std::memcpy(to, from, sizeof(to));
    // A source that fills all 32 bytes may lack a terminator; zeroing the last byte leaves at most
    // 31 characters.
    to[sizeof(to) - 1] = '\0';
}

}  // namespace

bool IsOwnSide1(const XNetGameRecord& game) {
    return IsOwnAlias(game.Alias1());
}

bool IsOwnSide2(const XNetGameRecord& game) {
    return IsOwnAlias(game.Alias2());
}

bool IsOwnSideToMove(const XNetGameRecord& game) {
    // A record in which the player has neither side is judged as side 2, here and in OwnEndTurns.
    return IsSideToMove(IsOwnSide1(game) ? 1 : 2, game.ended1, game.ended2);
}

bool IsOverForPlayer(const XNetGameRecord& game) {
    if (IsOwnSide1(game)) return game.state1 != kGameStatePlaying;
    if (IsOwnSide2(game)) return game.state2 != kGameStatePlaying;
    // A record between two other players is not over for the player, whatever its states are.
    return false;
}

int32_t OwnEndTurns(const XNetGameRecord& game) {
    return IsOwnSide1(game) ? game.ended1 : game.ended2;
}

bool IsTurnTimeUsedUp(const XNetGameRecord& game, int64_t secondsSinceOwnMove) {
    if (game.IsAgainstAI()) return false;
    // The limit itself counts as used up: with 3 days the answer turns true at 3 * 86400 = 259200
    // seconds. The cast keeps the product in 64 bits.
    return secondsSinceOwnMove >= static_cast<int64_t>(MoveLimitDays(game.turnLimit)) * kSecondsPerDay;
}

bool CanClaimTimeout(const XNetGameRecord* game, const XGameFacts& facts) {
    // With the opponent to move, the time since the player's own last move is time the opponent
    // has spent, so it can be held against the limit.
    if (!game || IsOwnSideToMove(*game)) return false;
    if (!IsTurnTimeUsedUp(*game, facts.secondsSinceOwnMove)) return false;
    return BothPlaying(*game);
}

bool CanAcceptDraw(const XNetGameRecord* game, const XGameFacts& facts) {
    if (!game || IsOwnSideToMove(*game)) return false;
    return facts.drawState == kDrawOffered && BothPlaying(*game);
}

bool CanUseDrawButton(const XNetGameRecord* game, const XGameFacts& facts) {
    if (!game || facts.backgroundSession || !facts.serverOnline) return false;
    // Comes before the draw state, because against the AI the button finishes the game and no
    // offer is involved.
    if (game->IsAgainstAI()) return true;
    return facts.drawState != kDrawOwnPending;
}

bool CanFinishGame(const XNetGameRecord* game, const XGameFacts& facts, XGamePageKind page) {
    if (!game || !facts.serverOnline || facts.backgroundSession) return false;
    if ((game->flags & kGameChessClock) != 0 || page == kGamePageFinished) return false;
    if (!BothPlaying(*game) || !IsTurnTimeUsedUp(*game, facts.secondsSinceOwnMove)) return false;
    // Presence 0 puts the opponent at this game's table, which rules out finishing the game on
    // time.
    return facts.presence != 0;
}

bool IncludeGame(XGamePageKind page, const XNetGameRecord& game, const XGameFacts& facts) {
    const bool own1 = IsOwnSide1(game);
    const bool own2 = IsOwnSide2(game);
    switch (page) {
        // The order of the tests decides. A game over for the player is out first; games against
        // the AI and opponents at the table are in next. A chess-clock game with the opponent to
        // move is then dropped before a claim, an offer or an unsent turn can bring it in.
        case kGamePageActive:
            if ((own1 && game.state1 != kGameStatePlaying) || (own2 && game.state2 != kGameStatePlaying))
                return false;
            if (game.IsAgainstAI()) return true;
            if (facts.presence == 0) return true;
            if ((game.flags & kGameChessClock) != 0 && !IsOwnSideToMove(game)) return false;
            if (CanClaimTimeout(&game, facts) || CanAcceptDraw(&game, facts)) return true;
            if (facts.pendingTurn) return true;
            return game.IsOwnTurn();
        case kGamePageWaiting:
            // The lists may overlap: a game whose timeout can be claimed is on the active page and
            // can meet these conditions too.
            return !game.IsAgainstAI() && !game.IsOwnTurn() && BothPlaying(game) && facts.presence != 0 &&
                   !facts.pendingTurn;
        case kGamePageFinished:
            if (own1) return game.state1 != kGameStatePlaying;
            if (own2) return game.state2 != kGameStatePlaying;
            return false;
    }
    return false;
}

int32_t GameDetailMode(XGamePageKind page, const XNetGameRecord& game, const XGameFacts& facts) {
    // The 1 equals kGamePageWaiting, so such a game gets the waiting page's wording.
    if (page == kGamePageActive && (CanAcceptDraw(&game, facts) || CanClaimTimeout(&game, facts))) return 1;
    return page;
}

int32_t DrawOfferState(const std::vector<XChallengeRecord>& challenges, int32_t gameId) {
    // The first matching record decides and later ones for the same game are not read. The
    // player's own agreement on an open record means a pending offer, an ended record means none,
    // and whatever remains counts as the opponent's offer.
    for (const XChallengeRecord& record : challenges) {
        if (!IsDrawRecordOf(record, gameId)) continue;
        const bool ownAgreed = (IsOwnAlias(record.Alias1()) && (record.agreement & kAgreedSide1) != 0) ||
                               (IsOwnAlias(record.Alias2()) && (record.agreement & kAgreedSide2) != 0);
        const bool ended = (record.agreement & (kAgreedNotOpen | kAgreedWithdrawn)) != 0;
        if (ownAgreed && !ended) return kDrawOwnPending;
        if (ended) return kDrawNone;
        return kDrawOffered;
    }
    return kDrawNone;
}

XChallengeRecord MakeDrawOffer(const XNetGameRecord& game) {
    XChallengeRecord offer;
    offer.clientVersion = ClientVersionCode();
    CopyText(offer.alias1, game.alias1);
    CopyText(offer.alias2, game.alias2);
    offer.gamesOffered = game.id;
    CopyText(offer.scenario, game.scenario);
    // Only the player's side agrees at first, so the same record reads as kDrawOwnPending for the
    // player and as kDrawOffered for the opponent.
    offer.agreement = IsOwnSide1(game) ? kAgreedSide1 : kAgreedSide2;
    offer.status = kChangePendingDraw;
    offer.kindFlags = kDrawOfferKind;
    return offer;
}

bool AnswerDrawOffer(std::vector<XChallengeRecord>& challenges, int32_t gameId, bool accept) {
    for (XChallengeRecord& record : challenges) {
        if (!IsDrawRecordOf(record, gameId)) continue;
        if (accept) {
            if (IsOwnAlias(record.Alias1())) record.agreement |= kAgreedSide1;
            if (IsOwnAlias(record.Alias2())) record.agreement |= kAgreedSide2;
        } else {
            // A refusal leaves the agreement bits of both sides alone; this bit is enough to make
            // DrawOfferState return kDrawNone.
            record.agreement |= kAgreedNotOpen;
        }
        // Swaps bit 8 for bit 4 and keeps the others: status 9 becomes 5.
        record.status = (record.status & ~kChangeNothingPending) | kChangePendingDraw;
        return true;
    }
    return false;
}

void FinishGameOnTime(XNetGameRecord& game) {
    // Counts of 5 and 5 make side 1 lose, 6 and 5 make side 2 lose. An AI name overrides the
    // counts, and if both names are AI ones the later test wins and side 2 loses.
    bool side1Loses = game.ended1 <= game.ended2;
    if (IsAIOpponentName(game.Alias1())) side1Loses = true;
    if (IsAIOpponentName(game.Alias2())) side1Loses = false;
    game.state1 = side1Loses ? kGameStateTimedOut : kGameStateWon;
    game.state2 = side1Loses ? kGameStateWon : kGameStateTimedOut;
}
