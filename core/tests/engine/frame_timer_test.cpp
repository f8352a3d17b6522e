/*
 * Checks the application clock and the per-frame timer on time that moves only when a test says
 * so. A fake performance counter and a manual tick clock are installed before timerInit, which
 * settles which of them the clock runs on; moving one and then calling update gives a frame of
 * exact length. The clock, frame time and time scale are shared by the whole process, so the
 * fixture resets them around each test. The cases then follow a frame's length through the history
 * into the smoothed frame time, the engine time and the time scale's glide.
 */
#include "core/engine/frame_timer.h"

#include <gtest/gtest.h>

#include "core/base/engine_time.h"
#include "platform/sys/clock.h"

namespace {

// A counter of one tick per microsecond that moves only when told.
class FakeCounter : public enPerformanceCounter {
public:
    bool frequency(int64_t* ticksPerSecond) override {
        *ticksPerSecond = 1000000;
        return available;
    }
    int64_t now() override { return ticks; }
    void AdvanceMs(double ms) { ticks += static_cast<int64_t>(ms * 1000.0); }

    bool available = true;
    int64_t ticks = 5000000000;  // the machine has run a while: application time is not this
};

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPerformanceCounter(&counter);
        plat::SetClock(&ticks);
        timerShutdown();
        gEngineTime = 0.0f;
        gFrameTime = 0.001f;
        gTimeScale = 1.0f;
        gTimeScaleTarget = 1.0f;
        gTimeScaleTransition = 0.0f;
    }
    void TearDown() override {
        // The counter and tick clock are members of this fixture, so the pointers handed to the
        // engine and platform are cleared before it is destroyed.
        timerShutdown();
        SetPerformanceCounter(nullptr);
        plat::SetClock(nullptr);
    }
    // One frame of the given length, then the timer's step.
    void Frame(enTimer& timer, double ms) {
        counter.AdvanceMs(ms);
        timer.update();
    }

    FakeCounter counter;
    plat::ManualClock ticks{1000};
};

TEST_F(FrameTimerTest, ApplicationTimeStartsAtInitAndSkipsStoppedSpans) {
    timerInit(true);
    EXPECT_FLOAT_EQ(timerCommand(kTimerAppTime), 0.0f);
    counter.AdvanceMs(1500);
    EXPECT_NEAR(timerCommand(kTimerAppTime), 1.5f, 1e-6);

    timerStop();
    const float atStop = timerCommand(kTimerAppTime);
    counter.AdvanceMs(2000);
    EXPECT_FLOAT_EQ(timerCommand(kTimerAppTime), atStop) << "a stopped clock reads the same";
    EXPECT_TRUE(timerIsStopped());

    timerStop();  // a second stop keeps the first stop time
    counter.AdvanceMs(1000);
    timerStart();
    EXPECT_NEAR(timerCommand(kTimerAppTime), 1.5f, 1e-6) << "the stopped three seconds do not count";
    counter.AdvanceMs(250);
    EXPECT_NEAR(timerCommand(kTimerAppTime), 1.75f, 1e-6);
}

TEST_F(FrameTimerTest, CommandKinds) {
    timerInit(true);
    counter.AdvanceMs(100);
    EXPECT_NEAR(timerCommand(kTimerElapsedTime), 0.1f, 1e-6);
    counter.AdvanceMs(40);
    EXPECT_NEAR(timerCommand(kTimerElapsedTime), 0.04f, 1e-6) << "since the previous query";
    // The fake counter starts at 5,000,000,000 ticks, or 5000 s; a float near that size moves in
    // steps of about 0.0005, hence the wider tolerance.
    EXPECT_NEAR(timerCommand(kTimerAbsoluteTime), 5000.14f, 1e-2);

    timerStop();
    timerCommand(kTimerAdvance);
    EXPECT_NEAR(timerCommand(kTimerAppTime), 0.24f, 1e-6) << "a stopped clock advances by 0.1 s";

    counter.AdvanceMs(500);
    timerCommand(kTimerReset);
    EXPECT_FALSE(timerIsStopped());
    EXPECT_FLOAT_EQ(timerCommand(kTimerAppTime), 0.0f);
    EXPECT_FLOAT_EQ(timerCommand(99), -1.0f);
}

TEST_F(FrameTimerTest, WithoutTheCounterTheClockRunsOnTheTickCount) {
    counter.available = false;
    ticks.Set(0xFFFFFF00u);  // the tick count wraps after 49 days; the clock keeps counting up
    timerInit(true);
    ticks.Advance(250);
    counter.AdvanceMs(10000);  // not read
    EXPECT_NEAR(timerCommand(kTimerAppTime), 0.25f, 1e-6);
    // The start lies 256 ms before the wrap: 250 ms stops 6 short of it, and these 262 carry the
    // count past it, for 512 ms in all.
    ticks.Advance(262);
    EXPECT_NEAR(timerCommand(kTimerAppTime), 0.512f, 1e-6);
}

TEST_F(FrameTimerTest, FrameTimeIsTheMeanOfTheLastFifteenFrames) {
    timerInit(true);
    enTimer timer;
    Frame(timer, 0);  // the first frame measures from application time 0
    for (int i = 0; i < 14; ++i) Frame(timer, 20);
    EXPECT_EQ(timer.history.size(), 15u);
    // Thirty frames of 10 ms push the 20 ms ones out of the mean, while the engine time still sums
    // every frame: 14 x 20 + 30 x 10 = 580 ms.
    for (int i = 0; i < 30; ++i) Frame(timer, 10);
    EXPECT_EQ(timer.history.size(), enTimer::kMaxHistory);
    EXPECT_NEAR(gFrameTime, 0.010f, 1e-5);
    EXPECT_NEAR(gEngineTime, 0.58f, 1e-4) << "the clock of the last update";
    EXPECT_NEAR(timer.getFrameDelta(), 0.010f, 1e-5);
    timer.frameStepCap = 0.004f;
    EXPECT_FLOAT_EQ(timer.getFrameDelta(), 0.004f);
}

TEST_F(FrameTimerTest, FramesFasterThanAMillisecondGiveOneMillisecond) {
    timerInit(true);
    enTimer timer;
    Frame(timer, 0);
    for (int i = 0; i < 20; ++i) Frame(timer, 0.2);
    EXPECT_FLOAT_EQ(gFrameTime, 0.001f);
}

TEST_F(FrameTimerTest, ResetRequestKeepsTheMiddleEntryInsteadOfTheStall) {
    timerInit(true);
    enTimer timer;
    // Newest first the history will hold 40, 30, 20, 10 ms.
    Frame(timer, 0);
    // Drops the entry of the zero-length frame, so that exactly four remain when the reset picks
    // index 4 / 2 = 2, the 20 ms one.
    timer.history.clear();
    for (double ms : {10.0, 20.0, 30.0, 40.0}) Frame(timer, ms);
    timer.resetRequest = true;
    Frame(timer, 3000);  // a load stalled this frame
    ASSERT_EQ(timer.history.size(), 1u);
    EXPECT_NEAR(timer.history.front(), 0.020f, 1e-6) << "entry 4 / 2 from the newest";
    EXPECT_NEAR(gFrameTime, 0.020f, 1e-6);
    EXPECT_FALSE(timer.resetRequest);

    timer.history.clear();
    timer.resetRequest = true;
    Frame(timer, 5000);
    EXPECT_NEAR(gFrameTime, 0.005f, 1e-6) << "an empty history gives 5 ms";
}

TEST_F(FrameTimerTest, TimeScaleGlidesToItsTarget) {
    timerInit(true);
    enTimer timer;
    Frame(timer, 0);
    // Fifteen equal frames on an empty history fix the frame time at 0.1 s, the step the glide
    // below is reckoned with.
    timer.history.clear();
    for (int i = 0; i < 15; ++i) Frame(timer, 100);

    SetTimeScale(3.0f, 0.0f);
    EXPECT_FLOAT_EQ(gTimeScale, 3.0f) << "no transition: at once";

    SetTimeScale(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(gTimeScale, 3.0f);
    Frame(timer, 100);
    EXPECT_NEAR(gTimeScale, 2.9f, 1e-4) << "a twentieth of the way after 0.1 s of 2 s";
    float previous = gTimeScale;
    int frames = 1;
    // The exact comparison needs the scale to land on its target, not just near it; the limit of
    // 100 ends the loop if it does not. At 0.1 a frame the way from 3 to 1 takes 20 frames, the
    // one above included.
    while (gTimeScale != 1.0f && frames < 100) {
        Frame(timer, 100);
        EXPECT_LE(gTimeScale, previous);
        previous = gTimeScale;
        ++frames;
    }
    EXPECT_FLOAT_EQ(gTimeScale, 1.0f);
    EXPECT_NEAR(frames, 20, 1) << "about two seconds of frames";
    EXPECT_FLOAT_EQ(gTimeScaleTransition, 0.0f);
}

}  // namespace
