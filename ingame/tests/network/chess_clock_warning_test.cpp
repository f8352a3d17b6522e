// The warning that a chess clock has run out: read on the clock of the side to move against the
// server's now, only in chess-clock games both players still play, shown once until that clock
// has time again.
#include <gtest/gtest.h>

#include <string>

#include "core/base/texts/text_table.h"
#include "core/tests/support/log_capture.h"
#include "ingame/network/chess_clock_warning.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/tests/phase_flow_test_support.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/modal_stack.h"

namespace chess_clock_warning_test {

// Checks the run-out warning at two levels. First the decision and its text are called directly,
// with the clocks, game states and server time given as plain values. Then the screen's
// UpdateStatus runs against a fake network whose record and time the tests change between frames,
// and the message boxes and log lines are counted. Both levels place clock starts relative to one
// fixed time, so the time left is the bank minus the seconds used, less whatever the fake server's
// time has moved on. The warned flag outlives a single call and is what keeps a warning from
// repeating.
constexpr int64_t kNow = 1700000000;  // the server's now
constexpr int32_t kDay = 86400;

XDateTime At(int64_t time) {
    XDateTime date;
    // A fatal assertion cannot be used in a function that returns a value, so a failed conversion
    // is recorded and the date is still returned.
    EXPECT_TRUE(date.FromTime(time));
    return date;
}

// Each player's clock is a week (in seconds) and started `used` seconds ago on the side to move.
XChessClock Clocks(int32_t bank1, int64_t used1, int32_t bank2, int64_t used2) {
    XChessClock clock;
    clock.count1 = bank1;
    // Moving the start back by the used seconds leaves bank - used on the clock: a week's bank
    // with a week less one second used has 1 second left.
    clock.time1 = At(kNow - used1);
    clock.count2 = bank2;
    clock.time2 = At(kNow - used2);
    return clock;
}

XClockOutCheck Check(int32_t flags, int32_t state1, int32_t state2, int32_t localSide, bool localToMove,
                     const XChessClock& clock) {
    XClockOutCheck check;
    check.flags = flags;
    check.states = {state1, state2};
    check.turnLimit.Set(2000, 0, 7, 0, 0, 0);
    check.clock = clock;
    check.localSide = localSide;
    check.localToMove = localToMove;
    check.serverNow = kNow;
    return check;
}

// Turns the result into a word so that a failed comparison prints something readable; kNone falls
// under the default.
const char* Name(XClockOutWarning w) {
    switch (w) {
        case XClockOutWarning::kLocal: return "local";
        case XClockOutWarning::kOpponent: return "opponent";
        default: return "none";
    }
}

TEST(ChessClockWarning, TheClockOfTheSideToMoveDecidesOnceUntilItHasTimeAgain) {
    // Zero seconds left already counts as run out, while lastSecond below, with one second left,
    // does not. The two pin the boundary from both sides.
    const XChessClock side1Out = Clocks(7 * kDay, 7 * kDay, 7 * kDay, 0);
    const XChessClock side2Out = Clocks(7 * kDay, 0, 7 * kDay, 8 * kDay);
    const XChessClock bothIn = Clocks(7 * kDay, 3 * kDay, 7 * kDay, 3 * kDay);
    const XChessClock lastSecond = Clocks(7 * kDay, 7 * kDay - 1, 7 * kDay, 0);
    const struct {
        const char* what;
        XClockOutCheck check;
        bool warnedBefore;
        // The clock read belongs to the local side when it is to move, otherwise to the other
        // side. With side 2 at home and not to move, side 1's clock decides and the result is
        // kOpponent.
        XClockOutWarning expected;
        bool warnedAfter;
    } cases[] = {
        {"own clock used up exactly", Check(0x80, 1, 1, 1, true, side1Out), false, XClockOutWarning::kLocal, true},
        {"already warned", Check(0x80, 1, 1, 1, true, side1Out), true, XClockOutWarning::kNone, true},
        {"a second left clears", Check(0x80, 1, 1, 1, true, lastSecond), true, XClockOutWarning::kNone, false},
        {"opponent's clock, opponent to move", Check(0x80, 1, 1, 1, false, side2Out), false,
         XClockOutWarning::kOpponent, true},
        {"side 2 at home, own clock out", Check(0x80, 1, 1, 2, true, side2Out), false, XClockOutWarning::kLocal,
         true},
        {"side 2 at home, side 1 to move and out", Check(0x80, 1, 1, 2, false, side1Out), false,
         XClockOutWarning::kOpponent, true},
        // The clock that does not run is not the one read.
        {"the other side's clock is out", Check(0x80, 1, 1, 1, true, side2Out), true, XClockOutWarning::kNone,
         false},
        {"both have time", Check(0x80, 1, 1, 1, false, bothIn), true, XClockOutWarning::kNone, false},
        // Outside a chess-clock game both still play, nothing is read: the flag stays.
        {"no chess clock", Check(0x7a, 1, 1, 1, true, side1Out), false, XClockOutWarning::kNone, false},
        {"no chess clock, warned", Check(0, 1, 1, 1, true, bothIn), true, XClockOutWarning::kNone, true},
        {"side 1 won", Check(0x80, 2, 4, 1, true, side1Out), false, XClockOutWarning::kNone, false},
        {"side 2 lost on time", Check(0x80, 1, 6, 1, true, side1Out), false, XClockOutWarning::kNone, false},
        {"side 2 surrendered", Check(0x80, 1, 5, 1, true, bothIn), true, XClockOutWarning::kNone, true},
    };
    for (const auto& c : cases) {
        // The step both reads and writes the flag, so each row works on its own copy and the value
        // left behind is checked as well as the result.
        bool warned = c.warnedBefore;
        EXPECT_STREQ(Name(StepChessClockOutWarning(c.check, warned)), Name(c.expected)) << c.what;
        EXPECT_EQ(warned, c.warnedAfter) << c.what;
    }
}

// The word depends on the number: 1 takes day_txt and 22 takes days_txt_234, but 14 takes days_txt
// although it also ends in 4.
TEST(ChessClockWarning, TheTextNamesTheClocksDaysInTheirWord) {
    gTextTable["ingame_chess_clock_out"] = L"Yours: %d %s";
    gTextTable["ingame_chess_clock_out_opp"] = L"Theirs: %d %s";
    gTextTable["day_txt"] = L"day";
    gTextTable["days_txt"] = L"days";
    gTextTable["days_txt_234"] = L"dni";
    EXPECT_EQ(ChessClockOutText(XClockOutWarning::kLocal, 14), L"Yours: 14 days");
    EXPECT_EQ(ChessClockOutText(XClockOutWarning::kOpponent, 1), L"Theirs: 1 day");
    EXPECT_EQ(ChessClockOutText(XClockOutWarning::kOpponent, 22), L"Theirs: 22 dni");
    for (const char* key : {"ingame_chess_clock_out", "ingame_chess_clock_out_opp", "day_txt", "days_txt",
                            "days_txt_234"})
        gTextTable.erase(key);
}

// Serves the same record whatever game is asked for, and a server time that stands still until a
// test moves it. Tests edit the fields directly, and the next UpdateStatus sees the change.
class WarningNet : public ingametest::FakeNet {
public:
    bool GetGameTurns(int32_t, XNetGameTurns* out) override {
        *out = turns;
        return true;
    }
    int64_t ServerNow() override { return now; }
    XNetGameTurns turns;
    int64_t now = kNow;
};

class ChessClockWarningScreenTest : public flowtest::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The warned flag belongs to the class and not to a screen, so one left by an earlier test
        // would suppress the box expected here. TearDown clears it again for the tests that
        // follow.
        XNetworkRoom::ForgetClockOutWarning();
        Game().SetModeFlags(kModeNetwork);
        Game().SetGameId(5);
        Game().SetPhase(kPhaseCombat);
        // Ten minutes, well below the 86400 at which the screen counts as having no in-game clock
        // and gives no warning.
        Game().chessClockLimit = 600.0f;
        warningNet.turns.chessClock = 900;
        warningNet.turns.flags = 0x80;
        warningNet.turns.states = {1, 1};
        warningNet.turns.turnLimit.Set(2000, 0, 14, 0, 0, 0);
        warningNet.present = {"Ann", "Bob"};
        SetNetPlay(&warningNet);
        gTextTable["ingame_chess_clock_out"] = L"Your clock: %d %s";
        gTextTable["ingame_chess_clock_out_opp"] = L"Their clock: %d %s";
        // Sides are 1 and 2, so 3 minus the local side is the opponent. The tests thus hold
        // whichever side the fixture puts on move.
        toMove = Game().IsLocalTurn() ? Game().GetLocalSide() : 3 - Game().GetLocalSide();
    }
    void TearDown() override {
        CloseAllModals();
        // warningNet is a member of this fixture, so the global pointer must go back to the base
        // fixture's net before the member is destroyed.
        SetNetPlay(&net);
        gTextTable.erase("ingame_chess_clock_out");
        gTextTable.erase("ingame_chess_clock_out_opp");
        XNetworkRoom::ForgetClockOutWarning();
        FlowFixture::TearDown();
    }
    // The clock of the side to move started `used` seconds before the server's now with a
    // bank of `bank`; the other side's has all its time.
    void ClockOfTheSideToMove(int32_t bank, int64_t used) {
        Game().chessClock = toMove == 1 ? Clocks(bank, used, 14 * kDay, 0) : Clocks(14 * kDay, 0, bank, used);
    }
    int Boxes() const {
        int n = 0;
        // The modal stack can hold other windows, so the cast picks out message boxes alone.
        for (XWin* win : gModalStack) n += dynamic_cast<XMessageBox*>(win) != nullptr;
        return n;
    }

    WarningNet warningNet;
    int32_t toMove = 1;
};

TEST_F(ChessClockWarningScreenTest, ARunOutClockIsToldOnceAndAgainAfterItHadTime) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    // The wording depends on who is to move, so the expected line is built from the same question
    // the fixture asked in SetUp.
    const std::string line = std::string("The chess clock of the ") +
                             (Game().IsLocalTurn() ? "local side" : "opponent") + " ran out in game 5";
    // One day of fourteen is used, which leaves 13 days and no box.
    ClockOfTheSideToMove(14 * kDay, kDay);
    screen->Network().UpdateStatus();
    EXPECT_EQ(Boxes(), 0);

    // The server's clock passes the end of the bank: one box, however many frames follow.
    warningNet.now = kNow + 13 * kDay;
    for (int frame = 0; frame < 4; ++frame) screen->Network().UpdateStatus();
    EXPECT_EQ(Boxes(), 1);
    EXPECT_EQ(log.Count(line), 1);
    EXPECT_TRUE(XNetworkRoom::ClockOutWarned());

    // Reloaded clocks with time on them clear the warning; running out again tells again.
    ClockOfTheSideToMove(30 * kDay, kDay);
    screen->Network().UpdateStatus();
    EXPECT_FALSE(XNetworkRoom::ClockOutWarned());
    ClockOfTheSideToMove(14 * kDay, 15 * kDay);
    screen->Network().UpdateStatus();
    // The first box was never closed, so the count is the sum of both warnings.
    EXPECT_EQ(Boxes(), 2);
    EXPECT_EQ(log.Count(line), 2);
}

TEST_F(ChessClockWarningScreenTest, NoWarningOutsideAChessClockGameBothPlayOrAfterTheGameIsDecided) {
    // The clock is a day overdue, so it would warn by itself; what holds the box back in a row is
    // the condition that row names.
    ClockOfTheSideToMove(kDay, 2 * kDay);
    const struct {
        const char* what;
        int32_t flags, state1, state2, victory, mode;
        float clock;
    } cases[] = {
        {"no chess-clock bit", 0x7a, 1, 1, 0, kModeNetwork, 600.0f},
        {"side 2 lost on time", 0x80, 1, 6, 0, kModeNetwork, 600.0f},
        {"the game is decided on screen", 0x80, 1, 1, 1, kModeNetwork, 600.0f},
        {"a replay of a network game", 0x80, 1, 1, 0, kModeNetwork | kModeReplay, 600.0f},
        {"no in-game clock", 0x80, 1, 1, 0, kModeNetwork, 86400.0f},
    };
    for (const auto& c : cases) {
        // Everything a row varies is set again, so nothing carries over from the row before. Boxes
        // are not closed in between, so one opened by a row would fail the later rows too.
        warningNet.turns.flags = c.flags;
        warningNet.turns.states = {c.state1, c.state2};
        screen->Phases().SetVictoryState(c.victory);
        Game().SetModeFlags(c.mode);
        Game().chessClockLimit = c.clock;
        screen->Network().UpdateStatus();
        EXPECT_EQ(Boxes(), 0) << c.what;
    }
}

}  // namespace chess_clock_warning_test
