// Replies of the turn exchange (requests 92, 68, 73, 84, 67) through their readers; the first byte
// picks the reader.
#include <cstdlib>

#include "fuzz/net/net_reply_fuzz.h"
#include "net/protocol/reply_readers.h"

// Empty input ends early; otherwise the first byte modulo five chooses one reader, so 7 gives case
// 2. ReceiveFuzzReply ignores the result of Receive, so a reader may also meet a packet that was
// refused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t selector = 0;
    XPacket reply;
    if (!ReceiveFuzzReply(data, size, &selector, reply)) return 0;
    switch (selector % 5) {
        case 0: {
            XGamesReply r;
            // The ids are compared only after a successful read that carries a game; other
            // outcomes promise nothing about the record.
            if (ReadGamesReply(reply, r) == XGamesRead::kRead && GamesReplyHasGame(r) && r.record.id != r.gameId)
                std::abort();
            break;
        }
        case 1: {
            XSendTurnReply r;
            if (ReadSendTurnReply(reply, r) && r.message.size() > 255) std::abort();
            break;
        }
        case 2: {
            std::vector<XNetGameRecord> list;
            ReadSyncGamesReply(reply, list);
            break;
        }
        case 3: {
            std::vector<XNetGameRecord> list;
            ReadChessClockReply(reply, list);
            break;
        }
        default: {
            XAcceptedGameReply r;
            // Only the result 1 promises a matching record.
            if (ReadAcceptedGameReply(reply, r) == 1 && r.record.id != r.gameId) std::abort();
            break;
        }
    }
    return 0;
}
