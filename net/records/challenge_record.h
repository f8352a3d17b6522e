#pragma once
// One challenge: a fixed 456-byte record, the same in the data store, in "chl2.bin" and on the wire.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/base/date_time.h"

// Agreement bits.
inline constexpr int32_t kAgreedNotOpen = 0x01;  // no longer counts as open for the mentoring tests
inline constexpr int32_t kAgreedSide1 = 0x02;
inline constexpr int32_t kAgreedSide2 = 0x04;
inline constexpr int32_t kAgreedWithdrawn = 0x08;
// Status values and bits.
inline constexpr int32_t kChallengeWithdrawn = 1;
inline constexpr int32_t kChallengeOpen = 2;
inline constexpr int32_t kChallengeClosedMask = 0x0c;
// Kind flags.
inline constexpr uint32_t kChallengeUnitSetMask = 0x7a;
inline constexpr uint32_t kChallengeAcceptableUnitSets = 0x6a;  // unit set 0x10 alone cannot be played
inline constexpr uint32_t kChallengeChessClock = 0x80;
inline constexpr uint32_t kChallengeUnrated = 0x400;
inline constexpr uint32_t kChallengeMentoring = 0x1000;
inline constexpr uint32_t kChallengeRated = 0x2000;
// The alias of an open seat.
inline constexpr const char* kOpenSeatAlias = "admin";

struct XChallengeRecord {
    static constexpr size_t kSize = 456;

    int32_t clientVersion = 0;
    int32_t id = 0;  // 0 for a challenge not sent yet
    char alias1[32] = {};
    int32_t openSeat1 = 0;
    char alias2[32] = {};
    int32_t openSeat2 = 0;
    int32_t lowestRank = 0;
    int32_t highestRank = 0;
    int32_t sideOption = 0;
    int32_t gamesOffered = 0;
    char scenario[32] = {};
    int32_t agreement = 0;
    XDateTime turnLimit;
    XDateTime date;
    int32_t status = 0;
    char text[256] = {};
    uint32_t kindFlags = 0;
    int32_t ingameLimit = 0;
    int32_t revenueRounds = 0;
    int32_t alliesDensity = 0;

    std::string Alias1() const;
    std::string Alias2() const;
    std::string Scenario() const;
    bool IsMentoring() const { return (kindFlags & kChallengeMentoring) != 0; }
    bool IsClosed() const { return (status & kChallengeClosedMask) != 0; }

    bool IsPublic() const;
    bool IsRated() const;
    bool IsAgreedByOwnSide() const;
    bool IsOpenToOwnSide() const { return !IsAgreedByOwnSide(); }
    // False when there is none (a public challenge the own side agreed to).
    bool GetOpponentAlias(std::string& out) const;
    bool IsMentoringWithSide1(const std::string& alias) const;
    bool IsMentoringWithSide2(const std::string& alias) const;
    bool IsOpenMentorOffer(const std::string& alias) const;
    bool IsOpenStudentRequest(const std::string& alias) const;
    bool IsMentorOffer() const;
    bool IsStudentRequest() const;
};
static_assert(offsetof(XChallengeRecord, id) == 4);
static_assert(offsetof(XChallengeRecord, alias1) == 8);
static_assert(offsetof(XChallengeRecord, openSeat1) == 40);
static_assert(offsetof(XChallengeRecord, alias2) == 44);
static_assert(offsetof(XChallengeRecord, openSeat2) == 76);
static_assert(offsetof(XChallengeRecord, lowestRank) == 80);
static_assert(offsetof(XChallengeRecord, sideOption) == 88);
static_assert(offsetof(XChallengeRecord, gamesOffered) == 92);
static_assert(offsetof(XChallengeRecord, scenario) == 96);
static_assert(offsetof(XChallengeRecord, agreement) == 128);
static_assert(offsetof(XChallengeRecord, turnLimit) == 132);
static_assert(offsetof(XChallengeRecord, date) == 156);
static_assert(offsetof(XChallengeRecord, status) == 180);
static_assert(offsetof(XChallengeRecord, text) == 184);
static_assert(offsetof(XChallengeRecord, kindFlags) == 440);
static_assert(offsetof(XChallengeRecord, ingameLimit) == 444);
static_assert(offsetof(XChallengeRecord, revenueRounds) == 448);
static_assert(offsetof(XChallengeRecord, alliesDensity) == 452);
static_assert(sizeof(XChallengeRecord) == XChallengeRecord::kSize);

std::array<uint8_t, XChallengeRecord::kSize> SerializeChallengeRecord(const XChallengeRecord& record);
bool ParseChallengeRecord(std::span<const uint8_t> bytes, XChallengeRecord& out);

// The client's version code: the build number 20271 (the digits of "v.2.0.271") in the high half,
// the edition 8197 in the low half.
inline constexpr int32_t kClientBuildNumber = 20271;
inline constexpr int32_t ClientVersionCode() { return (kClientBuildNumber << 16) + 8197; }
