/*
 * Converts the user's account record to and from its 776 bytes, compares two such records and
 * totals the finished games. The order of the calls in the writer and the reader is the layout
 * itself, since neither passes an offset; both must name the same fields in the same order.
 * Carried blocks travel through both so that a record read and written again keeps them.
 */
#include "net/records/net_account_record.h"


#include "net/records/record_bytes.h"

std::string XNetAccountRecord::Alias() const { return FieldText(alias); }

// Texts compare up to their terminator. The Glicko fields, both dates and the carried bytes are
// not looked at, so a reply that differs just in its server time equals the one before.
bool XNetAccountRecord::operator==(const XNetAccountRecord& o) const {
    return accountNumber == o.accountNumber && FieldText(alias) == FieldText(o.alias) &&
           FieldText(name) == FieldText(o.name) && FieldText(email) == FieldText(o.email) &&
           FieldText(country) == FieldText(o.country) && FieldText(password) == FieldText(o.password) &&
           emailNotice == o.emailNotice && gender == o.gender && victories == o.victories &&
           defeats == o.defeats && draws == o.draws && gamesInProgress == o.gamesInProgress &&
           score == o.score && ratingValue == o.ratingValue && place == o.place &&
           pictureState == o.pictureState && pictureByteSum == o.pictureByteSum &&
           pictureCrc == o.pictureCrc && rank == o.rank && accountState == o.accountState;
}

std::array<uint8_t, XNetAccountRecord::kSize> SerializeAccountRecord(const XNetAccountRecord& r) {
    std::array<uint8_t, XNetAccountRecord::kSize> out{};
    XRecordWriter w(out);
    w.Int(r.accountNumber);
    w.Chars(r.alias);
    w.Int(r.glickoScore);
    w.Int(r.glickoPlace);
    w.Chars(r.name);
    w.Chars(r.email);
    w.Chars(r.country);
    // The password is copied as it stands in memory; no scrambling happens in this step.
    w.Chars(r.password);
    // These 274 bytes follow the 14-byte password at 356, so they run from 370 to 644, where the
    // next integer belongs. Leaving them out would shift every later field.
    w.Bytes(r.carried370);
    w.Int(r.emailNotice);
    w.Int(r.gender);
    w.Int(r.victories);
    w.Int(r.defeats);
    w.Int(r.draws);
    w.Int(r.gamesInProgress);
    w.Int(r.score);
    w.Float(r.ratingValue);
    w.Int(r.place);
    w.Int(r.carried680);
    w.Int(r.pictureState);
    w.Int(r.pictureByteSum);
    w.U32(r.pictureCrc);
    w.Date(r.serverTime);
    w.Bytes(r.carried720);
    w.Date(r.accountDate);
    w.Int(r.rank);
    w.Int(r.accountState);
    return out;
}

bool ParseAccountRecord(std::span<const uint8_t> bytes, XNetAccountRecord& out) {
    // A wrong length is refused before any read and leaves the caller's record as it was.
    if (bytes.size() != XNetAccountRecord::kSize) return false;
    XRecordReader in(bytes);
    XNetAccountRecord r;
    r.accountNumber = in.Int();
    in.Chars(r.alias);
    r.glickoScore = in.Int();
    r.glickoPlace = in.Int();
    in.Chars(r.name);
    in.Chars(r.email);
    in.Chars(r.country);
    in.Chars(r.password);
    in.Bytes(r.carried370);
    r.emailNotice = in.Int();
    r.gender = in.Int();
    r.victories = in.Int();
    r.defeats = in.Int();
    r.draws = in.Int();
    r.gamesInProgress = in.Int();
    r.score = in.Int();
    r.ratingValue = in.Float();
    r.place = in.Int();
    r.carried680 = in.Int();
    r.pictureState = in.Int();
    r.pictureByteSum = in.Int();
    r.pictureCrc = in.U32();
    r.serverTime = in.Date();
    in.Bytes(r.carried720);
    r.accountDate = in.Date();
    r.rank = in.Int();
    r.accountState = in.Int();
    out = r;
    return true;
}

// Games still in progress are not counted: 10 victories, 5 defeats and 2 draws give 17.
int32_t AccountFinishedGames(const XNetAccountRecord& record) {
    return record.victories + record.defeats + record.draws;
}
