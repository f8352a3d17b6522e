// Replies of the lobby's data (the login, requests 75, 46, 62, 90) through their readers; the first
// byte picks the reader.
#include <cstdlib>

#include "fuzz/net/net_reply_fuzz.h"
#include "net/protocol/reply_readers.h"

// Nothing is asserted about the values read: a run fails only when a reader itself crashes or
// trips a sanitizer. Each case reads into fresh locals, so this function carries no result over to
// the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t selector = 0;
    XPacket reply;
    if (!ReceiveFuzzReply(data, size, &selector, reply)) return 0;
    // A first byte of 13 gives 13 % 5 = 3, the messages.
    switch (selector % 5) {
        case 0: {
            XNetAccountRecord account;
            ReadLoginReply(reply, account);
            break;
        }
        case 1: {
            std::vector<XNetPlayerRecord> players;
            ReadPlayerListReply(reply, players);
            break;
        }
        case 2: {
            std::vector<XChallengeRecord> challenges;
            ReadChallengesReply(reply, challenges);
            break;
        }
        case 3: {
            std::vector<XNetMessageRecord> messages;
            ReadMessagesReply(reply, messages);
            break;
        }
        default: {
            XNetAccountRecord account;
            // Starts at zero so that it is defined even if the reader stops before setting it.
            int32_t newer = 0;
            ReadProfileReply(reply, account, &newer);
            break;
        }
    }
    return 0;
}
