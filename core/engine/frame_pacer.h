#pragma once
// How long the main loop waits after each frame. While the player acts (and a second after),
// frames start no closer than the display's refresh interval (60 a second where it cannot tell),
// so that a driver without vertical sync never spins the processor. Otherwise the screen shows
// only what moves by itself (the menu's replay, water, a camera flight), which needs no more than
// the calm rate, 30 a second, and no more of the processor than a calm share: where a frame costs
// much (a software rasterizer) the calm frames are spaced further apart, never beyond the timer's
// frame-step cap, so that time-based motion keeps its speed. Once the picture has stayed the same
// for a while the loop draws only a few frames a second until a window message (input) or a
// changed picture wakes it.
// Times are milliseconds on any steady clock the caller chooses, so that tests drive it by hand.
#include <algorithm>
#include <array>
#include <cstdint>

// Turns the pacing of the engine's frames on for the program's own run (off: frames run as fast
// as they go, as tests and benchmarks drive them).
void EnableFramePacing(bool on);

// The picture of the frame being made moves only slowly (a menu entry's pulse over a still
// screen): unless the player acts, the next frame may follow intervalMs after it. Asked anew by
// each frame that needs it; a frame that does not ask gets the calm rate again; 0 withdraws the
// frame's request.
void RequestGentleFrames(double intervalMs);
// The interval the frame being made asked for so far, 0 when none (what the pacing will take).
double GentleFramesAskedMs();

class enFramePacer {
public:
    static constexpr int32_t kDefaultRate = 60;
    // Frames in a row with the same picture before the loop slows down: half a second.
    static constexpr int32_t kStillFramesToIdle = 30;
    // The slow loop's interval: a picture changed by a timer shows within it.
    static constexpr double kIdleIntervalMs = 250.0;
    // The rate of a screen nobody acts on: enough for a slow replay and idle water.
    static constexpr int32_t kCalmRate = 30;
    // How long after the player's last input the full rate holds.
    static constexpr double kActingMs = 1000.0;
    // The processor share (in cores, every thread of the program) that calm frames may take.
    static constexpr double kCalmCores = 0.4;
    // The longest calm interval: the timer's frame-step cap, beyond which motion would slow.
    static constexpr double kCalmLongestMs = 200.0;

    struct Wait {
        // Waited in any case: the rest of the display's frame interval.
        double capMs = 0.0;
        // Waited after that (calm or idle), ended early by a window message.
        double idleMs = 0.0;
    };

    // The display's refresh rate; outside 24..500 (unknown, or a virtual display's odd answer)
    // the default rate.
    void setRate(int32_t framesPerSecond);
    double intervalMs() const { return 1000.0 / rate_; }

    // The player acted (a key or button held, the mouse moved) at nowMs: the full rate for
    // kActingMs from then. A picture that stays the same still idles (the window message that
    // brought the input ends an idle wait).
    void playerActed(double nowMs);
    bool acting(double nowMs) const { return nowMs < actingUntil_; }
    // The processor time (every thread) that the last frame's own work took, waits excluded.
    void frameCost(double cpuMs);
    // The only motion of the frame being made is slow: the calm interval after it is at least
    // intervalMs (up to kCalmLongestMs), for that one frame.
    void gentleMotion(double intervalMs) { gentleMs_ = intervalMs > 0.0 ? std::max(gentleMs_, intervalMs) : 0.0; }
    double gentleMotionMs() const { return gentleMs_; }
    // The interval of calm frames for the frame cost seen so far.
    double calmIntervalMs() const;

    // After a drawn frame that ended at nowMs. signature: the picture's (the device's frame
    // signature), 0 when unknown, which counts as a changed picture.
    Wait afterFrame(double nowMs, uint64_t signature);
    // The loop resumes at nowMs after an interruptible wait (woken or not): the frame interval
    // counts from here.
    void resumed(double nowMs);
    // A window message or anything else that may change the picture: out of idling.
    void wake() { stillFrames_ = 0; }

    bool idle() const { return stillFrames_ >= kStillFramesToIdle; }

private:
    int32_t rate_ = kDefaultRate;
    double next_ = 0.0;
    bool started_ = false;
    uint64_t lastSignature_ = 0;
    int32_t stillFrames_ = 0;
    double actingUntil_ = -1.0e300;
    double gentleMs_ = 0.0;
    // The processor time of the last frames, and their median; negative until one is known.
    static constexpr int32_t kCostFrames = 7;
    std::array<double, kCostFrames> costs_{};
    int32_t nextCost_ = 0;
    int32_t knownCosts_ = 0;
    double costMs_ = -1.0;
};
