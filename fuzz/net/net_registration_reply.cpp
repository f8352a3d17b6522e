// The registration's reply from the game server: a result and, after a refusal, the 520-byte
// message block. Any bytes read as that reply: a refusal is handed on only with its whole block,
// and both of the message's texts end inside their fields.
#include <cstdlib>
#include <cstring>

#include "fuzz/net/net_reply_fuzz.h"
#include "net/protocol/registration_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t selector = 0;
    XPacket reply;
    if (!ReceiveFuzzReply(data, size, &selector, reply)) return 0;
    XRegistrationReply read;
    if (!ReadRegistrationReply(reply, &read)) return 0;
    if (strnlen(read.message.text, sizeof read.message.text) >= sizeof read.message.text) std::abort();
    if (strnlen(read.message.link, sizeof read.message.link) >= sizeof read.message.link) std::abort();
    if (read.result == 0 && (read.message.text[0] != 0 || read.message.link[0] != 0)) std::abort();
    return 0;
}
