#pragma once
// The camera height step of the battlefield view: Page Up and Page Down (each frame they are held)
// and the mouse wheel raise and lower the engine camera. The view calls ChangeCameraHeight with
// the amounts below; the camera itself (enCamera::changeHeight) moves by its height speed x step
// x the whole amount and keeps to its limits.
#include <cstdint>
#include <vector>

// The camera as the step sees it.
class enHeightChangeCamera {
public:
    virtual ~enHeightChangeCamera() = default;
    virtual void changeHeight(float step, int32_t amount) = 0;
};

// The clocks the step reads: whether the engine timer is paused, gFrameTime and the timer's
// frame-step cap.
struct enCameraHeightClock {
    bool timerPaused = false;
    float frameTime = 0.0f;
    float frameStepCap = 0.2f;
};

// While the timer is paused the frame time sits at its floor (1 ms), so the step is 25 times
// larger then, to keep the camera's speed.
constexpr float kPausedCameraHeightFactor = 25.0f;

// camera.changeHeight(min(frame time, cap) x factor, amount truncated toward zero).
void ChangeCameraHeight(enHeightChangeCamera& camera, float amount, const enCameraHeightClock& clock);

// The amounts of one frame's keys: +1 for Page Up held, -1 for Page Down held, both in that order.
std::vector<float> CameraHeightKeyAmounts(bool pageUpDown, bool pageDownDown);
// The amount of a wheel value: the value / 100 (120 gives 1, -240 gives -2, 50 gives 0).
float CameraHeightWheelAmount(int32_t wheel);
