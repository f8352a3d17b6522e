/*
 * Takes one received game notice from raw payload to a call on the sink. It must first belong to
 * the player's own stay in the game, then parse, then come from a sender allowed to send it; the
 * first failed check decides the outcome and the sink is not called. Sync notices take a further
 * step that compares turn counters to choose which histories to append.
 */
#include "chat/notices/notice_receiver.h"

#include <cstdlib>

#include "chat/protocol/chat_texts.h"
#include "core/base/user_data/log.h"

namespace {

void ApplySync(const XGameNotice& n, XNoticeSink& sink) {
    const int32_t h = sink.OwnPreviousTurnEndTurns();
    LogNotice("Got SyncH: %d/%d/%d", h, n.a, n.b);
    const XSyncStep step = DecideSync(n.a, n.b, h);
    // Nothing is appended in this case; the sink is given its own end-turn count to catch up from.
    if (step == XSyncStep::kObserverAhead) {
        LogNotice("Observer has more than player!!!");
        sink.SetObserverCatchUp(h);
        return;
    }
    LogNotice("OldH/NewH: %d/%d", static_cast<int32_t>(n.older.size()), static_cast<int32_t>(n.newer.size()));
    switch (step) {
        case XSyncStep::kAppendBoth:
            // Older goes in before newer, because the stream must receive the turns in the order
            // they were played.
            sink.AppendToSyncStream(n.older);
            sink.AppendToSyncStream(n.newer);
            break;
        case XSyncStep::kAppendNewer:
            sink.AppendToSyncStream(n.newer);
            break;
        default:
            LogError("SyncH paradox!!!");
            break;
    }
}

}  // namespace

XNoticeOutcome ReceiveGameNotice(const std::string& sender, const std::string& gameIdText,
                                 const std::string& joinText, std::span<const uint8_t> payload,
                                 const XNoticeReceiverState& state, const XNoticeSenderContext& senders,
                                 XNoticeSink& sink) {
    // Comes first, so a notice for another stay is neither parsed nor logged as refused.
    if (!NoticeIsForOwnStay(gameIdText, joinText, state.ownGameId, state.ownJoinNumber)) {
        return XNoticeOutcome::kOtherStay;
    }
    XGameNotice n;
    if (!ReadGameNotice(payload, n)) return XNoticeOutcome::kUnreadable;
    const int32_t gameId = static_cast<int32_t>(std::strtol(gameIdText.c_str(), nullptr, 10));
    // The check looks at the parsed notice, so it has to follow reading, and it must stay ahead of
    // the switch, where the sink is first used.
    if (!NoticeSenderAllowed(n, sender, gameId, senders)) {
        LogWarning("Game notice of kind %u from %s for game %d refused: the sender has no part in it",
                   static_cast<unsigned>(n.type), LogSafe(sender).c_str(), gameId);
        return XNoticeOutcome::kSenderRefused;
    }
    switch (n.type) {
        case XNoticeType::kLiveCommands:
            sink.AppendToSyncStream(n.newer);
            break;
        case XNoticeType::kChessClock:
            sink.SetChessClock(n.value);
            break;
        case XNoticeType::kCanReceiveTurn:
            LogNotice("!-!-!-!-! Can receive turn !-!-!-!-!-!");
            sink.OnCanReceiveTurn();
            break;
        case XNoticeType::kOpenGame:
            sink.OpenGame(n.value);
            break;
        case XNoticeType::kChatColour:
            // Forces the top byte to FF whatever was sent: 0x00123456 is stored as 0xFF123456.
            sink.StoreColour(n.alias, n.colour | 0xFF000000u);
            break;
        case XNoticeType::kSyncCounters:
            ApplySync(n, sink);
            break;
        case XNoticeType::kBadTurn:
            sink.OnBadTurn(sender);
            break;
        case XNoticeType::kNewGame:
            sink.OnNewGame(sender, n.game);
            break;
        case XNoticeType::kNewChallenge:
            sink.OnNewChallenge(sender, n.challenge);
            break;
        case XNoticeType::kOpponentJoined:
            sink.OnOpponentJoined(sender, n);
            break;
        // ReadGameNotice already refuses this type; the case keeps the switch complete.
        case XNoticeType::kUnused:
            return XNoticeOutcome::kUnreadable;
    }
    return XNoticeOutcome::kHandled;
}
