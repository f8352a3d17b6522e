// The frame pacer on a clock moved by hand: frames no closer than the refresh interval without
// drifting, no hurry after a stall, and the slow rate on a still picture until it changes.
#include "core/engine/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// Runs frames that each take workMs, sleeping the pacer's cap wait after each; returns the
// time the last one ended.
double RunFrames(enFramePacer& pacer, double startMs, int frames, double workMs, uint64_t signature) {
    double now = startMs;
    for (int i = 0; i < frames; ++i) {
        now += workMs;
        now += pacer.afterFrame(now, signature).capMs;
    }
    return now;
}

TEST(FramePacerTest, RateIsTheDisplaysOrSixtyWhenItCannotTell) {
    const struct {
        int32_t display;
        double intervalMs;
    } cases[] = {{0, kFrameMs}, {-1, kFrameMs}, {1, kFrameMs}, {23, kFrameMs}, {24, 1000.0 / 24},
                 {75, 1000.0 / 75}, {144, 1000.0 / 144}, {500, 2.0}, {501, kFrameMs}};
    for (const auto& c : cases) {
        enFramePacer pacer;
        pacer.setRate(c.display);
        EXPECT_DOUBLE_EQ(pacer.intervalMs(), c.intervalMs) << c.display;
    }
}

TEST(FramePacerTest, QuickFramesWaitTheRestOfTheIntervalWithoutDrifting) {
    enFramePacer pacer;
    double now = 1000.0;
    now += 2.0;
    // The first frame waits a whole interval from its end: its start is unknown.
    now += pacer.afterFrame(now, 1).capMs;
    const double start = now;
    for (int i = 1; i <= 600; ++i) {
        now += 5.0;
        const enFramePacer::Wait wait = pacer.afterFrame(now, static_cast<uint64_t>(i + 1));
        EXPECT_NEAR(wait.capMs, kFrameMs - 5.0, 1e-6);
        EXPECT_EQ(wait.idleMs, 0.0);
        now += wait.capMs;
    }
    // Ten seconds of frames at sixty a second: no more, no less.
    EXPECT_NEAR(now - start, 600 * kFrameMs, 1e-6);
}

TEST(FramePacerTest, SlowFramesDoNotWaitAndAStallIsNotMadeUpInAHurry) {
    enFramePacer pacer;
    double now = RunFrames(pacer, 0.0, 3, 1.0, 0);
    // Frames slower than the interval are never held back.
    for (int i = 0; i < 5; ++i) {
        now += 30.0;
        EXPECT_EQ(pacer.afterFrame(now, 0).capMs, 0.0);
    }
    // After a stall of a second, the next quick frame still waits its interval: no burst of
    // frames to catch up.
    now += 1000.0;
    EXPECT_EQ(pacer.afterFrame(now, 0).capMs, 0.0);
    now += 1.0;
    EXPECT_NEAR(pacer.afterFrame(now, 0).capMs, kFrameMs - 1.0, 1e-6);
}

TEST(FramePacerTest, AStillPictureSlowsTheLoopUntilThePictureChanges) {
    enFramePacer pacer;
    double now = RunFrames(pacer, 0.0, 1, 1.0, 7);
    // The same picture kStillFramesToIdle times in a row after the first: idle.
    for (int i = 1; i < enFramePacer::kStillFramesToIdle; ++i) {
        now += 1.0;
        const enFramePacer::Wait wait = pacer.afterFrame(now, 7);
        EXPECT_EQ(wait.idleMs, 0.0) << i;
        now += wait.capMs;
    }
    now += 1.0;
    enFramePacer::Wait wait = pacer.afterFrame(now, 7);
    EXPECT_TRUE(pacer.idle());
    EXPECT_NEAR(wait.capMs + wait.idleMs, enFramePacer::kIdleIntervalMs, 1e-6);
    now += wait.capMs + wait.idleMs;
    pacer.resumed(now);

    // A changed picture: full rate at once, its cap counted from where the loop resumed.
    now += 1.0;
    wait = pacer.afterFrame(now, 8);
    EXPECT_FALSE(pacer.idle());
    EXPECT_EQ(wait.idleMs, 0.0);
    EXPECT_LT(wait.capMs, kFrameMs);
}

TEST(FramePacerTest, UnknownPicturesAndInputKeepTheFullRate) {
    enFramePacer unknown;
    RunFrames(unknown, 0.0, 100, 1.0, 0);
    EXPECT_FALSE(unknown.idle());

    enFramePacer woken;
    double now = RunFrames(woken, 0.0, 100, 1.0, 5);
    ASSERT_TRUE(woken.idle());
    woken.wake();
    EXPECT_FALSE(woken.idle());
    // The same picture again counts towards idling anew.
    now += 1.0;
    EXPECT_EQ(woken.afterFrame(now, 5).idleMs, 0.0);
}

}  // namespace
