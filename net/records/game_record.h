#pragma once
// One network game as the game server describes it: a fixed 228-byte record, kept in this form in
// the data store, in the game's "info.bin" and on the wire.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/base/date_time.h"

// Option bits of the flags word.
inline constexpr int32_t kGameUnitSetMask = 0x7a;
inline constexpr int32_t kGameChessClock = 0x80;
inline constexpr int32_t kGameClanWarMask = 0x300;
inline constexpr int32_t kGameUnrated = 0x400;
inline constexpr int32_t kGameMentoring = 0x1000;

// States of a side.
inline constexpr int32_t kGameStatePlaying = 1;
inline constexpr int32_t kGameStateWon = 2;
inline constexpr int32_t kGameStateLost = 4;
inline constexpr int32_t kGameStateLostToo = 5;
inline constexpr int32_t kGameStateTimedOut = 6;

// An in-game limit above this many minutes means no limit.
inline constexpr int32_t kUnlimitedIngameMinutes = 120;
// A stored record without an in-game limit gets a day.
inline constexpr int32_t kDefaultIngameLimit = 86400;
// A turn time limit is a duration in a date's shape: this year, month 0 and the days in the day
// field; any other limit reads as the longest, which a game gets unless its challenge sets one.
inline constexpr int32_t kTurnLimitYear = 2000;
inline constexpr int32_t kDefaultTurnLimitDays = 14;

struct XNetGameRecord {
    static constexpr size_t kSize = 228;

    int32_t id = 0;         // the server's game id; the name of the game's folder
    char alias1[32] = {};   // side 1, which moves first
    char alias2[32] = {};   // side 2
    char scenario[32] = {}; // file name without ".scl"
    int32_t state1 = 0;
    int32_t state2 = 0;
    int32_t ended1 = 0;     // turns side 1 has ended
    int32_t ended2 = 0;
    XDateTime lastMove1;
    XDateTime lastMove2;
    XDateTime turnLimit;    // a duration in the date's shape; hour, minute, second the clock's move time
    XDateTime gameDate;
    int32_t flags = 0;
    int32_t ingameLimit = 0;  // seconds
    int32_t revenueRounds = 0;
    int32_t alliesDensity = 0;

    XNetGameRecord() = default;
    XNetGameRecord(const XNetGameRecord&) = default;
    // A copy is the whole record, the bytes behind each text's terminator included: a record
    // written to a file or a peer after a copy carries nothing of the game it replaced.
    XNetGameRecord& operator=(const XNetGameRecord& other) = default;
    // The same game in the same state for the game synchronisation: id, texts, end-turn counts,
    // flags, revenue rounds and allies density.
    bool operator==(const XNetGameRecord& other) const;

    std::string Alias1() const;
    std::string Alias2() const;
    std::string Scenario() const;

    bool IsAgainstAI() const;
    bool IsIngameLimitUnlimited() const;
    bool IsBothPlaying() const;
    // The own player is one side, that side is to move and still playing.
    bool IsOwnTurn() const;
    // Alias 1 when alias 2 is the own alias, else alias 2.
    std::string GetOpponentAlias() const;
    // 1 when alias 1 is the own alias, else 2.
    int32_t OwnSide() const;
};
static_assert(offsetof(XNetGameRecord, alias1) == 4);
static_assert(offsetof(XNetGameRecord, alias2) == 36);
static_assert(offsetof(XNetGameRecord, scenario) == 68);
static_assert(offsetof(XNetGameRecord, state1) == 100);
static_assert(offsetof(XNetGameRecord, ended1) == 108);
static_assert(offsetof(XNetGameRecord, lastMove1) == 116);
static_assert(offsetof(XNetGameRecord, lastMove2) == 140);
static_assert(offsetof(XNetGameRecord, turnLimit) == 164);
static_assert(offsetof(XNetGameRecord, gameDate) == 188);
static_assert(offsetof(XNetGameRecord, flags) == 212);
static_assert(offsetof(XNetGameRecord, ingameLimit) == 216);
static_assert(offsetof(XNetGameRecord, revenueRounds) == 220);
static_assert(offsetof(XNetGameRecord, alliesDensity) == 224);
static_assert(sizeof(XNetGameRecord) == XNetGameRecord::kSize);

// Every byte of the record, the texts' tails included (the plain copy the store hands out).
inline void CopyWholeRecord(XNetGameRecord& to, const XNetGameRecord& from) {
    std::destroy_at(&to);
    std::construct_at(&to, from);
}

std::array<uint8_t, XNetGameRecord::kSize> SerializeGameRecord(const XNetGameRecord& record);
// False (out untouched) unless exactly one record's bytes are given.
bool ParseGameRecord(std::span<const uint8_t> bytes, XNetGameRecord& out);
