/*
 * Converts an AVATAR_INFO to and from its 44 bytes (three 4-byte numbers and a 32-byte alias);
 * both functions must keep the same field order, and parsing accepts no other length.
 */
#include "net/records/avatar_info.h"

#include "net/records/record_bytes.h"

std::array<uint8_t, AVATAR_INFO::kSize> SerializeAvatarInfo(const AVATAR_INFO& r) {
    std::array<uint8_t, AVATAR_INFO::kSize> out{};
    XRecordWriter w(out);
    w.Int(r.size);
    w.Int(r.byteSum);
    w.U32(r.crc);
    w.Chars(r.alias);
    return out;
}

bool ParseAvatarInfo(std::span<const uint8_t> bytes, AVATAR_INFO& out) {
    if (bytes.size() != AVATAR_INFO::kSize) return false;
    XRecordReader in(bytes);
    AVATAR_INFO r;
    r.size = in.Int();
    r.byteSum = in.Int();
    r.crc = in.U32();
    in.Chars(r.alias);
    out = r;
    return true;
}
