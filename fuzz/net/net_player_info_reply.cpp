// The player information reply (93) from the game server: any bytes read as that reply, with a
// cached picture or without (the first byte). A picture is handed on only when the server's
// differs from the cached one, never beyond the avatar limit.
#include <cstdlib>

#include "fuzz/net/net_reply_fuzz.h"
#include "net/protocol/player_info_reply.h"
#include "net/protocol/reply_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t selector = 0;
    XPacket reply;
    if (!ReceiveFuzzReply(data, size, &selector, reply)) return 0;
    XPlayerInfoReply read;
    const bool cached = (selector & 1) != 0;
    if (ReadPlayerInfoReply(reply, cached, 258, 0xABCD, &read) != XPlayerInfoUnpack::kOk) return 0;
    if (read.pictureRead && !read.pictureDiffers) std::abort();
    if (read.picture.size() > static_cast<size_t>(kMaxAvatarBytes)) std::abort();
    return 0;
}
