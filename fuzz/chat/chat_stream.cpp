// The chat's stream reassembly: any bytes from the chat server, arriving in pieces whose sizes the
// input's first byte chooses, cut into length-prefixed frames, each parsed into a packet and handed
// to the frame callback as a poll does. Checks that a receive never gets more room than asked, that
// bodies stay within the frame limit, that a bad length word ends the stream, and that a body whose
// fields run past its end never reaches a receiver.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "chat/protocol/chat_packet.h"
#include "chat/protocol/chat_proto.h"
#include "chat/protocol/frame_reader.h"

namespace {

// A receiver that refuses to see a cut frame.
class WholeFramesOnly : public XChatProto {
public:
    bool OnPacket(plat::SocketHandle, XChatPacket& packet) override {
        if (packet.Truncated()) std::abort();
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = static_cast<size_t>(data[0] % 13) + 1;
    size_t at = 1;
    static WholeFramesOnly receiver;
    gPolledChatProto = &receiver;
    XFrameReader reader;
    while (at < size) {
        const std::span<uint8_t> want = reader.Want();
        if (want.empty()) std::abort();
        const size_t n = std::min({want.size(), piece, size - at});
        std::memcpy(want.data(), data + at, n);
        at += n;
        switch (reader.Received(static_cast<int32_t>(n))) {
            case XFrameReader::Step::More:
                break;
            case XFrameReader::Step::BadLength:
                return 0;  // the connection ends here
            case XFrameReader::Step::Frame: {
                const std::span<const uint8_t> body = reader.Body();
                if (body.empty() || body.size() > static_cast<size_t>(kMaxChatFrameLength)) std::abort();
                XChatPacket packet;
                if (!packet.Parse(body)) std::abort();
                const int handled =
                    ChatFrameCallback(plat::kInvalidSocket, body.data(), static_cast<int32_t>(body.size()));
                if (handled != (packet.Truncated() ? 0 : 1)) std::abort();
                reader.Clear();
                break;
            }
        }
    }
    return 0;
}
