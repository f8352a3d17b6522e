/*
 * Converts a player message between its struct and its 556 bytes: three integers, then the 32-byte
 * alias and the 512-byte text. Both directions copy the text fields at full width, and the
 * accessors cut them at the first zero byte when read.
 */
#include "net/records/message_record.h"

#include "net/records/record_bytes.h"

std::string XNetMessageRecord::Alias() const { return FieldText(alias); }
std::string XNetMessageRecord::Text() const { return FieldText(text); }

std::array<uint8_t, XNetMessageRecord::kSize> SerializeMessageRecord(const XNetMessageRecord& r) {
    std::array<uint8_t, XNetMessageRecord::kSize> out{};
    XRecordWriter w(out);
    w.Int(r.id);
    w.Int(r.server1);
    w.Int(r.server2);
    w.Chars(r.alias);
    w.Chars(r.text);
    return out;
}

bool ParseMessageRecord(std::span<const uint8_t> bytes, XNetMessageRecord& out) {
    if (bytes.size() != XNetMessageRecord::kSize) return false;
    XRecordReader in(bytes);
    // Filled apart from the caller's record, which is replaced in one assignment after the last
    // field.
    XNetMessageRecord r;
    r.id = in.Int();
    r.server1 = in.Int();
    r.server2 = in.Int();
    in.Chars(r.alias);
    in.Chars(r.text);
    out = r;
    return true;
}
