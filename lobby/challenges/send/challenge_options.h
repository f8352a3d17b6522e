#pragma once
// The option fields of a new challenge as the challenge pages set them: the values their option
// lists hold turned into the turn time limit (days, or weeks per player with the chess clock), the
// in-game limit in seconds, the units set and the kind flags, written into an XChallengeOptions or
// straight into a challenge record; and the record a send-challenge page builds from them.
#include <cstdint>
#include <string>

#include "core/base/date_time.h"
#include "net/records/challenge_record.h"

// Page kind of the games against the built-in AI opponents (fewer options).
inline constexpr int32_t kChallengePageAI = 2;
// Side codes of the side badge.
inline constexpr int32_t kSideFirst = 0;
inline constexpr int32_t kSideSecond = 1;
inline constexpr int32_t kSideRandom = 2;
// The in-game list's entry for no limit, in minutes.
inline constexpr int32_t kIngameNoLimitMinutes = 121;
// The units sets offered, and the one the challenge dialog falls back to.
inline constexpr int32_t kUnitSetDefault = 32;
inline constexpr int32_t kUnitSetNotOffered = 2;
// Ranks a challenge can name.
inline constexpr int32_t kLowestRank = 1;
inline constexpr int32_t kHighestRank = 11;

// The selected values of the page's option controls (the entry ids of its lists).
struct XChallengeControls {
    int32_t kind = 0;               // kChallengePageAI or the challenge dialog's 0
    std::string scenarioFile;       // selected scenario item, with extension; empty for none
    bool chessClock = false;        // the box (never on the AI page)
    int32_t turnLimitDays = 7;      // 1, 2, 3, 5, 7, 14
    int32_t weeksPerPlayer = 1;     // 1..4; 0 when the list is missing
    int32_t ingameMinutes = 15;     // 5 ... 120, or kIngameNoLimitMinutes
    int32_t revenueRounds = 10;
    int32_t alliesDensity = 1;
    int32_t unitSet = kUnitSetDefault;
    int32_t side = kSideFirst;
    bool qa = false;                // [misc] "QA": chess-clock limits in minutes for test games
    bool aiExtendedSet = false;     // [Misc] "AIPlayExtendedSet"
    int32_t builtInUnitSet = 0;     // a built-in scenario's own units set, 0 for none
};

// The options a challenge is made of.
struct XChallengeOptions {
    std::string scenario;           // file name up to its first '.', lower case
    XDateTime turnLimit;            // January 2000; the day field holds the days
    int32_t ingameSeconds = 900;
    int32_t revenueRounds = 10;
    int32_t alliesDensity = 1;
    int32_t unitSet = kUnitSetDefault;
    bool chessClock = false;
    int32_t side = kSideFirst;

    XChallengeOptions();
};

// What the send-challenge page adds to the options.
struct XChallengeSendForm {
    bool personal = false;
    std::string opponent;           // personal mode: the chosen player
    int32_t lowestRank = kLowestRank;    // the rank lists' entry ids
    int32_t highestRank = kHighestRank;
    int32_t gamesOffered = 1;
    bool rated = true;              // the rating box
    std::string message;            // typed when sending, 8-bit
};

// 2, 8, 16, 32 or 64: a value the kind flags can carry as units set.
bool IsUnitSetValue(int32_t value);
// A scenario file name as challenges carry it: up to its first '.', lower case.
std::string ChallengeScenarioName(const std::string& fileName);
// The turn time limit: the days (the chess clock's weeks times 7) in the day field, or with QA
// and the chess clock in the minute field.
XDateTime ChallengeTurnLimit(const XChallengeControls& controls);
// The units set the options carry: the list's value on the challenge dialog, on the AI page the
// built-in scenario's own set or 64 / 32 by the extended-set setting.
int32_t ChallengeUnitSet(const XChallengeControls& controls);
// The challenge dialog never keeps the units set it does not offer: 2 becomes the default.
int32_t OfferedUnitSet(int32_t selected);
XChallengeOptions ReadChallengeOptions(const XChallengeControls& controls);
// Writes the controls into a record (scenario, limits, rounds, density, units set, chess clock);
// every other field and kind flag stays.
void ReadSettingsInto(const XChallengeControls& controls, XChallengeRecord& record);
// The record the send-challenge page sends; false in personal mode without an opponent.
bool BuildChallenge(const XChallengeOptions& options, const XChallengeSendForm& form, XChallengeRecord& record);
