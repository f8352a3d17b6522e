#pragma once
// The application clock and the per-frame timer. The clock runs on the high-resolution counter
// (or, without one, on the millisecond tick count); it can be stopped and resumed, and stopped
// spans do not count as application time. Once per rendered frame enTimer::update reads it and
// publishes gEngineTime, gFrameTime and gTimeScale (core/base/engine_time.h).
#include <cstddef>
#include <cstdint>
#include <list>

// The time scale's target and the seconds left to glide to it.
extern float gTimeScaleTarget;
extern float gTimeScaleTransition;

// The high-resolution counter (the role of the performance counter). Tests install a fake.
class enPerformanceCounter {
public:
    virtual ~enPerformanceCounter() = default;
    // Ticks per second; false when there is no such counter.
    virtual bool frequency(int64_t* ticksPerSecond) = 0;
    virtual int64_t now() = 0;
};
// The counter timerInit asks; null restores the machine's steady clock.
void SetPerformanceCounter(enPerformanceCounter* counter);

enum enTimerCommand {
    kTimerReset = 0,         // application time restarts at 0
    kTimerStart = 1,         // resumes a stopped clock
    kTimerStop = 2,          // stops it
    kTimerAdvance = 3,       // moves a stopped clock on by a tenth of a second
    kTimerAbsoluteTime = 4,  // the counter itself, in seconds
    kTimerAppTime = 5,       // application time: since the reset, without the stopped spans
    kTimerElapsedTime = 6,   // since the previous elapsed-time query (or start or stop)
};

// On its first call picks the counter (the high-resolution one when asked and available, else
// the tick count) and makes the current moment application time 0. Later calls do nothing.
void timerInit(bool useHighResolution);
void timerStart();
void timerStop();
bool timerIsStopped();
// Seconds for the query kinds, 0 for the others; -1 for an unknown kind.
float timerCommand(int kind);
// Forgets the clock, so that the next timerInit starts afresh (engine shutdown, tests).
void timerShutdown();

// Sets the target and the transition; a transition below 1 ms takes effect at once.
void SetTimeScale(float target, float transitionSeconds);

class enTimer {
public:
    static constexpr size_t kMaxHistory = 15;

    enTimer() = default;
    virtual ~enTimer() = default;

    // The per-frame step: history of frame durations, gFrameTime, gEngineTime and the time-scale
    // glide.
    void update();
    // min(gFrameTime, frameStepCap).
    float getFrameDelta() const;

    // Set by work that stalls a frame (loading, a mode change): the next update reseeds the
    // history instead of recording the stall.
    bool resetRequest = false;
    // The largest step per-frame updates take.
    float frameStepCap = 0.2f;
    // Recent frame durations in seconds, newest first.
    std::list<float> history;
};
