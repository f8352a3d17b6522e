// The chess clock of a network game frame by frame: when it counts, what it shows, when it beeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "ingame/network/chess_clock_status.h"

namespace {

// Drives the per-frame step of a chess clock with hand-built frames, without a screen or a server.
// A step takes the clock and the second last shown, and returns the new clock, its text and
// colour, and whether the text changed or a beep is due. The caller must feed the returned clock
// into the next step and keep the shown second between steps, since a text is new only when that
// second differs. The tests cover the one-day limit, the conditions that hold the clock, a run
// down past zero, and the colours.
TEST(ChessClockStatusTest, ADayOrMoreIsNeitherCountedNorShown) {
    XClockFrame frame;
    frame.delta = 0.5f;
    frame.localToMove = true;
    for (float clock : {86400.0f, 86400.5f, 200000.0f}) {
        // No clock used here comes near this value, so an unchanged text must come from the
        // one-day limit and not from a matching second.
        int32_t shown = -1000000;
        const XClockStep step = StepChessClock(clock, shown, frame);
        EXPECT_EQ(step.clock, clock);
        EXPECT_FALSE(step.textChanged);
        EXPECT_FALSE(step.beep);
        EXPECT_EQ(shown, -1000000);
    }
    int32_t shown = -1000000;
    // Just under a day the clock counts: 86399.9 - 0.5 = 86399.4, shown as 1439 minutes and 59
    // seconds, since minutes are not folded into hours.
    const XClockStep below = StepChessClock(86399.9f, shown, frame);
    EXPECT_TRUE(below.textChanged);
    EXPECT_EQ(below.text, L"1439:59");
}

TEST(ChessClockStatusTest, TheClockStandsWhileTheGameHasNotStartedOrTheTurnIsShown) {
    struct Case {
        bool session;
        int32_t presence, side, side1Ended;
        bool showMovement, toMove, persona, paused;
        bool counts;
    };
    const Case cases[] = {
        {true, 1, 2, 0, false, false, false, false, false},  // side 2 before side 1's first turn
        {true, 2, 2, 0, false, false, false, false, true},   // both present: it runs
        {false, 1, 2, 0, false, false, false, false, true},  // no server session
        {true, 1, 1, 0, false, true, false, false, true},    // side 1 plays its first turn
        {true, 1, 2, 1, false, false, false, false, true},
        {false, 2, 1, 3, true, true, false, false, false},   // the opponent's turn shown to the mover
        {false, 2, 1, 3, true, false, false, false, true},
        {false, 2, 1, 3, false, true, true, true, false},    // persona game, playback paused
        {false, 2, 1, 3, false, true, false, true, true},    // a pause counts only in persona games
    };
    for (const Case& c : cases) {
        XClockFrame frame;
        frame.serverSessionOn = c.session;
        frame.presence = c.presence;
        frame.localSide = c.side;
        frame.side1EndTurns = c.side1Ended;
        frame.showMovement = c.showMovement;
        frame.localToMove = c.toMove;
        frame.personaGame = c.persona;
        frame.playbackPaused = c.paused;
        EXPECT_EQ(ChessClockCounts(frame), c.counts) << &c - cases;
        frame.delta = 0.25f;
        int32_t shown = 100;
        // The step must agree with ChessClockCounts: a quarter second goes off a running clock,
        // and a standing one comes back unchanged. The streamed index names the failing row.
        EXPECT_FLOAT_EQ(StepChessClock(100.0f, shown, frame).clock, c.counts ? 99.75f : 100.0f) << &c - cases;
    }
}

// Sixty steps of 0.25 take the clock from 12 to -3, and 0.25 is exact in binary, so no second is
// skipped. The first step gives 11.75, shown as 00:11; texts[10] is 00:01, and texts[11] is the
// time-out text, reached at 0.75. Beeps run from 10 down to 1, ten in all, with none for the
// time-out text.
TEST(ChessClockStatusTest, TheBeepSoundsOnceASecondFromBeepTimeDownOnTheOwnTurn) {
    gTextTable["net_time_out"] = L"TIME OUT";
    for (bool toMove : {true, false}) {
        XClockFrame frame;
        frame.delta = 0.25f;
        frame.localToMove = toMove;
        frame.beepTime = 10;
        float clock = 12.0f;
        int32_t shown = 12;
        std::vector<std::wstring> texts;
        std::vector<std::wstring> beeps;
        for (int i = 0; i < 60; ++i) {
            const XClockStep step = StepChessClock(clock, shown, frame);
            clock = step.clock;
            if (step.textChanged) texts.push_back(step.text);
            if (step.beep) beeps.push_back(step.text);
        }
        ASSERT_GE(texts.size(), 13u);
        EXPECT_EQ(texts.front(), L"00:11");
        EXPECT_EQ(texts[1], L"00:10");
        EXPECT_EQ(texts[11], L"TIME OUT");
        if (toMove) {
            ASSERT_EQ(beeps.size(), 10u);
            EXPECT_EQ(beeps.front(), L"00:10");
            EXPECT_EQ(beeps.back(), L"00:01");
        } else {
            EXPECT_TRUE(beeps.empty());
        }
    }
    gTextTable.erase("net_time_out");
}

TEST(ChessClockStatusTest, GreenWhenMovingMatchesPlayingSideTwo) {
    struct Case {
        bool toMove;
        int32_t side;
        uint32_t colour;
    };
    for (const Case& c : {Case{true, 2, 0x00FF00u}, Case{false, 1, 0x00FF00u}, Case{true, 1, 0xFF0000u},
                          Case{false, 2, 0xFF0000u}}) {
        XClockFrame frame;
        frame.localToMove = c.toMove;
        frame.localSide = c.side;
        int32_t shown = 0;
        EXPECT_EQ(StepChessClock(75.0f, shown, frame).colour, c.colour) << c.toMove << c.side;
        // The call above left 75 in shown, so a second step from the same clock finds nothing new
        // to draw.
        EXPECT_EQ(StepChessClock(75.0f, shown, frame).textChanged, false);
    }
    EXPECT_EQ(ChessClockText(75), L"01:15");
    EXPECT_EQ(ChessClockText(3600), L"60:00");
}

}  // namespace
