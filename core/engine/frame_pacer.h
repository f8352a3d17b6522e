#pragma once
// How long the main loop waits after each frame: frames start no closer than the display's
// refresh interval (60 a second where it cannot tell), so that a driver without vertical sync
// never spins the processor, and once the picture has stayed the same for a while the loop draws
// only a few frames a second until a window message (input) or a changed picture wakes it.
// Times are milliseconds on any steady clock the caller chooses, so that tests drive it by hand.
#include <cstdint>

// Turns the pacing of the engine's frames on for the program's own run (off: frames run as fast
// as they go, as tests and benchmarks drive them).
void EnableFramePacing(bool on);

class enFramePacer {
public:
    static constexpr int32_t kDefaultRate = 60;
    // Frames in a row with the same picture before the loop slows down: half a second.
    static constexpr int32_t kStillFramesToIdle = 30;
    // The slow loop's interval: a picture changed by a timer shows within it.
    static constexpr double kIdleIntervalMs = 250.0;

    struct Wait {
        // Waited in any case: the rest of the frame interval.
        double capMs = 0.0;
        // Waited after that while idle, ended early by a window message.
        double idleMs = 0.0;
    };

    // The display's refresh rate; outside 24..500 (unknown, or a virtual display's odd answer)
    // the default rate.
    void setRate(int32_t framesPerSecond);
    double intervalMs() const { return 1000.0 / rate_; }

    // After a drawn frame that ended at nowMs. signature: the picture's (the device's frame
    // signature), 0 when unknown, which counts as a changed picture.
    Wait afterFrame(double nowMs, uint64_t signature);
    // The loop resumes at nowMs after an idle wait (woken or not): the frame interval counts
    // from here.
    void resumed(double nowMs);
    // Input or anything else that will change the picture: the loop runs at full rate again.
    void wake() { stillFrames_ = 0; }

    bool idle() const { return stillFrames_ >= kStillFramesToIdle; }

private:
    int32_t rate_ = kDefaultRate;
    double next_ = 0.0;
    bool started_ = false;
    uint64_t lastSignature_ = 0;
    int32_t stillFrames_ = 0;
};
