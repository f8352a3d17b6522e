// Durations, move limits, plural words and clock texts of the lobby.
#include <gtest/gtest.h>

#include "core/base/texts/text_table.h"
#include "net/files/game_files.h"
#include "net/records/record_bytes.h"
#include "net/rules/lobby_texts.h"
#include "net/store/server_time.h"
#include "net/tests/net_test_support.h"

namespace {

// Texts that show their arguments.
class Texts {
public:
    Texts() {
        // The table is global, so the whole of it is copied before a key is replaced, and the
        // destructor puts it back for later tests.
        saved_ = gTextTable;
        // DurationText chooses among a key and its suffixed forms: the plain key with days,
        // _no_days below one day, and _frost for the appended extra time.
        Set("k", L"%d %s %d:%d:%d");
        Set("k_no_days", L"%02d:%02d:%02d");
        Set("k_frost", L" +%d:%d:%d");
        Set("day_txt", L"day");
        Set("days_txt", L"days");
        Set("days_txt_234", L"dni");
        Set("ni_056", L"UP");
        Set("ni_056a", L"UP2");
        Set("ni_001d", L"%d %s %d:%d:%d");
        Set("ni_001d_no_days", L"%d:%d:%d");
        Set("ni_001d_frost", L" (%d:%d:%d)");
        Set("ni_001a", L"%d %s");
        Set("bad", L"%s%s%n");
    }
    ~Texts() { gTextTable = saved_; }
    void Set(const char* key, const wchar_t* text) { gTextTable[key] = text; }

private:
    XTextTable saved_;
};

}  // namespace

TEST(LobbyTextsTest, DurationTexts) {
    Texts texts;
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit; 3661 lacks the day and takes the padded
    // _no_days text.
    EXPECT_EQ(DurationText(90061, "k", 0), L"1 day 1:1:1");
    EXPECT_EQ(DurationText(3661, "k", 0), L"01:01:01");
    EXPECT_EQ(DurationText(3661, "k", 3723), L"01:01:01 +1:2:3");
    EXPECT_EQ(DurationText(-1, "k", 0), L"");
    // A table text with placeholders that do not match its arguments is not handed to printf.
    const std::wstring hostile = DurationText(90061, "bad", 0);
    EXPECT_NE(hostile.find(L"%n"), std::wstring::npos);
}

TEST(LobbyTextsTest, WordsAndLimits) {
    Texts texts;
    struct Case {
        int32_t n;
        const wchar_t* word;
    } days[] = {{1, L"day"}, {2, L"dni"}, {5, L"days"}, {11, L"days"}, {21, L"days"}, {22, L"dni"}, {-2, L"days"}};
    // 2 and 22 use the _234 word, but 21 does not return to the singular, and the negative count
    // takes the general plural.
    for (const Case& c : days) EXPECT_EQ(DayWord(c.n), c.word) << c.n;
    // Day 5 is taken as it is. Day 4, or another year or month, gives the default of 14.
    EXPECT_EQ(MoveLimitDays(nettest::Date(2000, 0, 5)), 5);
    EXPECT_EQ(MoveLimitDays(nettest::Date(2000, 0, 4)), 14);
    EXPECT_EQ(MoveLimitDays(nettest::Date(2001, 0, 5)), 14);
    EXPECT_EQ(MoveLimitDays(nettest::Date(2000, 1, 5)), 14);
    EXPECT_TRUE(IsBlankText(" \t"));
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_FALSE(IsBlankText(" x"));
}

TEST(LobbyTextsTest, TurnExpiryOnTheServerClock) {
    nettest::NetScratch scratch;
    XNetGameRecord game;
    SetFieldText(game.alias1, "Tester");
    SetFieldText(game.alias2, "Bob");
    // Day 1 means a limit of 86400 seconds. The two last moves below sit one second short of it
    // and exactly on it, and the exact one has expired.
    game.turnLimit.Set(2000, 0, 1, 0, 0, 0);
    game.lastMove1.FromTime(nettest::gTestNow - 86399);
    EXPECT_FALSE(IsTurnTimeExpired(game));
    game.lastMove1.FromTime(nettest::gTestNow - 86400);
    EXPECT_TRUE(IsTurnTimeExpired(game));
    // The same elapsed time no longer counts once the opponent is an AI.
    SetFieldText(game.alias2, "Oren_AI");
    EXPECT_FALSE(IsTurnTimeExpired(game));
    // A date in the (server-corrected) future is no time ago.
    XDateTime future;
    future.FromTime(nettest::gTestNow + 500);
    EXPECT_EQ(SecondsSince(future), 0);
}

TEST(LobbyTextsTest, ClockUsedUpExactlyIsUp) {
    nettest::NetScratch scratch;
    Texts texts;
    ASSERT_TRUE(MakeGameFolder(1));
    XChessClock clock;
    clock.count1 = 300;
    clock.time1.FromTime(nettest::gTestNow - 300);  // side 1 runs and has used its whole bank
    clock.count2 = 7200;
    ASSERT_TRUE(WriteGameClock(1, clock));
    std::wstring t1, t2;
    EXPECT_EQ(ClockStatusText(1, XDateTime{}, true, &t1, &t2), 1);
    EXPECT_EQ(t1, L"UP");
    EXPECT_EQ(t2, L"2:0:0");
    // No clock was written for game 2, so the status is -1, and null text outputs are accepted
    // here.
    EXPECT_EQ(ClockStatusText(2, XDateTime{}, true, nullptr, nullptr), -1);
    int64_t remaining = -7, allowance = -7;
    EXPECT_EQ(GameClockTimeLeft(1, XDateTime{}, false, remaining, allowance, true), 1);
    // The starting -7 shows that the value is written. It is the stored bank of 300, not the 0
    // left after 300 elapsed seconds.
    EXPECT_EQ(remaining, 300);
}
