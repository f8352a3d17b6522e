/*
 * Turns one requested fault into what a client sees on its connection. A reply arrives as ready
 * bytes, and WriteWithFault sends them whole, cut, slowly or altered, or puts a made-up reply in
 * their place. Made-up error replies are real packets, turned into bytes by PacketWireBytes. The
 * result tells the caller whether the connection may go on: false after a failed send or a fault
 * that ends it.
 */
#include "tools/test_servers/server_faults.h"

#include <chrono>
#include <thread>

#include "core/base/streams/packet.h"

namespace {

// Overwrites four bytes in place, lowest byte first: 0x7fffffff becomes ff ff ff 7f. The caller
// must make sure that at + 4 is within the vector.
void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> PacketWireBytes(XPacket& packet) {
    // Send needs a stream to write to, so this local one just appends each piece it is given;
    // reading and seeking are stubs.
    struct Collect : XStream {
        std::vector<uint8_t> bytes;
        int Write(const void* data, int32_t length) override {
            const auto* p = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), p, p + length);
            return 1;
        }
        int Read(void*, int32_t) override { return 0; }
        int Seek(int32_t, int) override { return 0; }
        int Flush() override { return 1; }
    } collect;
    packet.Send(collect);
    return collect.bytes;
}

namespace {

// Waits in short steps so that a stopping server is not held up.
void WaitMs(int32_t ms, const std::atomic<bool>& stopping) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

bool WriteWithFault(XSocket& socket, std::vector<uint8_t> bytes, const XServerFault* fault,
                    const std::atomic<bool>& stopping) {
    if (fault == nullptr) return socket.SendAll(bytes.data(), static_cast<int32_t>(bytes.size()));
    switch (fault->kind) {
        case XFaultKind::CloseAfterBytes: {
            // With value 10 a 25-byte reply is cut to 10 bytes; a value beyond the reply sends it
            // whole, and a negative one sends nothing. The connection closes in each case.
            const size_t n = std::min(bytes.size(), static_cast<size_t>(std::max(0, fault->value)));
            socket.SendAll(bytes.data(), static_cast<int32_t>(n));
            return false;
        }
        case XFaultKind::OneByteWrites:
            for (const uint8_t b : bytes) {
                if (!socket.SendAll(&b, 1)) return false;
            }
            return true;
        case XFaultKind::Delay:
            WaitMs(fault->value, stopping);
            return socket.SendAll(bytes.data(), static_cast<int32_t>(bytes.size()));
        case XFaultKind::WrongItemType:
            // The first item's type word follows the item count.
            if (bytes.size() >= 12 && bytes[0] | bytes[1] | bytes[2] | bytes[3]) PutI32(bytes, 4, 7);
            return socket.SendAll(bytes.data(), static_cast<int32_t>(bytes.size()));
        case XFaultKind::ErrorWithText: {
            XPacket error;
            error.PushText(fault->value == 1 ? "Invalid password." : "Server is busy.");
            error.SetStatus(kPacketErrorReply);
            std::vector<uint8_t> out = PacketWireBytes(error);
            return socket.SendAll(out.data(), static_cast<int32_t>(out.size()));
        }
        case XFaultKind::ErrorWithoutText: {
            XPacket error;
            error.SetStatus(kPacketErrorReply);
            std::vector<uint8_t> out = PacketWireBytes(error);
            return socket.SendAll(out.data(), static_cast<int32_t>(out.size()));
        }
        case XFaultKind::HugeLength: {
            // Three words: one item, of raw type, with the huge length. No data follows them.
            std::vector<uint8_t> out(12, 0);
            PutI32(out, 0, 1);
            PutI32(out, 4, kPacketRaw);
            PutI32(out, 8, 0x7fffffff);
            socket.SendAll(out.data(), static_cast<int32_t>(out.size()));
            return false;
        }
        case XFaultKind::Garbage: {
            std::vector<uint8_t> noise(static_cast<size_t>(std::max(1, fault->value)));
            // A fixed non-zero start makes the noise the same in every run; from zero these shifts
            // would yield zeros for ever.
            uint32_t x = 2463534242u;
            for (uint8_t& b : noise) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                b = static_cast<uint8_t>(x);
            }
            socket.SendAll(noise.data(), static_cast<int32_t>(noise.size()));
            return false;
        }
        case XFaultKind::Silence:
            while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return false;
    }
    return false;
}
