/*
 * Answers questions about one network game and turns its record into bytes and back. Comparison,
 * AI, turn and opponent checks all read the names through the text accessors, which stop at the
 * first zero byte, and the own side is found by asking IsOwnAlias. Writer and reader walk the
 * fields in the same order, so a change to one needs the same change to the other.
 */
#include "net/records/game_record.h"

#include "core/base/user_data/user_folders.h"
#include "model/player.h"
#include "net/records/record_bytes.h"

// States, dates and the in-game limit are left out, so two records that differ just in a side's
// state still compare equal.
bool XNetGameRecord::operator==(const XNetGameRecord& o) const {
    return id == o.id && Alias1() == o.Alias1() && Alias2() == o.Alias2() && Scenario() == o.Scenario() &&
           ended1 == o.ended1 && ended2 == o.ended2 && flags == o.flags && revenueRounds == o.revenueRounds &&
           alliesDensity == o.alliesDensity;
}

std::string XNetGameRecord::Alias1() const { return FieldText(alias1); }
std::string XNetGameRecord::Alias2() const { return FieldText(alias2); }
std::string XNetGameRecord::Scenario() const { return FieldText(scenario); }

bool XNetGameRecord::IsAgainstAI() const {
    return IsAIOpponentName(Alias1()) || IsAIOpponentName(Alias2());
}

bool XNetGameRecord::IsIngameLimitUnlimited() const {
    // Whole minutes are compared: 7259 seconds give 120 and still count as a limit, 7260 give 121
    // and do not.
    return ingameLimit / 60 > kUnlimitedIngameMinutes;
}

bool XNetGameRecord::IsBothPlaying() const {
    return state1 == kGameStatePlaying && state2 == kGameStatePlaying;
}

bool XNetGameRecord::IsOwnTurn() const {
    const bool own1 = IsOwnAlias(Alias1());
    const bool own2 = IsOwnAlias(Alias2());
    // Side 1 moves while the counts are equal, side 2 while it is behind: 3 and 3 is side 1's
    // turn, 4 and 3 is side 2's.
    const bool toMove = (own1 && ended1 == ended2) || (own2 && ended2 < ended1);
    const bool playing = (own1 && state1 == kGameStatePlaying) || (own2 && state2 == kGameStatePlaying);
    return toMove && playing;
}

std::string XNetGameRecord::GetOpponentAlias() const {
    return IsOwnAlias(Alias2()) ? Alias1() : Alias2();
}

int32_t XNetGameRecord::OwnSide() const {
    return IsOwnAlias(Alias1()) ? 1 : 2;
}

std::array<uint8_t, XNetGameRecord::kSize> SerializeGameRecord(const XNetGameRecord& r) {
    std::array<uint8_t, XNetGameRecord::kSize> out{};
    XRecordWriter w(out);
    w.Int(r.id);
    w.Chars(r.alias1);
    w.Chars(r.alias2);
    w.Chars(r.scenario);
    w.Int(r.state1);
    w.Int(r.state2);
    w.Int(r.ended1);
    w.Int(r.ended2);
    w.Date(r.lastMove1);
    w.Date(r.lastMove2);
    w.Date(r.turnLimit);
    w.Date(r.gameDate);
    w.Int(r.flags);
    w.Int(r.ingameLimit);
    w.Int(r.revenueRounds);
    w.Int(r.alliesDensity);
    return out;
}

bool ParseGameRecord(std::span<const uint8_t> bytes, XNetGameRecord& out) {
    // The reader does no bounds check of its own, so the length must be settled before the first
    // read.
    if (bytes.size() != XNetGameRecord::kSize) return false;
    XNetGameRecord& r = out;  // every field is read below, the texts' tails included
    XRecordReader in(bytes);
    r.id = in.Int();
    in.Chars(r.alias1);
    in.Chars(r.alias2);
    in.Chars(r.scenario);
    r.state1 = in.Int();
    r.state2 = in.Int();
    r.ended1 = in.Int();
    r.ended2 = in.Int();
    r.lastMove1 = in.Date();
    r.lastMove2 = in.Date();
    r.turnLimit = in.Date();
    r.gameDate = in.Date();
    r.flags = in.Int();
    r.ingameLimit = in.Int();
    r.revenueRounds = in.Int();
    r.alliesDensity = in.Int();
    return true;
}
