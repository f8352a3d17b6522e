#pragma once
// Which challenges each challenge page lists and how the player's answers change a record: the
// three lists of the play-now tab (public challenges of players online, personal challenges to
// the player, public challenges of players offline), the two lists of sent challenges, the side
// code a row shows, and accepting, rejecting and withdrawing a challenge. Pure rules over the
// record and what the data store and the chat tell of it.
#include <cstdint>
#include <string>

#include "net/records/challenge_record.h"

// Page kind bits of the challenge pages.
inline constexpr int32_t kChallengePageSent = 0x01;
inline constexpr int32_t kChallengePageInstantSelected = 0x02;
inline constexpr int32_t kChallengePagePublicOnline = 0x04;
inline constexpr int32_t kChallengePagePublicOffline = 0x08;
inline constexpr int32_t kChallengePagePublic = 0x10;
inline constexpr int32_t kChallengePagePersonal = 0x20;
inline constexpr int32_t kChallengePageSentPersonal = kChallengePagePersonal | kChallengePageSent;
inline constexpr int32_t kChallengePageSentPublic = kChallengePagePublic | kChallengePageSent;

// Change codes of a record.
inline constexpr int32_t kChallengeChangeNone = 0;
inline constexpr int32_t kChallengeChangeDeclined = 1;
inline constexpr int32_t kChallengeChangeAgreed = 2;

// What the lists need to know of a challenge besides the record.
struct XChallengeFacts {
    bool acceptable = false;   // the data store's CanAcceptChallenge
    bool ignored = false;      // on the data store's ignore list
    bool hasChat = false;
    int32_t presence = 5;      // the chat's presence code of the opponent
    bool student = false;      // the player is a student (mentoring challenges)
};

// The player has agreed: own first alias with the first side's bit, or own second alias with the
// second side's.
bool OwnAgreed(const XChallengeRecord& r);
// An instant challenge of the chat that is still open (id 0, nothing pending).
bool IsOpenInstant(const XChallengeRecord& r);
// A change is waiting for the next synchronisation (non-zero, not marked as sent).
bool IsChangePending(const XChallengeRecord& r);
// Whether the page of that kind lists the challenge.
bool IsListedOn(int32_t pageKind, const XChallengeRecord& r, const XChallengeFacts& facts);
// The side code of a row of the play-now lists: 2 random, 1 when the player takes or is offered
// the first side, else 0.
int32_t ListSideCode(const XChallengeRecord& r);
// The side code of a sent challenge: 2 random, 1 when the first alias is the player or empty.
int32_t SentSideCode(const XChallengeRecord& r);
// Whether a presence change may update the row in place (true) or needs a refresh of the page.
bool KeepsRowOnPresenceChange(int32_t pageKind, int32_t newState, int32_t oldState);
// The record as accepted by the player: change code 2, the open seats and the player's side
// agreed; a personal challenge loses its declined bit and its message.
void MarkAccepted(XChallengeRecord& r);
// Declined by the player: change code 1, the reason, the player's agreement cleared, declined.
void MarkRejected(XChallengeRecord& r, const std::string& reason);
// Withdrawn (when the player had agreed) or declined, with the reason.
void MarkDiscarded(XChallengeRecord& r, const std::string& reason);
// Drops the kind's units bit 32 when a smaller set is also given (how rows show the units set).
uint32_t ShownKindFlags(uint32_t kindFlags);
