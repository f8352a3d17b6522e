#pragma once
// The engine's record of graphics options, read from the Graphix section of settings.ini and
// applied as a whole by enEngine::setVideoMode (start-up, Alt+Enter, the options dialogs).
// This holds the fields the engine shell itself reads; the quality presets, the sound volumes
// and the shading options join it with the renderer and the sound device.
#include <cstdint>

struct enEngineSettings {
    int32_t cpuSharing = -1;  // milliseconds slept per frame; below 0 no sleep
    int32_t width = 1024;
    int32_t height = 768;
    int32_t refreshRate = 60;
    int32_t vSync = 1;
    float gamma = 1.0f;
    float cameraMinHeight = 100.0f;
    float cameraMaxHeight = 900.0f;
    float cameraMinPitch = 0.35f;
    float cameraMaxPitch = 1.5f;
    int32_t fixedCamera = 1;
    bool fullScreen = true;
    float timeScale = 1.0f;
};

// Graphix "CPUSharing", "Width", "Height", "RefreshRate", "vSync", "Gamma", "FixedCamera",
// "FullScreen" and "timeScale", each with its default.
void ReadEngineSettings(enEngineSettings& settings);
// Writes the same keys back.
void SaveEngineSettings(const enEngineSettings& settings);
// The camera limits that go with the fixed-camera choice.
void ApplyCameraLimits(enEngineSettings& settings);
