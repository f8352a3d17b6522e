#include "core/engine/frame_pacer.h"

#include <algorithm>
#include <array>

void enFramePacer::setRate(int32_t framesPerSecond) {
    rate_ = framesPerSecond >= 24 && framesPerSecond <= 500 ? framesPerSecond : kDefaultRate;
}

void enFramePacer::playerActed(double nowMs) {
    actingUntil_ = nowMs + kActingMs;
}

void enFramePacer::frameCost(double cpuMs) {
    if (cpuMs < 0.0) return;
    costs_[nextCost_] = cpuMs;
    nextCost_ = (nextCost_ + 1) % kCostFrames;
    knownCosts_ = std::min(knownCosts_ + 1, kCostFrames);
    // The median: a single slow frame (a load) does not move the calm interval, a lasting change
    // does within a few frames.
    std::array<double, kCostFrames> sorted = costs_;
    const size_t known = static_cast<size_t>(std::clamp(knownCosts_, 1, kCostFrames));
    std::nth_element(sorted.begin(), sorted.begin() + known / 2, sorted.begin() + known);
    costMs_ = sorted[known / 2];
}

double enFramePacer::calmIntervalMs() const {
    const double shortest = std::max(intervalMs(), 1000.0 / kCalmRate);
    const double forShare = costMs_ > 0.0 ? costMs_ / kCalmCores : 0.0;
    return std::max(shortest, std::min(forShare, kCalmLongestMs));
}

enFramePacer::Wait enFramePacer::afterFrame(double nowMs, uint64_t signature) {
    if (signature != 0 && signature == lastSignature_)
        stillFrames_ = std::min(stillFrames_ + 1, kStillFramesToIdle);
    else
        stillFrames_ = 0;
    lastSignature_ = signature;
    double interval = acting(nowMs) ? intervalMs() : calmIntervalMs();
    if (!acting(nowMs) && gentleMs_ > 0.0) interval = std::max(interval, std::min(gentleMs_, kCalmLongestMs));
    gentleMs_ = 0.0;
    // The next frame's slot follows this one's, so that waits do not add up to a slower rate; a
    // loop that fell behind by more than a frame starts afresh instead of hurrying to catch up.
    next_ = started_ ? next_ + interval : nowMs + interval;
    started_ = true;
    if (next_ < nowMs - interval) next_ = nowMs;
    const double rest = std::max(0.0, next_ - nowMs);
    Wait wait;
    // Input ends a calm wait early, never the display's own interval.
    wait.capMs = std::min(rest, intervalMs());
    wait.idleMs = rest - wait.capMs;
    if (idle()) wait.idleMs = std::max(wait.idleMs, kIdleIntervalMs - wait.capMs);
    return wait;
}

void enFramePacer::resumed(double nowMs) {
    next_ = nowMs;
    started_ = true;
}
