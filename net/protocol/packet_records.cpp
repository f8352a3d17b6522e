/*
 * Moves records between their typed form and the raw items of a packet. The record pops share
 * PopRecordWith, which takes the expected size from the record type and checks it through
 * PopExactRaw before the parser sees a byte; the record pushes serialize and hand the bytes to
 * PushBytes. Nested packets pass through a memory stream in both directions.
 */
#include "net/protocol/packet_records.h"

#include "core/base/streams/memory_stream.h"

// The buffer gets its full size first because the pop writes straight into it. After a false
// return it is still that size, so callers must not take its length as a sign of success.
bool PopExactRaw(XPacket& packet, size_t size, std::vector<uint8_t>& out) {
    out.assign(size, 0);
    int32_t length = 0;
    if (!packet.Pop(kPacketRaw, out.data(), static_cast<int32_t>(size), &length)) return false;
    // A pop that succeeds with 700 bytes where 776 are wanted ends here: the status is set by
    // hand, since the pop itself saw no error.
    if (length != static_cast<int32_t>(size)) {
        packet.SetStatus(kPacketWrongType);
        return false;
    }
    return true;
}

namespace {

// The parser gets a view of a local buffer that is gone on return, so a record must copy what it
// keeps. False means either a failed pop or the parser's refusal.
template <typename Record, typename Parse>
bool PopRecordWith(XPacket& packet, Record& out, Parse parse) {
    std::vector<uint8_t> bytes;
    if (!PopExactRaw(packet, Record::kSize, bytes)) return false;
    return parse(std::span<const uint8_t>(bytes), out);
}

template <typename Bytes>
void PushBytes(XPacket& packet, const Bytes& bytes) {
    packet.Push(kPacketRaw, bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace

bool PopGameRecord(XPacket& packet, XNetGameRecord& out) {
    return PopRecordWith(packet, out,
                         [](std::span<const uint8_t> b, auto& r) { return ParseGameRecord(b, r); });
}
bool PopChallengeRecord(XPacket& packet, XChallengeRecord& out) {
    return PopRecordWith(packet, out,
                         [](std::span<const uint8_t> b, auto& r) { return ParseChallengeRecord(b, r); });
}
bool PopPlayerRecord(XPacket& packet, XNetPlayerRecord& out) {
    return PopRecordWith(packet, out,
                         [](std::span<const uint8_t> b, auto& r) { return ParsePlayerRecord(b, r); });
}
bool PopAccountRecord(XPacket& packet, XNetAccountRecord& out) {
    return PopRecordWith(packet, out,
                         [](std::span<const uint8_t> b, auto& r) { return ParseAccountRecord(b, r); });
}
bool PopAvatarInfo(XPacket& packet, AVATAR_INFO& out) {
    return PopRecordWith(packet, out,
                         [](std::span<const uint8_t> b, auto& r) { return ParseAvatarInfo(b, r); });
}
bool PopMessageRecord(XPacket& packet, XNetMessageRecord& out) {
    return PopRecordWith(packet, out,
                         [](std::span<const uint8_t> b, auto& r) { return ParseMessageRecord(b, r); });
}

void PushGameRecord(XPacket& packet, const XNetGameRecord& record) {
    PushBytes(packet, SerializeGameRecord(record));
}
void PushChallengeRecord(XPacket& packet, const XChallengeRecord& record) {
    PushBytes(packet, SerializeChallengeRecord(record));
}
void PushPlayerRecord(XPacket& packet, const XNetPlayerRecord& record) {
    PushBytes(packet, SerializePlayerRecord(record));
}
void PushAccountRecord(XPacket& packet, const XNetAccountRecord& record) {
    PushBytes(packet, SerializeAccountRecord(record));
}
void PushAvatarInfo(XPacket& packet, const AVATAR_INFO& record) {
    PushBytes(packet, SerializeAvatarInfo(record));
}
void PushMessageRecord(XPacket& packet, const XNetMessageRecord& record) {
    PushBytes(packet, SerializeMessageRecord(record));
}

// Use the nested packet only after kRead: when bytes are left over, it has already been filled
// although the answer is kNotAPacket.
XNestedPop PopNestedPacketStep(XPacket& outer, XPacket& nested) {
    XMemoryStream stream;
    if (!outer.PopStream(stream)) return XNestedPop::kNoBlock;
    // Receive must start at the first byte, wherever the pop left the stream's position.
    stream.Seek(0, 0);
    if (!nested.Receive(stream)) return XNestedPop::kNotAPacket;
    // One packet and nothing behind it.
    return stream.Remaining() == 0 ? XNestedPop::kRead : XNestedPop::kNotAPacket;
}

bool PopNestedPacket(XPacket& outer, XPacket& nested) {
    return PopNestedPacketStep(outer, nested) == XNestedPop::kRead;
}

// The reader is not told which form was chosen; PopNestedPacketStep takes both with the same call.
void PushNestedPacket(XPacket& outer, XPacket& nested, bool compress) {
    XMemoryStream stream;
    nested.Send(stream);
    outer.PushStream(stream, compress);
}

void PushBlock(XPacket& packet, std::span<const uint8_t> bytes) {
    packet.Push(kPacketRaw, bytes.data(), static_cast<int32_t>(bytes.size()));
}
