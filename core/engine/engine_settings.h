#pragma once
// The engine's record of graphics and sound options, read from the Graphix and Sound sections of
// settings.ini, written back after every change and applied as a whole by enEngine::setVideoMode
// (start-up, Alt+Enter, the options dialogs). On a first start the machine is measured and one of
// three quality presets is taken instead of the keys.
#include <cstdint>

struct enEngineSettings {
    int32_t cpuSharing = -1;  // milliseconds slept per frame; below 0 no sleep
    int32_t waterShading = 1;
    int32_t unitsShading = 1;  // 0 or 1; never written back
    int32_t drawShadows = 1;
    int32_t shadowsLevel = 0;  // 0..4
    int32_t hitPointsByNumbers = 0;
    int32_t threeDHitPoints = 0;
    float psCap = 1.0f;
    int32_t texturesResolution = 1;  // 1 full, 2 and 4 reduced
    int32_t texturesColorDepth = 16;
    int32_t softwareCursor = 1;
    int32_t width = 1024;
    int32_t height = 768;
    int32_t colorDepth = 32;
    int32_t refreshRate = 60;
    int32_t vSync = 1;
    float gamma = 1.0f;
    float cameraMinHeight = 100.0f;
    float cameraMaxHeight = 900.0f;
    float cameraMinPitch = 0.35f;
    float cameraMaxPitch = 1.5f;
    int32_t fixedCamera = 1;
    // The volume block: volumes 0..1 and their attenuations in hundredths of a decibel.
    float musicVolume = 0.4f;
    float effectsVolume = 0.6f;
    float interfaceVolume = 1.0f;
    int32_t musicAttenuation = 0;
    int32_t effectsAttenuation = 0;
    int32_t interfaceAttenuation = 0;
    int32_t soundQuality = 22050;  // sample rate of the primary buffer
    bool hardwareSound = false;
    bool fullScreen = true;
    int32_t drawFireArrows = 1;
    int32_t drawHitpoints = 1;
    float timeScale = 1.0f;
    int32_t fancyCamera = 0;
    int32_t disableShake = 0;
    bool treesShadows = false;
    bool unitsUnderTrees = false;
};

// The quality presets, in their order.
enum enQualityPreset : int32_t { kQualityLow = 0, kQualityMedium = 1, kQualityHigh = 2 };

// The particle cap the particle systems read.
extern float gPSCap;

// The whole load: with Graphix "AutoDetectSettings" (default 1) on and a quality detector
// installed (gEngineFactories.autoDetectQuality), the key is written as 0 and the detector fills
// the record; otherwise every key is read with its default. In both cases "DrawFireArrows" and
// "DrawHitpoints" are read and gPSCap set. Returns true when the record came from detection.
bool ReadEngineSettings(enEngineSettings& settings);
// Graphix "FullScreen", "Width", "Height", "ColorDepth", "RefreshRate", "Gamma", "vSync",
// "TexturesResolution", "TexturesColorDepth" (always 32), "SoftwareCursor", "WaterShading",
// "DrawShadows", "ShadowsLevel", "FixedCamera", "HitPointsByNumbers", "3DHitPoints", "PSCap",
// "timeScale"; Sound "FXVolume", "GUIVolume", "MusicVolume", "UseHardware", "Quality".
void SaveEngineSettings(const enEngineSettings& settings);
// Sound "Quality", "FXVolume", "GUIVolume", "MusicVolume", "UseHardware" and the attenuations.
void ReadSoundSettings(enEngineSettings& settings);
// Graphix "DrawFireArrows" and "DrawHitpoints" (default 1) only.
void ReadHudFlags(enEngineSettings& settings);
void SaveHudFlags(const enEngineSettings& settings);
// The camera limits that go with the fixed-camera choice.
void ApplyCameraLimits(enEngineSettings& settings);
// The fields a video-mode switch takes from an edited record: shadows, refresh rate (60 when the
// new size is larger in either direction), size, colour depth, vertical sync, gamma, textures
// resolution, full screen, particle cap, software cursor, water shading and hit-points-by-numbers;
// 3D hit points becomes 1. Returns true when the textures resolution changed.
bool MergeVideoModeRecord(enEngineSettings& current, const enEngineSettings& record);
// A settings "ShadowsLevel" read as unsigned: anything above 4 (negative included) is 4.
int32_t ClampShadowsLevel(int32_t level);
// The display gamma the settings file may ask for: the range the graphics options offer. Gamma,
// particle cap and the volumes are read clamped to their ranges, and a value that is not a number
// reads as the key's default.
constexpr float kLowestGamma = 0.5f;
constexpr float kHighestGamma = 1.5f;
