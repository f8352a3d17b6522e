// A chat frame's body from the chat server: parsed into a packet. Checks that no field is longer
// than the body, that a body read whole writes back no longer than it came, and that a fresh parse
// of that writing gives the same packet. (A body may end before its payload word, which the writing
// adds: 4 bytes more.)
#include <cstdint>
#include <cstdlib>
#include <span>

#include "chat/protocol/chat_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XChatPacket packet;
    const bool parsed = packet.Parse(std::span<const uint8_t>(data, size));
    if (parsed != (size > 0)) std::abort();
    if (!parsed) return 0;
    size_t total = packet.Command().size();
    for (int i = 1; i <= 4; ++i) total += packet.Arg(i).size();
    if (total + static_cast<size_t>(packet.Payload().Size()) > size) std::abort();
    if (packet.Payload().Position() != 0) std::abort();
    if (packet.Truncated() && packet.Payload().Size() != 0) std::abort();
    const std::vector<uint8_t> body = packet.Body();
    if (!packet.Truncated() && body.size() > size + 4) std::abort();
    XChatPacket again;
    if (!again.Parse(body) || again.Command() != packet.Command()) std::abort();
    for (int i = 1; i <= 4; ++i) {
        if (again.Arg(i) != packet.Arg(i)) std::abort();
    }
    if (again.Payload().Size() != packet.Payload().Size()) std::abort();
    return 0;
}
