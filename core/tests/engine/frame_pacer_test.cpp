// The frame pacer on a clock moved by hand: while the player acts, frames no closer than the
// refresh interval without drifting and no hurry after a stall; otherwise the calm rate, spaced
// further where frames cost much; and the slow rate on a still picture until it changes.
#include "core/engine/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

constexpr double kCalmMs = 1000.0 / enFramePacer::kCalmRate;

// Runs frames that each take workMs with the player acting, sleeping the pacer's cap wait after
// each; returns the time the last one ended.
double RunFrames(enFramePacer& pacer, double startMs, int frames, double workMs, uint64_t signature) {
    double now = startMs;
    for (int i = 0; i < frames; ++i) {
        now += workMs;
        pacer.playerActed(now);
        now += pacer.afterFrame(now, signature).capMs;
    }
    return now;
}

// Runs calm frames (nobody acts) of workMs wall time and cpuMs processor time each, waiting both
// parts of every wait in full; returns the frames per second over the run.
double CalmRate(enFramePacer& pacer, double& now, int frames, double workMs, double cpuMs) {
    const double start = now;
    for (int i = 0; i < frames; ++i) {
        now += workMs;
        pacer.frameCost(cpuMs);
        const enFramePacer::Wait wait = pacer.afterFrame(now, static_cast<uint64_t>(i + 1));
        now += wait.capMs;
        if (wait.idleMs > 0.0) {
            now += wait.idleMs;
            pacer.resumed(now);
        }
    }
    return frames * 1000.0 / (now - start);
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
    pacer.playerActed(now);
    now += pacer.afterFrame(now, 1).capMs;
    const double start = now;
    for (int i = 1; i <= 600; ++i) {
        now += 5.0;
        pacer.playerActed(now);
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
        pacer.playerActed(now);
        EXPECT_EQ(pacer.afterFrame(now, 0).capMs, 0.0);
    }
    // After a stall of a second, the next quick frame still waits its interval: no burst of
    // frames to catch up.
    now += 1000.0;
    pacer.playerActed(now);
    EXPECT_EQ(pacer.afterFrame(now, 0).capMs, 0.0);
    now += 1.0;
    pacer.playerActed(now);
    EXPECT_NEAR(pacer.afterFrame(now, 0).capMs, kFrameMs - 1.0, 1e-6);
}

TEST(FramePacerTest, AStillPictureSlowsTheLoopUntilThePictureChanges) {
    enFramePacer pacer;
    double now = RunFrames(pacer, 0.0, 1, 1.0, 7);
    // The same picture kStillFramesToIdle times in a row after the first: idle.
    for (int i = 1; i < enFramePacer::kStillFramesToIdle; ++i) {
        now += 1.0;
        pacer.playerActed(now);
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
    woken.playerActed(now);
    EXPECT_EQ(woken.afterFrame(now, 5).idleMs, 0.0);

}

TEST(FramePacerTest, NobodyActingGivesTheCalmRateAndInputTheFullRateForASecond) {
    enFramePacer pacer;
    double now = 0.0;
    // Cheap frames (a GPU): the calm rate exactly.
    EXPECT_NEAR(CalmRate(pacer, now, 300, 2.0, 2.0), enFramePacer::kCalmRate, 0.01);

    // The player moves the mouse once: the display's rate for a second, not longer.
    pacer.playerActed(now);
    const double actedAt = now;
    int fullRateFrames = 0;
    for (uint64_t picture = 1; now < actedAt + 3000.0; ++picture) {
        now += 2.0;
        const enFramePacer::Wait wait = pacer.afterFrame(now, picture);
        const bool full = wait.capMs + wait.idleMs < kCalmMs - 2.0 - 1e-6;
        EXPECT_EQ(full, now < actedAt + enFramePacer::kActingMs) << now - actedAt;
        fullRateFrames += full ? 1 : 0;
        now += wait.capMs;
        if (wait.idleMs > 0.0) {
            // The calm part of a wait is the one that input ends early: the display's is not.
            EXPECT_NEAR(wait.capMs, kFrameMs, 1e-6);
            now += wait.idleMs;
            pacer.resumed(now);
        }
    }
    EXPECT_NEAR(fullRateFrames, 60, 1);
}

TEST(FramePacerTest, CostlyCalmFramesAreSpacedToTheirShareUpToTheFrameStepCap) {
    // Processor time per frame (every thread) against the calm frame rate it gets.
    const struct {
        double workMs, cpuMs, fps;
    } cases[] = {
        {2.0, 2.0, 30.0},                                          // a GPU
        {8.0, 12.0, 30.0},                                         // 0.36 cores at 30: fits
        {20.0, 40.0, 1000.0 * enFramePacer::kCalmCores / 40.0},    // 10 a second
        {40.0, 100.0, 1000.0 / enFramePacer::kCalmLongestMs},      // capped: 5 a second
        {250.0, 600.0, 4.0},                                       // slower than the cap: as it goes
    };
    for (const auto& c : cases) {
        enFramePacer pacer;
        double now = 0.0;
        CalmRate(pacer, now, 30, c.workMs, c.cpuMs);
        EXPECT_NEAR(CalmRate(pacer, now, 200, c.workMs, c.cpuMs), c.fps, 0.05) << c.cpuMs;
    }
}

TEST(FramePacerTest, OneSlowFrameLeavesTheCalmIntervalAndALastingCostMovesIt) {
    enFramePacer pacer;
    for (int i = 0; i < 50; ++i) pacer.frameCost(4.0);
    EXPECT_NEAR(pacer.calmIntervalMs(), kCalmMs, 1e-6);
    // A load stalls one frame for a second of processor time, twice in a short while.
    pacer.frameCost(1000.0);
    pacer.frameCost(4.0);
    pacer.frameCost(1000.0);
    EXPECT_NEAR(pacer.calmIntervalMs(), kCalmMs, 1e-6);
    // A scene that costs 60 ms a frame from now on: spaced for its share within a few frames.
    for (int i = 0; i < 4; ++i) pacer.frameCost(60.0);
    EXPECT_NEAR(pacer.calmIntervalMs(), 60.0 / enFramePacer::kCalmCores, 1e-6);
    // A processor time below 0 (a clock that cannot tell) changes nothing.
    pacer.frameCost(-5.0);
    EXPECT_NEAR(pacer.calmIntervalMs(), 60.0 / enFramePacer::kCalmCores, 1e-6);
}

}  // namespace

namespace {

// A picture whose only motion is slow (a pulse) asks for gentle frames at each frame: the calm
// rate drops to the asked interval, never below the frame-step cap; the player's input brings the
// full rate back at once, and a frame that does not ask gets the calm rate again.
TEST(FramePacerTest, GentleMotionSpacesCalmFramesToTheAskedInterval) {
    const struct {
        double askedMs;
        double fps;
    } cases[] = {
        {100.0, 10.0},
        {10.0, enFramePacer::kCalmRate},                   // no faster than calm
        {1000.0, 1000.0 / enFramePacer::kCalmLongestMs},   // no slower than the cap
    };
    for (const auto& c : cases) {
        enFramePacer pacer;
        double now = 0.0;
        int frames = 0;
        const double start = now;
        for (; frames < 50; ++frames) {
            now += 2.0;
            pacer.frameCost(2.0);
            pacer.gentleMotion(c.askedMs);
            const enFramePacer::Wait wait = pacer.afterFrame(now, static_cast<uint64_t>(frames + 1));
            now += wait.capMs + wait.idleMs;
            if (wait.idleMs > 0.0) pacer.resumed(now);
        }
        EXPECT_NEAR(frames * 1000.0 / (now - start), c.fps, 0.05) << c.askedMs;
        // The player acts: the display's interval although the frame asks to be gentle.
        pacer.playerActed(now);
        pacer.gentleMotion(c.askedMs);
        now += 2.0;
        const enFramePacer::Wait acting = pacer.afterFrame(now, 999);
        EXPECT_LE(acting.capMs + acting.idleMs, kFrameMs + 1e-6) << c.askedMs;
    }
    // Asked once, gentle once: the next frame is calm again.
    enFramePacer pacer;
    double now = 0.0;
    pacer.gentleMotion(100.0);
    now += 2.0;
    enFramePacer::Wait wait = pacer.afterFrame(now, 1);
    EXPECT_NEAR(wait.capMs + wait.idleMs, 100.0, 1e-6);  // the first frame waits from its end
    now += wait.capMs + wait.idleMs;
    pacer.resumed(now);
    now += 2.0;
    wait = pacer.afterFrame(now, 2);
    EXPECT_NEAR(wait.capMs + wait.idleMs, kCalmMs - 2.0, 1e-6);
}

}  // namespace
