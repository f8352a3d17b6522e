/*
 * Moves the graphics options between the settings store and the engine's record, and derives the
 * camera's limits from one of them. Reading leaves the limits alone, so ApplyCameraLimits has to
 * follow whenever fixedCamera may have changed.
 */
#include "core/engine_settings.h"

#include "core/settings.h"

void ReadEngineSettings(enEngineSettings& s) {
    s.cpuSharing = GetSettingInt("Graphix", "CPUSharing", -1);
    s.width = GetSettingInt("Graphix", "Width", 1024);
    s.height = GetSettingInt("Graphix", "Height", 768);
    s.refreshRate = GetSettingInt("Graphix", "RefreshRate", 60);
    s.vSync = GetSettingInt("Graphix", "vSync", 1);
    s.gamma = GetSettingFloat("Graphix", "Gamma", 1.0f);
    s.fixedCamera = GetSettingInt("Graphix", "FixedCamera", 1);
    // Any nonzero number counts as full screen; saving writes it back as 1.
    s.fullScreen = GetSettingInt("Graphix", "FullScreen", 1) != 0;
    s.timeScale = GetSettingFloat("Graphix", "timeScale", 1.0f);
}

void SaveEngineSettings(const enEngineSettings& s) {
    SetSettingInt("Graphix", "FullScreen", s.fullScreen ? 1 : 0);
    SetSettingInt("Graphix", "Width", s.width);
    SetSettingInt("Graphix", "Height", s.height);
    SetSettingInt("Graphix", "RefreshRate", s.refreshRate);
    SetSettingFloat("Graphix", "Gamma", s.gamma);
    SetSettingInt("Graphix", "vSync", s.vSync);
    SetSettingInt("Graphix", "FixedCamera", s.fixedCamera);
    SetSettingFloat("Graphix", "timeScale", s.timeScale);
}

void ApplyCameraLimits(enEngineSettings& s) {
    s.cameraMinHeight = 100.0f;
    // A fixed camera gets the narrower range: height 100 to 450 rather than 900, pitch from 0.96
    // rather than 0.35.
    s.cameraMaxHeight = s.fixedCamera ? 450.0f : 900.0f;
    s.cameraMinPitch = s.fixedCamera ? 0.96f : 0.35f;
    s.cameraMaxPitch = 1.5f;
}
