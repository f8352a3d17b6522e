#include "chat/notices/notice_rules.h"

#include <cstdlib>

namespace {

int32_t DecimalOf(const std::string& text) {
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// The other side of a record, when the receiver is one side and the sender the other.
bool IsOtherSide(const std::string& sender, const std::string& own, const std::string& side1,
                 const std::string& side2) {
    if (sender.empty() || sender == own) return false;
    return (sender == side1 && own == side2) || (sender == side2 && own == side1);
}

}  // namespace

bool NoticeIsForOwnStay(const std::string& gameIdText, const std::string& joinText, int32_t ownGameId,
                        int32_t ownJoinNumber) {
    const int32_t game = DecimalOf(gameIdText);
    if (game == -1) return true;
    return game == ownGameId && DecimalOf(joinText) == ownJoinNumber;
}

bool NoticeSenderAllowed(const XGameNotice& notice, const std::string& sender, int32_t noticeGameId,
                         const XNoticeSenderContext& c) {
    if (sender.empty() || sender == c.ownAlias) return false;
    const auto playerOf = [&](int32_t gameId) { return c.isPlayerOf && c.isPlayerOf(sender, gameId); };
    switch (notice.type) {
        case XNoticeType::kLiveCommands:
        case XNoticeType::kChessClock:
        case XNoticeType::kSyncCounters:
            // Bound to one game: only its players stream it or tell its clock.
            return noticeGameId > 0 && playerOf(noticeGameId);
        case XNoticeType::kCanReceiveTurn:
            return playerOf(noticeGameId > 0 ? noticeGameId : -1);
        case XNoticeType::kOpenGame:
            // A game just made from a challenge is not in the store yet: its maker is then the other
            // side of one of the own challenges.
            if (c.knowsGame && c.knowsGame(notice.value)) return playerOf(notice.value);
            return c.isChallengeOpponent && c.isChallengeOpponent(sender);
        case XNoticeType::kChatColour:
            return notice.alias == sender;
        case XNoticeType::kBadTurn:
            return c.ownGameId > 0 && playerOf(c.ownGameId);
        case XNoticeType::kNewGame:
        case XNoticeType::kOpponentJoined:
            return IsOtherSide(sender, c.ownAlias, notice.game.Alias1(), notice.game.Alias2());
        case XNoticeType::kNewChallenge:
            return IsOtherSide(sender, c.ownAlias, notice.challenge.Alias1(), notice.challenge.Alias2());
        case XNoticeType::kUnused:
            break;
    }
    return false;
}

XSyncStep DecideSync(int32_t a, int32_t b, int32_t h) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum < h) return XSyncStep::kObserverAhead;
    if (a > h) return XSyncStep::kAppendBoth;
    if ((sum == h && b < 1) || (sum > h && b == 1)) return XSyncStep::kAppendNewer;
    return XSyncStep::kParadox;
}

bool IsLateJoin(uint32_t elapsedMs, int32_t side1EndTurns) {
    const uint32_t seconds = elapsedMs / 1000;
    return seconds > 30 || (side1EndTurns < 3 && seconds > 15);
}

int32_t XJoinNumberCounter::Next() {
    if (!seeded_) {
        value_ = clock_ ? clock_() : 0;
        seeded_ = true;
    }
    ++value_;
    // 0 means "nobody else in the room"; a fresh number never is.
    if (static_cast<int32_t>(value_) == 0) ++value_;
    return static_cast<int32_t>(value_);
}
