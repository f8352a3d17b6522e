// Replies that carry avatar pictures (requests 110 and 71) through their readers; the first byte
// picks the reader. A picture is never taken beyond its cap or its item.
#include <cstdlib>

#include "fuzz/net/net_reply_fuzz.h"
#include "net/protocol/reply_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t selector = 0;
    XPacket reply;
    if (!ReceiveFuzzReply(data, size, &selector, reply)) return 0;
    std::vector<XAvatarEntry> entries;
    if (selector % 2 == 0) {
        ReadSyncAvatarsReply(reply, "Anna", entries);
    } else {
        XObserveReply observed;
        if (ReadObserveReply(reply, "Anna", observed) == 1) entries = observed.sides;
    }
    for (const XAvatarEntry& e : entries) {
        if (e.picture.size() > static_cast<size_t>(kMaxAvatarBytes)) std::abort();
    }
    return 0;
}
