#pragma once
// Packets in their stream form written by hand: the count, each item's type, length and bytes,
// then the status, all little-endian. The network tests compare what the client and the test
// server put on the wire against these.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"

#include <zlib.h>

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
    Wire& Bytes(const std::vector<uint8_t>& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A compressed block as the wire carries it: its size marker, then the zlib item, here a zlib
    // stream of stored (uncompressed) deflate blocks written by hand, which any inflater reads.
    Wire& Zlib(const std::vector<uint8_t>& block) {
        const std::vector<uint8_t> z = StoredZlib(block);
        Word(kPacketSizeMarker).Word(static_cast<int32_t>(block.size()));
        Word(kPacketCompressed).Word(static_cast<int32_t>(z.size()));
        return Bytes(z);
    }
    // The zlib stream: header 78 01, stored blocks of at most 65535 bytes (final flag, LEN and its
    // complement, little-endian), then the Adler-32 of the data, big-endian.
    static std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& data) {
        std::vector<uint8_t> z{0x78, 0x01};
        size_t at = 0;
        do {
            const size_t n = std::min<size_t>(data.size() - at, 65535);
            const bool last = at + n == data.size();
            z.push_back(last ? 1 : 0);
            const uint16_t len = static_cast<uint16_t>(n);
            const uint16_t nlen = static_cast<uint16_t>(~len);
            z.insert(z.end(), {static_cast<uint8_t>(len), static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(nlen),
                               static_cast<uint8_t>(nlen >> 8)});
            z.insert(z.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                     data.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
        } while (at < data.size());
        uint32_t a = 1, b = 0;
        for (const uint8_t byte : data) {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        const uint32_t adler = (b << 16) | a;
        for (int shift = 24; shift >= 0; shift -= 8) z.push_back(static_cast<uint8_t>(adler >> shift));
        return z;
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

// The stream form with every compressed block (a size marker and its zlib item) turned into the
// plain block it holds, so that requests can be compared with golden bytes written by hand
// whatever zlib's output; empty when the bytes are not one packet.
inline std::vector<uint8_t> Uncompressed(const std::vector<uint8_t>& wire) {
    size_t at = 0;
    auto word = [&](int32_t* out) {
        if (at + 4 > wire.size()) return false;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(wire[at + i]) << (8 * i);
        at += 4;
        *out = static_cast<int32_t>(v);
        return true;
    };
    int32_t count = 0;
    if (!word(&count)) return {};
    struct Item {
        int32_t type;
        std::vector<uint8_t> bytes;
    };
    std::vector<Item> items;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0, length = 0;
        if (!word(&type) || !word(&length) || length < 0) return {};
        Item item{type, {}};
        if (type != kPacketSizeMarker) {
            if (at + static_cast<size_t>(length) > wire.size()) return {};
            item.bytes.assign(wire.begin() + at, wire.begin() + at + length);
            at += length;
        } else {
            item.bytes.resize(static_cast<size_t>(length));
        }
        items.push_back(std::move(item));
    }
    int32_t status = 0;
    if (!word(&status) || at != wire.size()) return {};
    std::vector<Item> plain;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].type == kPacketSizeMarker && i + 1 < items.size() &&
            items[i + 1].type == kPacketCompressed) {
            uLongf size = static_cast<uLongf>(items[i].bytes.size());
            std::vector<uint8_t> out(size);
            if (uncompress(out.data(), &size, items[i + 1].bytes.data(), items[i + 1].bytes.size()) != Z_OK)
                return {};
            out.resize(size);
            plain.push_back({kPacketRaw, out});
            ++i;
        } else {
            plain.push_back(items[i]);
        }
    }
    Wire rebuilt(static_cast<int32_t>(plain.size()));
    for (const Item& item : plain) {
        rebuilt.Word(item.type).Word(static_cast<int32_t>(item.bytes.size()));
        rebuilt.Bytes(item.bytes);
    }
    return rebuilt.End(status);
}

}  // namespace nettest
