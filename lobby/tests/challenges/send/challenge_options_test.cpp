// The option fields of new challenges: turn limits in days and weeks (and minutes for QA games),
// in-game seconds, units sets, the record written from the controls and the record a send builds.
#include <gtest/gtest.h>

#include <string>

#include "core/base/user_data/user_folders.h"
#include "lobby/challenges/send/challenge_options.h"
#include "net/records/record_bytes.h"

namespace {

// Checks how the choices on a challenge page become the fields of a challenge record, without a
// server or a window. XChallengeControls goes through the single conversions and then through
// ReadSettingsInto, which updates an existing record, while BuildChallenge fills a record from
// XChallengeOptions and a send form. Built records name the local player by the global gOwnAlias,
// so the fixture sets it to "me" and puts the former value back after each test.
class ChallengeOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedAlias_ = gOwnAlias;
        gOwnAlias = "me";
    }
    void TearDown() override { gOwnAlias = savedAlias_; }

private:
    std::string savedAlias_;
};

// Without the chess clock the days count and the weeks are ignored. With it the limit is weeks
// times 7: 3 weeks give 21, and the 5 days play no part.
TEST_F(ChallengeOptionsTest, LimitsBecomeDaysWeeksAndSeconds) {
    struct Case {
        bool chessClock;
        int32_t days, weeks;
        bool qa;
        int32_t kind;
        int32_t dayField, minuteField;
    };
    // A week count of 0 is taken as one week, and the AI page gives 7 days although 1 is chosen.
    const Case cases[] = {
        {false, 5, 3, false, 0, 5, 0},
        {true, 5, 1, false, 0, 7, 0},
        {true, 5, 2, false, 0, 14, 0},
        {true, 5, 3, false, 0, 21, 0},
        {true, 5, 4, false, 0, 28, 0},
        {true, 5, 0, false, 0, 7, 0},    // the weeks list is missing
        {true, 5, 3, true, 0, 0, 21},    // QA games run on minutes
        {false, 5, 3, true, 0, 5, 0},    // QA changes nothing without the chess clock
        {false, 1, 3, false, kChallengePageAI, 7, 0},
    };
    for (const Case& c : cases) {
        XChallengeControls controls;
        controls.chessClock = c.chessClock;
        controls.turnLimitDays = c.days;
        controls.weeksPerPlayer = c.weeks;
        controls.qa = c.qa;
        controls.kind = c.kind;
        const XDateTime limit = ChallengeTurnLimit(controls);
        // The limit is a length of time kept in date fields: year and month stay at 2000 and 0,
        // and the length goes into day or minute.
        EXPECT_EQ(limit.year, 2000);
        EXPECT_EQ(limit.month, 0);
        EXPECT_EQ(limit.day, c.dayField) << c.weeks << " weeks, chess clock " << c.chessClock;
        EXPECT_EQ(limit.minute, c.minuteField);
        EXPECT_EQ(limit.hour, 0);
        EXPECT_EQ(limit.second, 0);
    }

    XChallengeControls controls;
    // Minutes times 60, for the no-limit choice too: its 7260 seconds are 121 minutes, so no limit
    // travels as an ordinary number.
    for (auto [minutes, seconds] : {std::pair{120, 7200}, {kIngameNoLimitMinutes, 7260}, {5, 300}}) {
        controls.ingameMinutes = minutes;
        EXPECT_EQ(ReadChallengeOptions(controls).ingameSeconds, seconds);
    }
}

TEST_F(ChallengeOptionsTest, UnitSetsFollowThePage) {
    // Set 2 turns into 32 when offered, whereas a scenario's built-in set 2 is kept as it is
    // further down.
    EXPECT_EQ(OfferedUnitSet(2), 32);
    EXPECT_EQ(OfferedUnitSet(8), 8);
    EXPECT_EQ(OfferedUnitSet(64), 64);

    XChallengeControls dialog;
    dialog.unitSet = 8;
    EXPECT_EQ(ChallengeUnitSet(dialog), 8);
    // The settings of ai pile up from step to step: the built-in set 2 wins while the extended
    // choice, which alone gives 64, is still on.
    XChallengeControls ai;
    ai.kind = kChallengePageAI;
    ai.unitSet = 8;  // the AI page has no units list
    EXPECT_EQ(ChallengeUnitSet(ai), 32);
    ai.aiExtendedSet = true;
    EXPECT_EQ(ChallengeUnitSet(ai), 64);
    ai.builtInUnitSet = 2;
    EXPECT_EQ(ChallengeUnitSet(ai), 2);
    ai.chessClock = true;  // never on the AI page
    EXPECT_FALSE(ReadChallengeOptions(ai).chessClock);
}

TEST_F(ChallengeOptionsTest, SettingsGoIntoARecordAndLeaveTheRestAlone) {
    XChallengeRecord record;
    SetFieldText(record.alias1, "me");
    record.kindFlags = kChallengeChessClock | kChallengeRated | 0x40;
    XChallengeControls controls;
    controls.scenarioFile = "Red_Sand.scl";
    controls.turnLimitDays = 3;
    controls.ingameMinutes = 30;
    controls.revenueRounds = 20;
    controls.alliesDensity = 4;
    controls.unitSet = 8;
    ReadSettingsInto(controls, record);
    // The scenario is stored in lower case and without its .scl ending.
    EXPECT_EQ(record.Scenario(), "red_sand");
    EXPECT_EQ(record.turnLimit.day, 3);
    EXPECT_EQ(record.ingameLimit, 1800);
    EXPECT_EQ(record.revenueRounds, 20);
    EXPECT_EQ(record.alliesDensity, 4);
    // Chess clock off clears 0x80 only; the units bits are replaced.
    EXPECT_EQ(record.kindFlags, kChallengeRated | 8u);
    EXPECT_EQ(record.Alias1(), "me");

    controls.unitSet = 7;  // no units set: the bits stay
    controls.chessClock = true;
    ReadSettingsInto(controls, record);
    EXPECT_EQ(record.kindFlags, kChallengeRated | kChallengeChessClock | 8u);
}

// With kSideFirst the sender takes the second seat, otherwise the first; a random side differs
// from kSideSecond by sideOption alone. The agreement names the sender's own side in each case.
TEST_F(ChallengeOptionsTest, ASentChallengeNamesItsSidesRanksAndTerms) {
    XChallengeOptions options;
    options.scenario = "islands4";
    options.ingameSeconds = 7260;
    options.unitSet = 64;
    struct Case {
        int32_t side;
        bool personal;
        const char* alias1;
        const char* alias2;
        int32_t open1, open2, agreement, random;
    };
    const Case cases[] = {
        {kSideFirst, false, "admin", "me", 1, 0, kAgreedSide2, 0},
        {kSideSecond, false, "me", "admin", 0, 1, kAgreedSide1, 0},
        {kSideRandom, false, "me", "admin", 0, 1, kAgreedSide1, 1},
        {kSideFirst, true, "bob", "me", 0, 0, kAgreedSide2, 0},
        {kSideSecond, true, "me", "bob", 0, 0, kAgreedSide1, 0},
    };
    for (const Case& c : cases) {
        options.side = c.side;
        XChallengeSendForm form;
        form.personal = c.personal;
        // A public challenge has admin in the other seat and marks that seat open; a personal one
        // names bob and opens neither.
        form.opponent = c.personal ? "bob" : "";
        XChallengeRecord record;
        ASSERT_TRUE(BuildChallenge(options, form, record));
        EXPECT_EQ(record.Alias1(), c.alias1) << c.side << c.personal;
        EXPECT_EQ(record.Alias2(), c.alias2) << c.side << c.personal;
        EXPECT_EQ(record.openSeat1, c.open1);
        EXPECT_EQ(record.openSeat2, c.open2);
        EXPECT_EQ(record.agreement, c.agreement);
        EXPECT_EQ(record.sideOption, c.random);
        EXPECT_EQ(record.clientVersion, ClientVersionCode());
        EXPECT_EQ(record.id, 0);
        EXPECT_EQ(record.status, 2);
        EXPECT_EQ(record.Scenario(), "islands4");
        EXPECT_EQ(record.ingameLimit, 7260);
        EXPECT_EQ(record.kindFlags, 64u | kChallengeRated);
    }

    XChallengeSendForm form;
    form.lowestRank = 9;
    form.highestRank = 4;  // given in reverse order: stored swapped
    form.gamesOffered = 3;
    form.rated = false;
    form.message = "good luck";
    options.chessClock = true;
    XChallengeRecord record;
    ASSERT_TRUE(BuildChallenge(options, form, record));
    EXPECT_EQ(record.lowestRank, 4);
    EXPECT_EQ(record.highestRank, 9);
    EXPECT_EQ(record.gamesOffered, 3);
    EXPECT_EQ(record.kindFlags, 64u | kChallengeChessClock | kChallengeUnrated);
    EXPECT_STREQ(record.text, "good luck");
    form.lowestRank = 0;  // out of range ids are held to the ranks a challenge can name
    form.highestRank = 12;
    // The same record is filled again: 0 rises to 1 and 12 falls to 11, replacing the earlier 4
    // and 9.
    ASSERT_TRUE(BuildChallenge(options, form, record));
    EXPECT_EQ(record.lowestRank, 1);
    EXPECT_EQ(record.highestRank, 11);

    // This form's opponent was left empty, so making it personal is enough for BuildChallenge to
    // return false.
    form.personal = true;  // without an opponent nothing is built
    EXPECT_FALSE(BuildChallenge(options, form, record));
}

}  // namespace
