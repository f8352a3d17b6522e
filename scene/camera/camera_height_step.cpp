/*
 * Turns key and wheel amounts into one camera height change per call, with the step length taken
 * from the frame clock.
 */
#include "scene/camera/camera_height_step.h"

#include <algorithm>
#include <cmath>

void ChangeCameraHeight(enHeightChangeCamera& camera, float amount, const enCameraHeightClock& clock) {
    const float factor = clock.timerPaused ? kPausedCameraHeightFactor : 1.0f;
    // The cap keeps one long frame from making the camera jump.
    const float step = std::min(clock.frameTime, clock.frameStepCap);
    // A wheel value far outside any device's range is kept within an integer.
    const float whole = std::trunc(std::clamp(amount, -1e6f, 1e6f));
    // NaN passes through the clamp and has no integer value, so it becomes 0. Paused, a 0.001
    // frame gives a step of 0.025.
    camera.changeHeight(step * factor, static_cast<int32_t>(std::isnan(whole) ? 0.0f : whole));
}

std::vector<float> CameraHeightKeyAmounts(bool pageUpDown, bool pageDownDown) {
    std::vector<float> amounts;
    if (pageUpDown) amounts.push_back(1.0f);
    if (pageDownDown) amounts.push_back(-1.0f);
    return amounts;
}

float CameraHeightWheelAmount(int32_t wheel) {
    return static_cast<float>(wheel) / 100.0f;
}
