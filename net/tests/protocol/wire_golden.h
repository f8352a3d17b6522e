#pragma once
// Packets in their stream form written by hand: the count, each item's type, length and bytes,
// then the status, all little-endian. The network tests compare what the client and the test
// server put on the wire against these.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/memory_stream.h"
#include "core/base/packet.h"

namespace nettest {

class Wire {
public:
    explicit Wire(int32_t count) { Word(count); }
    Wire& Int(int32_t value) {
        Word(kPacketInt).Word(4).Word(value);
        return *this;
    }
    Wire& Text(const std::string& text) {
        Word(kPacketText).Word(static_cast<int32_t>(text.size() + 1));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.push_back(0);
        return *this;
    }
    Wire& Raw(const std::vector<uint8_t>& block) {
        Word(kPacketRaw).Word(static_cast<int32_t>(block.size()));
        bytes_.insert(bytes_.end(), block.begin(), block.end());
        return *this;
    }
    std::vector<uint8_t> End(int32_t status = 0) {
        Word(status);
        return bytes_;
    }
    Wire& Word(int32_t value) {
        const uint32_t v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }

private:
    std::vector<uint8_t> bytes_;
};

inline std::vector<uint8_t> WireOf(XPacket& packet) {
    XMemoryStream stream;
    packet.Send(stream);
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.Seek(0, 0);
    if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

inline bool PacketOf(const std::vector<uint8_t>& bytes, XPacket& packet) {
    XMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
    return packet.Receive(stream);
}

}  // namespace nettest
