/*
 * One process-wide clock, held in gClock, feeds the engine's frame timing. Time queries, stops and
 * resumes go through timerCommand, which starts the clock itself if nobody has. Once a frame
 * enTimer::update takes the application time from it, averages the recent frame durations and
 * moves the time scale toward its target. The results land in globals, and the next update
 * measures from the gEngineTime the last one left.
 */
#include "core/engine/frame_timer.h"

#include <chrono>

#include "core/base/engine_time.h"
#include "platform/sys/clock.h"

float gTimeScaleTarget = 1.0f;
float gTimeScaleTransition = 0.0f;

namespace {

class SteadyCounter : public enPerformanceCounter {
public:
    bool frequency(int64_t* ticksPerSecond) override {
        *ticksPerSecond = 1000000000;
        return true;
    }
    int64_t now() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

enPerformanceCounter* gCounterOverride = nullptr;

enPerformanceCounter& Counter() {
    static SteadyCounter steady;
    return gCounterOverride ? *gCounterOverride : steady;
}

// The clock, in ticks of its own frequency: the counter's, or milliseconds of the tick count
// (unwrapped to 64 bits, so the 49-day wrap of the tick count does not jump the clock).
struct Clock {
    bool initialised = false;
    bool useCounter = false;
    int64_t frequency = 1000;
    int64_t baseTime = 0;
    int64_t lastElapsedTime = 0;
    int64_t stopTime = 0;
    bool stopped = false;
    uint32_t lastTick = 0;
    int64_t tickHigh = 0;
};
Clock gClock;

int64_t ReadClock() {
    if (gClock.useCounter) return Counter().now();
    const uint32_t tick = plat::TickCountMs();
    // A tick below the last one means the 32-bit count wrapped: after 4294967290, a tick of 4
    // reads as 4294967300, ten milliseconds on. This needs at least one read in every 49 days.
    if (tick < gClock.lastTick) gClock.tickHigh += int64_t{1} << 32;
    gClock.lastTick = tick;
    return gClock.tickHigh + tick;
}

}  // namespace

// The frequency is taken once, in timerInit, but now() is asked of the current counter, so install
// a counter before timerInit or after timerShutdown.
void SetPerformanceCounter(enPerformanceCounter* counter) {
    gCounterOverride = counter;
}

void timerInit(bool useHighResolution) {
    if (gClock.initialised) return;
    gClock = Clock{};
    gClock.initialised = true;
    int64_t frequency = 0;
    if (useHighResolution && Counter().frequency(&frequency) && frequency > 0) {
        gClock.useCounter = true;
        gClock.frequency = frequency;
    } else {
        gClock.lastTick = plat::TickCountMs();
    }
    // Application time counts from here: seconds since the machine started would not fit the
    // float times of the engine with millisecond precision.
    gClock.baseTime = ReadClock();
    gClock.lastElapsedTime = gClock.baseTime;
}

void timerShutdown() {
    gClock = Clock{};
}

float timerCommand(int kind) {
    if (!gClock.initialised) timerInit(true);
    // A stopped clock reads its stop time; a reset makes the real present application time 0.
    const bool useStopTime =
        gClock.stopped && kind != kTimerStart && kind != kTimerAbsoluteTime && kind != kTimerReset;
    const int64_t now = useStopTime ? gClock.stopTime : ReadClock();
    const double frequency = static_cast<double>(gClock.frequency);
    switch (kind) {
        case kTimerReset:
            gClock.baseTime = now;
            gClock.lastElapsedTime = now;
            gClock.stopTime = 0;
            gClock.stopped = false;
            return 0.0f;
        case kTimerStart:
            // The stopped span moves into baseTime: stopped at 5 s and resumed at 8 s, the base
            // moves 3 s and application time goes on from 5 s.
            if (gClock.stopped) gClock.baseTime += now - gClock.stopTime;
            gClock.stopTime = 0;
            gClock.lastElapsedTime = now;
            gClock.stopped = false;
            return 0.0f;
        case kTimerStop:
            // A repeated stop keeps the first stop time; otherwise part of the stopped span would
            // count as application time.
            if (!gClock.stopped) gClock.stopTime = now;
            gClock.lastElapsedTime = gClock.stopTime;
            gClock.stopped = true;
            return 0.0f;
        case kTimerAdvance:
            if (gClock.stopped) gClock.stopTime += gClock.frequency / 10;
            return 0.0f;
        case kTimerAbsoluteTime:
            return static_cast<float>(static_cast<double>(now) / frequency);
        case kTimerAppTime:
            // Subtracting in whole ticks first leaves only the small difference to be rounded to
            // float.
            return static_cast<float>(static_cast<double>(now - gClock.baseTime) / frequency);
        case kTimerElapsedTime: {
            const double elapsed = static_cast<double>(now - gClock.lastElapsedTime) / frequency;
            gClock.lastElapsedTime = now;
            return static_cast<float>(elapsed);
        }
        default:
            return -1.0f;
    }
}

void timerStart() {
    timerCommand(kTimerStart);
}
void timerStop() {
    timerCommand(kTimerStop);
}
bool timerIsStopped() {
    return gClock.stopped;
}

void SetTimeScale(float target, float transitionSeconds) {
    gTimeScaleTarget = target;
    gTimeScaleTransition = transitionSeconds;
    if (transitionSeconds < 0.001f) gTimeScale = target;
}

void enTimer::update() {
    const float now = timerCommand(kTimerAppTime);
    if (resetRequest) {
        // One stalled frame must not turn into a huge step: keep a typical recent duration.
        float typical = 0.005f;
        if (!history.empty()) {
            auto it = history.begin();
            std::advance(it, static_cast<std::ptrdiff_t>(history.size() / 2));
            typical = *it;
        }
        // The duration kept is the entry halfway by age, not a sorted median: the eighth newest of
        // 15, or 5 ms without history. gEngineTime still moves to now below, so the next update
        // does not measure the stall either.
        history.assign(1, typical);
        resetRequest = false;
    } else {
        history.push_front(now - gEngineTime);
    }
    while (history.size() > kMaxHistory) history.pop_back();

    float sum = 0.0f;
    for (float d : history) sum += d;
    // The average spreads a spike: 14 frames of 10 ms and one of 160 ms give 20 ms.
    gFrameTime = sum / static_cast<float>(history.size());
    gEngineTime = now;
    if (gFrameTime < 0.001f) gFrameTime = 0.001f;

    // Snapping when less than a frame is left also keeps a zero transition out of the division
    // below, since gFrameTime is at least 1 ms here.
    if (gFrameTime > gTimeScaleTransition) {
        gTimeScale = gTimeScaleTarget;
        gTimeScaleTransition = 0.0f;
    } else {
        // Dividing by the time left makes the glide linear: from 1 to 0 over 1 s, frames of 0.25 s
        // give 0.75, 0.5, 0.25 and 0.
        gTimeScale += gFrameTime * (gTimeScaleTarget - gTimeScale) / gTimeScaleTransition;
        gTimeScaleTransition -= gFrameTime;
    }
}

float enTimer::getFrameDelta() const {
    return gFrameTime < frameStepCap ? gFrameTime : frameStepCap;
}
