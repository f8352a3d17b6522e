// The camera height step: the step from the frame time (cut to the cap, 25 times while paused),
// the amount truncated, and the amounts of Page Up, Page Down and the wheel.
#include "scene/camera/camera_height_step.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class RecordingHeightCamera : public enHeightChangeCamera {
public:
    void changeHeight(float step, int32_t amount) override { calls.emplace_back(step, amount); }
    std::vector<std::pair<float, int32_t>> calls;
};

TEST(CameraHeightStepTest, StepAndAmountOfEachCall) {
    struct Case {
        bool paused;
        float frameTime, cap, amount;
        float step;
        int32_t whole;
    };
    const Case cases[] = {
        {false, 0.016f, 0.2f, 1.0f, 0.016f, 1},    // Page Up, timer running
        {true, 0.001f, 0.2f, 1.0f, 0.025f, 1},     // paused: the floor of 1 ms, 25 times
        {false, 0.5f, 0.2f, -1.0f, 0.2f, -1},      // a long frame is cut to the cap
        {true, 0.5f, 0.1f, 1.0f, 2.5f, 1},         // a lowered cap, paused
        {false, 0.016f, 0.2f, 1.2f, 0.016f, 1},    // wheel 120
        {false, 0.016f, 0.2f, -2.4f, 0.016f, -2},  // wheel -240
        {false, 0.016f, 0.2f, 0.5f, 0.016f, 0},    // wheel 50: the camera does not move
        {false, 0.016f, 0.2f, -0.99f, 0.016f, 0},  // wheel -99
        {false, 0.016f, 0.2f, 1e30f, 0.016f, 1000000},
    };
    for (const Case& c : cases) {
        RecordingHeightCamera camera;
        ChangeCameraHeight(camera, c.amount, {c.paused, c.frameTime, c.cap});
        ASSERT_EQ(camera.calls.size(), 1u);
        EXPECT_FLOAT_EQ(camera.calls[0].first, c.step) << c.amount;
        EXPECT_EQ(camera.calls[0].second, c.whole) << c.amount;
    }
}

TEST(CameraHeightStepTest, KeysAndWheelAmounts) {
    EXPECT_EQ(CameraHeightKeyAmounts(false, false), std::vector<float>{});
    EXPECT_EQ(CameraHeightKeyAmounts(true, false), std::vector<float>{1.0f});
    EXPECT_EQ(CameraHeightKeyAmounts(false, true), std::vector<float>{-1.0f});
    EXPECT_EQ(CameraHeightKeyAmounts(true, true), (std::vector<float>{1.0f, -1.0f}));
    const std::pair<int32_t, int32_t> wheel[] = {{120, 1}, {-240, -2}, {50, 0}, {-99, 0}, {0, 0}, {360, 3}};
    for (const auto& [value, whole] : wheel) {
        RecordingHeightCamera camera;
        ChangeCameraHeight(camera, CameraHeightWheelAmount(value), {false, 0.016f, 0.2f});
        EXPECT_EQ(camera.calls.at(0).second, whole) << value;
    }
    // Both keys held: both calls, the raise first.
    RecordingHeightCamera camera;
    for (float amount : CameraHeightKeyAmounts(true, true))
        ChangeCameraHeight(camera, amount, {false, 0.016f, 0.2f});
    ASSERT_EQ(camera.calls.size(), 2u);
    EXPECT_EQ(camera.calls[0].second, 1);
    EXPECT_EQ(camera.calls[1].second, -1);
}

}  // namespace
