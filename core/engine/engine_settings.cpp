/*
 * Moves the graphics and sound options between the settings store and an enEngineSettings record,
 * and merges an edited record into the current one. A load either lets the installed detector fill
 * the record or reads it key by key, and then in both cases publishes the particle cap and reads
 * the two HUD flags. The HUD flags and the sound keys have readers of their own, so they can be
 * refreshed without a whole load. Apart from gPSCap the functions keep no state: they work on the
 * record the caller passes in. Merging changes only memory, so the caller has to save afterwards.
 */
#include "core/engine/engine_settings.h"

#include <algorithm>
#include <cmath>

#include "core/engine/engine_slots.h"
#include "core/base/user_data/settings.h"
#include "core/sound/sound_volumes.h"

// A copy of the record's psCap, renewed by ReadEngineSettings and MergeVideoModeRecord. Code that
// changes psCap any other way must set this too, or the two drift apart.
float gPSCap = 1.0f;

int32_t ClampShadowsLevel(int32_t level) {
    // The cast folds both range checks into one: -1 becomes 4294967295, which is above 4, so it
    // yields 4 and not 0.
    return static_cast<uint32_t>(level) > 4u ? 4 : level;
}

namespace {

// A number of the settings file within [low, high]; not a number gives the fallback. The file is
// anyone's to edit, and gamma ramps, particle counts and attenuations are computed from these.
float SettingWithin(const char* section, const char* key, float fallback, float low, float high) {
    const float value = GetSettingFloat(section, key, fallback);
    // Must come before the clamp: comparisons with NaN are false, so std::clamp would hand the NaN
    // straight back.
    if (std::isnan(value)) return fallback;
    return std::clamp(value, low, high);
}

}  // namespace

void ReadSoundSettings(enEngineSettings& s) {
    s.soundQuality = GetSettingInt("Sound", "Quality", 22050);
    s.effectsVolume = SettingWithin("Sound", "FXVolume", 0.6f, 0.0f, 1.0f);
    s.interfaceVolume = SettingWithin("Sound", "GUIVolume", 1.0f, 0.0f, 1.0f);
    s.musicVolume = SettingWithin("Sound", "MusicVolume", 0.4f, 0.0f, 1.0f);
    s.hardwareSound = GetSettingInt("Sound", "UseHardware", 0) != 0;
    // Attenuations are not stored in the file; they are derived here, so the volumes must already
    // be read and clamped.
    s.musicAttenuation = VolumeToAttenuation(s.musicVolume);
    s.effectsAttenuation = VolumeToAttenuation(s.effectsVolume);
    s.interfaceAttenuation = VolumeToAttenuation(s.interfaceVolume);
}

void ReadHudFlags(enEngineSettings& s) {
    s.drawFireArrows = GetSettingInt("Graphix", "DrawFireArrows", 1);
    s.drawHitpoints = GetSettingInt("Graphix", "DrawHitpoints", 1);
}

// SaveEngineSettings leaves these two keys out, so a changed flag reaches the file only through
// this call.
void SaveHudFlags(const enEngineSettings& s) {
    SetSettingInt("Graphix", "DrawFireArrows", s.drawFireArrows);
    SetSettingInt("Graphix", "DrawHitpoints", s.drawHitpoints);
}

bool ReadEngineSettings(enEngineSettings& s) {
    bool detected = false;
    // The detector is tested first: with none installed the key is neither read nor cleared, and a
    // later start that has one can still measure.
    if (gEngineFactories.autoDetectQuality && GetSettingInt("Graphix", "AutoDetectSettings", 1) != 0) {
        // Written first, so that a crash during the measurement does not measure again.
        SetSettingInt("Graphix", "AutoDetectSettings", 0);
        gEngineFactories.autoDetectQuality(s);
        // This function does not write the detected values back. The key is now 0, so the next
        // load reads the stored keys or their defaults.
        detected = true;
    } else {
        s.cpuSharing = GetSettingInt("Graphix", "CPUSharing", -1);
        s.waterShading = GetSettingInt("Graphix", "WaterShading", 1);
        // Any nonzero value counts as 1.
        s.unitsShading = GetSettingInt("Graphix", "UnitsShading", 1) != 0 ? 1 : 0;
        s.drawShadows = GetSettingInt("Graphix", "DrawShadows", 1);
        s.shadowsLevel = ClampShadowsLevel(GetSettingInt("Graphix", "ShadowsLevel", 0));
        s.hitPointsByNumbers = GetSettingInt("Graphix", "HitPointsByNumbers", 0);
        s.threeDHitPoints = GetSettingInt("Graphix", "3DHitPoints", 0);
        s.psCap = SettingWithin("Graphix", "PSCap", 1.0f, 0.0f, 1.0f);
        s.texturesResolution = GetSettingInt("Graphix", "TexturesResolution", 1);
        s.texturesColorDepth = GetSettingInt("Graphix", "TexturesColorDepth", 16);
        s.softwareCursor = GetSettingInt("Graphix", "SoftwareCursor", 1);
        s.width = GetSettingInt("Graphix", "Width", 1024);
        s.height = GetSettingInt("Graphix", "Height", 768);
        // The stored ColorDepth is not consulted; the record holds 32 whatever the file says.
        s.colorDepth = 32;
        s.refreshRate = GetSettingInt("Graphix", "RefreshRate", 60);
        s.vSync = GetSettingInt("Graphix", "vSync", 1);
        s.gamma = SettingWithin("Graphix", "Gamma", 1.0f, kLowestGamma, kHighestGamma);
        s.fixedCamera = GetSettingInt("Graphix", "FixedCamera", 1);
        s.fullScreen = GetSettingInt("Graphix", "FullScreen", 1) != 0;
        // Runs on this branch only. After detection the sound fields hold what the caller passed
        // in or the detector set.
        ReadSoundSettings(s);
        s.timeScale = GetSettingFloat("Graphix", "timeScale", 1.0f);
        s.fancyCamera = GetSettingInt("Graphix", "FancyCamera", 0);
        s.disableShake = GetSettingInt("Graphix", "DisableShake", 0);
        s.treesShadows = GetSettingInt("Graphix", "treesShadows", 0) != 0;
        // The key has the opposite sense to the field: a stored 0, or a missing key, gives true.
        s.unitsUnderTrees = GetSettingInt("graphix", "drawUnitsOverTrees", 0) == 0;
    }
    // Placed after both branches so that a detected cap is published as well.
    gPSCap = s.psCap;
    ReadHudFlags(s);
    return detected;
}

void SaveEngineSettings(const enEngineSettings& s) {
    // Lives until the function returns, so it is destroyed only after the last write below.
    XSettingsBatch batch;
    SetSettingInt("Graphix", "FullScreen", s.fullScreen ? 1 : 0);
    SetSettingInt("Graphix", "Width", s.width);
    SetSettingInt("Graphix", "Height", s.height);
    SetSettingInt("Graphix", "ColorDepth", s.colorDepth);
    SetSettingInt("Graphix", "RefreshRate", s.refreshRate);
    SetSettingFloat("Graphix", "Gamma", s.gamma);
    SetSettingInt("Graphix", "vSync", s.vSync);
    SetSettingInt("Graphix", "TexturesResolution", s.texturesResolution);
    SetSettingInt("Graphix", "TexturesColorDepth", 32);
    SetSettingInt("Graphix", "SoftwareCursor", s.softwareCursor);
    SetSettingInt("Graphix", "WaterShading", s.waterShading);
    SetSettingInt("Graphix", "DrawShadows", s.drawShadows);
    SetSettingInt("Graphix", "ShadowsLevel", s.shadowsLevel);
    SetSettingInt("Graphix", "FixedCamera", s.fixedCamera);
    SetSettingInt("Graphix", "HitPointsByNumbers", s.hitPointsByNumbers);
    SetSettingInt("Graphix", "3DHitPoints", s.threeDHitPoints);
    SetSettingFloat("Graphix", "PSCap", s.psCap);
    SetSettingFloat("Graphix", "timeScale", s.timeScale);
    SetSettingFloat("Sound", "FXVolume", s.effectsVolume);
    SetSettingFloat("Sound", "GUIVolume", s.interfaceVolume);
    SetSettingFloat("Sound", "MusicVolume", s.musicVolume);
    SetSettingInt("Sound", "UseHardware", s.hardwareSound ? 1 : 0);
    SetSettingInt("Sound", "Quality", s.soundQuality);
}

// The limits depend on fixedCamera, so call this again whenever that changes; neither the load nor
// the merge does it. A fixed camera gets height 100 to 450 and pitch 0.96 to 1.5, a free one 100
// to 900 and 0.35 to 1.5.
void ApplyCameraLimits(enEngineSettings& s) {
    s.cameraMinHeight = 100.0f;
    s.cameraMaxHeight = s.fixedCamera ? 450.0f : 900.0f;
    s.cameraMinPitch = s.fixedCamera ? 0.96f : 0.35f;
    s.cameraMaxPitch = 1.5f;
}

bool MergeVideoModeRecord(enEngineSettings& current, const enEngineSettings& r) {
    current.waterShading = r.waterShading;
    current.drawShadows = r.drawShadows;
    current.shadowsLevel = ClampShadowsLevel(r.shadowsLevel);
    // Has to run before the size is overwritten below, since it compares old with new. Going from
    // 1024 x 768 to 1280 x 720 gives 60 because the width grew; going to 800 x 600 takes the
    // record's rate.
    if (r.width > current.width || r.height > current.height)
        current.refreshRate = 60;
    else
        current.refreshRate = r.refreshRate;
    current.width = r.width;
    current.height = r.height;
    current.colorDepth = 32;
    current.vSync = r.vSync;
    current.gamma = r.gamma;
    // Compared before the assignment on the next line, which would otherwise make the result
    // always false.
    const bool resolutionChanged = current.texturesResolution != r.texturesResolution;
    current.texturesResolution = r.texturesResolution;
    current.fullScreen = r.fullScreen;
    current.threeDHitPoints = 1;
    current.hitPointsByNumbers = r.hitPointsByNumbers;
    current.psCap = r.psCap;
    current.softwareCursor = r.softwareCursor;
    gPSCap = current.psCap;
    return resolutionChanged;
}
