/*
 * Decides which challenges a page lists, which side code a row shows, and how an answer changes a
 * record. Everything is computed from the record and the facts passed in, plus the check for the
 * player's own alias. Three parts of the record work together: the status holds the pending change
 * and its sent and closed bits, the agreement bits tell who has agreed, and the open seats
 * separate public from personal challenges. The Mark functions edit the caller's record only;
 * storing or sending it is left to the caller.
 */
#include "lobby/challenges/challenge_list_rules.h"

#include "core/base/user_data/user_folders.h"
#include "net/records/record_bytes.h"
#include "net/rules/lobby_helpers.h"
#include "net/store/net_store_hooks.h"

namespace {

// Status bits: the change was sent (8), the challenge is closed for the server (4).
constexpr int32_t kStatusSent = 0x08;
constexpr int32_t kStatusClosed = 0x04;
constexpr uint32_t kUnitSet32 = 0x20;
constexpr uint32_t kSmallerUnitSets = 0x02 | 0x08 | 0x10 | 0x40;

// A change already sent no longer counts as pending: status 2 is pending, status 10 (2 with the
// sent bit 8) is not.
bool NothingPending(const XChallengeRecord& r) {
    return r.status == kChallengeChangeNone || (r.status & kStatusSent);
}

bool HasOpenSeat(const XChallengeRecord& r) {
    return r.openSeat1 == 1 || r.openSeat2 == 1;
}

// A public challenge the player could still take: no closed bits, an open seat, not agreed.
bool IsOpenPublic(const XChallengeRecord& r) {
    return !(r.status & (kStatusClosed | kStatusSent)) && HasOpenSeat(r) && !OwnAgreed(r);
}

// A pending change of a challenge of one game (those are not offered to others until sent).
bool PendingSingleGame(const XChallengeRecord& r) {
    return IsChangePending(r) && r.gamesOffered <= 1;
}

// The two sides are tested separately, so a record with the player on both sides loses both bits.
void ClearOwnAgreement(XChallengeRecord& r) {
    if (IsOwnAlias(r.Alias1())) r.agreement &= ~kAgreedSide1;
    if (IsOwnAlias(r.Alias2())) r.agreement &= ~kAgreedSide2;
}

}  // namespace

bool OwnAgreed(const XChallengeRecord& r) {
    return (IsOwnAlias(r.Alias1()) && (r.agreement & kAgreedSide1)) ||
           (IsOwnAlias(r.Alias2()) && (r.agreement & kAgreedSide2));
}

bool IsOpenInstant(const XChallengeRecord& r) {
    return r.id == 0 && NothingPending(r);
}

bool IsChangePending(const XChallengeRecord& r) {
    return r.status != 0 && !(r.status & kStatusSent);
}

bool IsListedOn(int32_t pageKind, const XChallengeRecord& r, const XChallengeFacts& facts) {
    // Applies to all page kinds, including the default case, before any other rule.
    if (!facts.acceptable) return false;
    switch (pageKind) {
        case kChallengePagePublicOnline: {
            if (facts.ignored || OwnAgreed(r) || PendingSingleGame(r)) return false;
            // Instant challenges between other players stay listed without an open seat.
            const bool othersInstant = !IsOwnAlias(r.Alias1()) && !IsOwnAlias(r.Alias2()) && IsOpenInstant(r);
            if (!HasOpenSeat(r) && !othersInstant) return false;
            // Presence splits public challenges between the online and the offline page. Without a
            // chat there is no presence to split by, so this test lets the challenge through on
            // both.
            return !facts.hasChat || facts.presence != kPresenceUnknown;
        }
        case kChallengePagePersonal:
            if (OwnAgreed(r) || !NothingPending(r)) return false;
            // With status 0 a challenge with an open seat is public and left out here, unless it
            // is a mentoring one and the player is a student. One with the sent or closed bit is
            // listed even with an open seat.
            return (r.IsMentoring() && facts.student) || !IsOpenPublic(r);
        case kChallengePagePublicOffline:
            if (facts.ignored || OwnAgreed(r) || PendingSingleGame(r)) return false;
            // Without an open seat a challenge still passes when its closed or sent bit is set, so
            // status 4 passes and status 0 does not.
            if (!HasOpenSeat(r) && !(r.status & (kStatusClosed | kStatusSent))) return false;
            return !facts.hasChat || facts.presence == kPresenceUnknown;
        case kChallengePageSentPersonal:
            return OwnAgreed(r) && !HasOpenSeat(r);
        case kChallengePageSentPublic:
            return OwnAgreed(r) && HasOpenSeat(r);
        default:
            return true;
    }
}

int32_t ListSideCode(const XChallengeRecord& r) {
    if (r.sideOption != 0) return 2;
    std::string opponent;
    const bool hasOpponent = r.GetOpponentAlias(opponent);
    if (IsOwnAlias(r.Alias1()) && (r.agreement & kAgreedSide1)) return 1;
    // Before the player agrees, the opponent's place tells the side on offer: an opponent on the
    // second side leaves the first to the player.
    if (!OwnAgreed(r) && hasOpponent && opponent == r.Alias2()) return 1;
    return 0;
}

int32_t SentSideCode(const XChallengeRecord& r) {
    if (r.sideOption == 1) return 2;
    const std::string first = r.Alias1();
    return (IsOwnAlias(first) || first.empty()) ? 1 : 0;
}

bool KeepsRowOnPresenceChange(int32_t pageKind, int32_t newState, int32_t oldState) {
    if (pageKind == kChallengePagePublicOnline || pageKind == kChallengePagePublicOffline)
        return (newState == kPresenceUnknown) != (oldState == kPresenceUnknown);
    return (pageKind & kChallengePagePublic) && !(pageKind & kChallengePageSent) && newState != oldState &&
           (newState == kPresenceUnknown || oldState == kPresenceUnknown);
}

void MarkAccepted(XChallengeRecord& r) {
    r.status = kChallengeChangeAgreed;
    if (r.openSeat1 == 1) {
        r.agreement |= kAgreedSide1;
        if (r.openSeat2 == 1) r.agreement |= kAgreedSide2;
    }
    if (r.openSeat2 == 1) r.agreement |= kAgreedSide2;
    // No open seat means a personal challenge: the player's own side agrees, and an earlier
    // refusal is undone together with its text. With an open seat the text stays.
    if (!HasOpenSeat(r)) {
        if (IsOwnAlias(r.Alias1())) r.agreement |= kAgreedSide1;
        if (IsOwnAlias(r.Alias2())) r.agreement |= kAgreedSide2;
        r.agreement &= ~kAgreedNotOpen;
        SetFieldText(r.text, "");
    }
}

void MarkRejected(XChallengeRecord& r, const std::string& reason) {
    r.status = kChallengeChangeDeclined;
    SetFieldText(r.text, reason);
    ClearOwnAgreement(r);
    r.agreement |= kAgreedNotOpen;
}

void MarkDiscarded(XChallengeRecord& r, const std::string& reason) {
    // Must be read before ClearOwnAgreement, which removes the very bits it looks at; afterwards
    // each discard would count as a refusal.
    const bool agreed = OwnAgreed(r);
    r.status = kChallengeChangeDeclined;
    SetFieldText(r.text, reason);
    ClearOwnAgreement(r);
    r.agreement |= agreed ? kAgreedWithdrawn : kAgreedNotOpen;
}

uint32_t ShownKindFlags(uint32_t kindFlags) {
    // For example 0x22 becomes 0x02, while 0x20 alone stays 0x20.
    if ((kindFlags & kUnitSet32) && (kindFlags & kSmallerUnitSets)) kindFlags &= ~kUnitSet32;
    return kindFlags;
}
