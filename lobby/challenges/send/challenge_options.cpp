/*
 * Turns the values picked on a challenge page into the fields of a challenge record.
 * ReadChallengeOptions converts the raw control values, with helpers for the scenario name, turn
 * limit and units set, and two paths use its result: ReadSettingsInto overwrites the option fields
 * of an existing record, while BuildChallenge starts from an empty one and adds the seats, ranks
 * and rating of the send form. What differs on the AI page is settled during the conversion, so
 * neither path tests the page kind.
 */
#include "lobby/challenges/send/challenge_options.h"

#include <algorithm>
#include <cctype>

#include "core/base/user_data/user_folders.h"
#include "net/records/record_bytes.h"

namespace {

constexpr int32_t kLimitYear = 2000;
constexpr int32_t kDaysPerWeek = 7;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kUnitSetExtended = 64;
constexpr int32_t kChangeCreated = 2;

// A value that is no units set leaves the kind flags as they are.
void SetUnitSetBits(XChallengeRecord& record, int32_t unitSet) {
    // The old set's bits go first: changing 32 to 8 must leave 8, not both bits.
    if (IsUnitSetValue(unitSet))
        record.kindFlags = (record.kindFlags & ~kChallengeUnitSetMask) | static_cast<uint32_t>(unitSet);
}

}  // namespace

bool IsUnitSetValue(int32_t value) {
    return value == 2 || value == 8 || value == 16 || value == 32 || value == 64;
}

XChallengeOptions::XChallengeOptions() {
    turnLimit.Set(kLimitYear, 0, 7, 0, 0, 0);
}

std::string ChallengeScenarioName(const std::string& fileName) {
    // Without a '.' find returns npos and substr keeps the whole name; "Big.Map.v2" becomes "big".
    // The cast below is needed because tolower is undefined for negative char values.
    std::string name = fileName.substr(0, fileName.find('.'));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Three weeks on the chess clock give 21 days, or 21 minutes with qa; 0 weeks fall back to 7 days.
// The AI page gets 7 days whatever the other controls hold.
XDateTime ChallengeTurnLimit(const XChallengeControls& controls) {
    int32_t days = kDaysPerWeek;
    if (controls.kind != kChallengePageAI) {
        if (!controls.chessClock) {
            days = controls.turnLimitDays;
        } else {
            days = controls.weeksPerPlayer > 0 ? controls.weeksPerPlayer * kDaysPerWeek : kDaysPerWeek;
        }
    }
    XDateTime limit;
    if (controls.qa && controls.chessClock && controls.kind != kChallengePageAI)
        limit.Set(kLimitYear, 0, 0, 0, days, 0);
    else
        limit.Set(kLimitYear, 0, days, 0, 0, 0);
    return limit;
}

int32_t ChallengeUnitSet(const XChallengeControls& controls) {
    if (controls.kind != kChallengePageAI) return controls.unitSet;
    if (IsUnitSetValue(controls.builtInUnitSet)) return controls.builtInUnitSet;
    return controls.aiExtendedSet ? kUnitSetExtended : kUnitSetDefault;
}

int32_t OfferedUnitSet(int32_t selected) {
    return selected == kUnitSetNotOffered ? kUnitSetDefault : selected;
}

XChallengeOptions ReadChallengeOptions(const XChallengeControls& controls) {
    XChallengeOptions options;
    if (!controls.scenarioFile.empty()) options.scenario = ChallengeScenarioName(controls.scenarioFile);
    options.turnLimit = ChallengeTurnLimit(controls);
    // The no-limit entry has no special case here: 121 minutes become 7260 seconds.
    options.ingameSeconds = controls.ingameMinutes * kSecondsPerMinute;
    options.revenueRounds = controls.revenueRounds;
    options.alliesDensity = controls.alliesDensity;
    options.unitSet = ChallengeUnitSet(controls);
    options.chessClock = controls.kind != kChallengePageAI && controls.chessClock;
    options.side = controls.side;
    return options;
}

void ReadSettingsInto(const XChallengeControls& controls, XChallengeRecord& record) {
    const XChallengeOptions options = ReadChallengeOptions(controls);
    // Without a selected scenario options.scenario is empty, and writing it would wipe the name
    // the record already has.
    if (!controls.scenarioFile.empty()) SetFieldText(record.scenario, options.scenario);
    record.turnLimit = options.turnLimit;
    record.alliesDensity = options.alliesDensity;
    record.ingameLimit = options.ingameSeconds;
    record.revenueRounds = options.revenueRounds;
    SetUnitSetBits(record, options.unitSet);
    // The record may come with the flag set, so switching the clock off has to clear it.
    if (options.chessClock)
        record.kindFlags |= kChallengeChessClock;
    else
        record.kindFlags &= ~kChallengeChessClock;
}

bool BuildChallenge(const XChallengeOptions& options, const XChallengeSendForm& form, XChallengeRecord& record) {
    // The reset comes before the opponent check, so a caller that gets false has already lost the
    // record's former content.
    record = XChallengeRecord();
    if (form.personal && form.opponent.empty()) return false;
    record.clientVersion = ClientVersionCode();
    const std::string other = form.personal ? form.opponent : std::string(kOpenSeatAlias);
    // The own alias takes seat 1 for the second or random side and seat 2 otherwise. The agreement
    // names the own seat, and in public mode the other seat is marked open.
    if (options.side == kSideSecond || options.side == kSideRandom) {
        SetFieldText(record.alias1, gOwnAlias);
        SetFieldText(record.alias2, other);
        record.openSeat2 = form.personal ? 0 : 1;
        record.agreement = kAgreedSide1;
    } else {
        SetFieldText(record.alias2, gOwnAlias);
        SetFieldText(record.alias1, other);
        record.openSeat1 = form.personal ? 0 : 1;
        record.agreement = kAgreedSide2;
    }
    // The ranks come as the lists' entry ids, never by comparing their texts: two ranks whose
    // texts read alike in a translation must not fall back to the widest range.
    record.lowestRank = std::clamp(form.lowestRank, kLowestRank, kHighestRank);
    record.highestRank = std::clamp(form.highestRank, kLowestRank, kHighestRank);
    // Runs after the clamping, so both ends are valid ranks: a lowest of 9 with a highest of 4
    // becomes 4 to 9.
    if (record.highestRank < record.lowestRank) std::swap(record.lowestRank, record.highestRank);
    // Random shares its seating with the second side; only this field tells the two apart.
    record.sideOption = options.side == kSideRandom ? 1 : 0;
    record.gamesOffered = form.gamesOffered;
    record.status = kChangeCreated;
    SetFieldText(record.scenario, options.scenario);
    record.turnLimit = options.turnLimit;
    SetFieldText(record.text, form.message);
    SetUnitSetBits(record, options.unitSet);
    if (options.chessClock) record.kindFlags |= kChallengeChessClock;
    // Sets one rating flag and clears the other, so a record does not carry both.
    if (form.rated)
        record.kindFlags = (record.kindFlags | kChallengeRated) & ~kChallengeUnrated;
    else
        record.kindFlags = (record.kindFlags | kChallengeUnrated) & ~kChallengeRated;
    record.ingameLimit = options.ingameSeconds;
    record.revenueRounds = options.revenueRounds;
    record.alliesDensity = options.alliesDensity;
    return true;
}
