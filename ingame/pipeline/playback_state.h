#pragma once
// The playback of pending commands as it stands between frames: when the next command may come,
// the camera's state word and the command it was flown to, and the pause of the playback bar.
#include <array>
#include <cstdint>
#include <set>

class XBasicCmd;

struct XPlaybackState {
    // Camera state word: idle, and the state a click or key sends a flight to (fly back).
    static constexpr int32_t kCameraIdle = -1;
    static constexpr int32_t kCameraFlyBack = 3;

    // Engine time before which the next pending command waits.
    float nextCommandTime = 0.0f;
    int32_t cameraState = kCameraIdle;
    // The shown command the camera was last flown to, and how many flights it has had.
    const XBasicCmd* flownCommand = nullptr;
    int32_t flightsToCommand = 0;
    // Targets whose shots have had a close camera.
    std::set<int32_t> cameraShownUnits;
    // Engine time of the last frame taken from the persona's commands.
    float lastPersonaPull = 0.0f;
    // The playback bar's pause.
    uint8_t playbackPaused = 0;
    // The victory check has run after the scenario events of the commands shown since the last
    // command entered the history.
    uint8_t victoryCheckDone = 0;
};

// Process-wide: the camera and playback as they were when a close camera started (the camera
// flies back to them), and the commands an observer still has to catch up with (the playback
// counts it down).
struct XPlaybackGlobals {
    float closeCameraPosition[3] = {0.0f, 0.0f, 0.0f};
    float closeCameraAngles[3] = {0.0f, 0.0f, 0.0f};
    float closeCameraPace = 1.0f;
    int32_t closeCameraUnit = 0;
    int32_t observerCatchUp = 0;
};
