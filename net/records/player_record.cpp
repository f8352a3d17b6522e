/*
 * Converts a known player's record to and from its 456 bytes and holds the starting value of the
 * shared rating maximum. The writer and the reader keep one field order, and the uninterpreted
 * head and country blocks pass through both unchanged.
 */
#include "net/records/player_record.h"

#include "net/records/record_bytes.h"

// Starts at 1500 and is shared by the whole program. Parsing a record does not raise it, even when
// the rating read is higher.
double gMaxPlayerRating = 1500.0;

std::string XNetPlayerRecord::Alias() const { return FieldText(alias); }

std::array<uint8_t, XNetPlayerRecord::kSize> SerializePlayerRecord(const XNetPlayerRecord& r) {
    std::array<uint8_t, XNetPlayerRecord::kSize> out{};
    XRecordWriter w(out);
    w.Bytes(r.head);
    w.Float(r.classicScore);
    w.Chars(r.alias);
    w.Int(r.place);
    w.Bytes(r.country);
    w.Int(r.rating);
    w.Int(r.victories);
    w.Int(r.counter2);
    w.Int(r.counter3);
    w.Int(r.glickoPlace);
    w.Int(r.clientVersion);
    w.Float(r.deviation);
    w.Int(r.gender);
    w.Int(r.accountStatus);
    w.Int(r.rank);
    w.Date(r.lastLogin);
    w.Date(r.lastRatedGame);
    return out;
}

bool ParsePlayerRecord(std::span<const uint8_t> bytes, XNetPlayerRecord& out) {
    if (bytes.size() != XNetPlayerRecord::kSize) return false;
    XRecordReader in(bytes);
    // Reading goes into a local record, so the caller's one changes just once, when all fields are
    // in.
    XNetPlayerRecord r;
    in.Bytes(r.head);
    r.classicScore = in.Float();
    in.Chars(r.alias);
    r.place = in.Int();
    in.Bytes(r.country);
    r.rating = in.Int();
    r.victories = in.Int();
    r.counter2 = in.Int();
    r.counter3 = in.Int();
    r.glickoPlace = in.Int();
    r.clientVersion = in.Int();
    r.deviation = in.Float();
    r.gender = in.Int();
    r.accountStatus = in.Int();
    r.rank = in.Int();
    r.lastLogin = in.Date();
    r.lastRatedGame = in.Date();
    out = r;
    return true;
}
