// Packets arrive from the game server and from stored records: Receive must refuse every bad
// count and length, and popping whatever was received must never overrun.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"

namespace {

// The same bytes as a socket gives them: the stream cannot tell how many remain.
class BlindStream : public XStream {
public:
    explicit BlindStream(XMemoryStream& bytes) : bytes_(bytes) {}
    int Write(const void*, int32_t) override { return 0; }
    int Read(void* buffer, int32_t length) override { return bytes_.Read(buffer, length); }
    int Seek(int32_t, int) override { return 0; }
    int Flush() override { return 0; }

private:
    XMemoryStream& bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    XMemoryStream stream(4096);
    stream.Write(data, static_cast<int32_t>(size));
    stream.Seek(0, 0);
    XPacket packet;
    packet.Receive(stream);
    (void)packet.GetErrorText();
    int32_t type = 0;
    while (packet.PeekType(&type)) {
        switch (type) {
            case kPacketInt: {
                int32_t value = 0;
                packet.PopInt(&value);
                break;
            }
            case kPacketText: {
                std::string text;
                packet.PopText(&text);
                break;
            }
            case kPacketCompressed: {
                // A bare compressed item popped into a small buffer with a larger claimed room.
                uint8_t small[64];
                int32_t room = 1 << 20;
                packet.Pop(kPacketCompressed, small, sizeof(small), &room);
                break;
            }
            default: {
                std::vector<uint8_t> block;
                packet.PopBuffer(&block);
                break;
            }
        }
    }
    // Read from a stream that cannot tell what it holds, the packet is received the same.
    {
        XPacket sized;
        stream.Seek(0, 0);
        const bool sizedOk = sized.Receive(stream);
        XPacket blind;
        stream.Seek(0, 0);
        BlindStream blindStream(stream);
        const bool blindOk = blind.Receive(blindStream);
        // A length beyond the bytes is refused before reading when the stream tells what remains,
        // and by the stream's end otherwise: the result is the same either way.
        if (sizedOk != blindOk || sized.GetStatus() != blind.GetStatus() ||
            sized.ItemCount() != blind.ItemCount()) {
            std::abort();
        }
    }
    // A packet received whole goes out again as the very bytes it came from.
    XPacket copy;
    stream.Seek(0, 0);
    if (copy.Receive(stream)) {
        const int32_t used = stream.Position();
        XMemoryStream again(4096);
        if (!copy.Send(again) || again.Size() != used) std::abort();
        std::vector<uint8_t> out(static_cast<size_t>(used));
        again.Seek(0, 0);
        if (used > 0 && !again.Read(out.data(), used)) std::abort();
        if (!std::equal(out.begin(), out.end(), data)) std::abort();
    }
    return 0;
}
