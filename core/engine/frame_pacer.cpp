#include "core/engine/frame_pacer.h"

#include <algorithm>

void enFramePacer::setRate(int32_t framesPerSecond) {
    rate_ = framesPerSecond >= 24 && framesPerSecond <= 500 ? framesPerSecond : kDefaultRate;
}

enFramePacer::Wait enFramePacer::afterFrame(double nowMs, uint64_t signature) {
    if (signature != 0 && signature == lastSignature_)
        stillFrames_ = std::min(stillFrames_ + 1, kStillFramesToIdle);
    else
        stillFrames_ = 0;
    lastSignature_ = signature;
    const double interval = intervalMs();
    // The next frame's slot follows this one's, so that waits do not add up to a slower rate; a
    // loop that fell behind by more than a frame starts afresh instead of hurrying to catch up.
    next_ = started_ ? next_ + interval : nowMs + interval;
    started_ = true;
    if (next_ < nowMs - interval) next_ = nowMs;
    Wait wait;
    wait.capMs = std::max(0.0, next_ - nowMs);
    if (idle()) wait.idleMs = std::max(0.0, kIdleIntervalMs - wait.capMs);
    return wait;
}

void enFramePacer::resumed(double nowMs) {
    next_ = nowMs;
    started_ = true;
}
