/*
 * Answers questions about a challenge from its seats, agreement bits and kind flags, and converts
 * the record to and from its 456 bytes. The tests build on each other: GetOpponentAlias relies on
 * IsPublic and IsAgreedByOwnSide, and the mentoring tests start from IsMentoring. Serializing and
 * parsing walk the fields in the same order, so a change to one needs the same change in the
 * other.
 */
#include "net/records/challenge_record.h"

#include "core/base/user_data/user_folders.h"
#include "model/player.h"
#include "net/records/record_bytes.h"

std::string XChallengeRecord::Alias1() const { return FieldText(alias1); }
std::string XChallengeRecord::Alias2() const { return FieldText(alias2); }
std::string XChallengeRecord::Scenario() const { return FieldText(scenario); }

bool XChallengeRecord::IsPublic() const {
    return openSeat1 == 1 || openSeat2 == 1;
}

bool XChallengeRecord::IsRated() const {
    // The rated flag wins over everything below: 0x2400, rated and unrated together, is rated.
    // With none of the three flags, the challenge is rated unless one alias is an AI opponent's
    // name.
    if (kindFlags & kChallengeRated) return true;
    const bool unrated = (kindFlags & kChallengeUnrated) || (kindFlags & kChallengeMentoring) ||
                         IsAIOpponentName(Alias1()) || IsAIOpponentName(Alias2());
    return !unrated;
}

bool XChallengeRecord::IsAgreedByOwnSide() const {
    // The own alias must stand on the side whose bit is set: own alias on side 1 with agreement
    // 0x04 is not agreed.
    return (IsOwnAlias(Alias1()) && (agreement & kAgreedSide1)) ||
           (IsOwnAlias(Alias2()) && (agreement & kAgreedSide2));
}

bool XChallengeRecord::GetOpponentAlias(std::string& out) const {
    if (IsPublic()) {
        // out keeps its old value when false is returned.
        if (IsAgreedByOwnSide()) return false;
        out = openSeat2 == 1 ? Alias1() : Alias2();
        return true;
    }
    const std::string second = Alias2();
    // In a private challenge side 2 is the opponent unless it is the own alias or empty; then side
    // 1 is taken.
    out = (IsOwnAlias(second) || second.empty()) ? Alias1() : second;
    return true;
}

bool XChallengeRecord::IsMentoringWithSide2(const std::string& alias) const {
    return IsMentoring() && Alias2() == alias;
}

bool XChallengeRecord::IsMentoringWithSide1(const std::string& alias) const {
    return IsMentoring() && Alias1() == alias;
}

bool XChallengeRecord::IsOpenMentorOffer(const std::string& alias) const {
    // Agreement 0x04 passes; 0x05 fails because of the not-open bit.
    return IsMentoring() && Alias2() == alias && !(agreement & kAgreedNotOpen) && (agreement & kAgreedSide2);
}

bool XChallengeRecord::IsOpenStudentRequest(const std::string& alias) const {
    return IsMentoring() && Alias1() == alias && !(agreement & kAgreedNotOpen) && (agreement & kAgreedSide1);
}

bool XChallengeRecord::IsMentorOffer() const {
    const std::string a1 = Alias1(), a2 = Alias2();
    // Side 2 must be a real name and seat 1 open. alias1 may be the open-seat alias but not empty.
    // IsStudentRequest is the mirror image with the sides swapped.
    return IsMentoring() && !a2.empty() && a2 != kOpenSeatAlias && !a1.empty() && openSeat1 == 1;
}

bool XChallengeRecord::IsStudentRequest() const {
    const std::string a1 = Alias1(), a2 = Alias2();
    return IsMentoring() && !a1.empty() && a1 != kOpenSeatAlias && !a2.empty() && openSeat2 == 1;
}

std::array<uint8_t, XChallengeRecord::kSize> SerializeChallengeRecord(const XChallengeRecord& r) {
    std::array<uint8_t, XChallengeRecord::kSize> out{};
    XRecordWriter w(out);
    w.Int(r.clientVersion);
    w.Int(r.id);
    w.Chars(r.alias1);
    w.Int(r.openSeat1);
    w.Chars(r.alias2);
    w.Int(r.openSeat2);
    w.Int(r.lowestRank);
    w.Int(r.highestRank);
    w.Int(r.sideOption);
    w.Int(r.gamesOffered);
    w.Chars(r.scenario);
    w.Int(r.agreement);
    w.Date(r.turnLimit);
    w.Date(r.date);
    w.Int(r.status);
    w.Chars(r.text);
    w.U32(r.kindFlags);
    w.Int(r.ingameLimit);
    w.Int(r.revenueRounds);
    w.Int(r.alliesDensity);
    return out;
}

bool ParseChallengeRecord(std::span<const uint8_t> bytes, XChallengeRecord& out) {
    // Once the exact length is known, the reads below use up all 456 bytes; out is assigned only
    // at the end.
    if (bytes.size() != XChallengeRecord::kSize) return false;
    XRecordReader in(bytes);
    XChallengeRecord r;
    r.clientVersion = in.Int();
    r.id = in.Int();
    in.Chars(r.alias1);
    r.openSeat1 = in.Int();
    in.Chars(r.alias2);
    r.openSeat2 = in.Int();
    r.lowestRank = in.Int();
    r.highestRank = in.Int();
    r.sideOption = in.Int();
    r.gamesOffered = in.Int();
    in.Chars(r.scenario);
    r.agreement = in.Int();
    r.turnLimit = in.Date();
    r.date = in.Date();
    r.status = in.Int();
    in.Chars(r.text);
    r.kindFlags = in.U32();
    r.ingameLimit = in.Int();
    r.revenueRounds = in.Int();
    r.alliesDensity = in.Int();
    out = r;
    return true;
}
