#pragma once
// The graphics and audio options between the engine's settings record and the controls. The
// record's values come from the settings file, which anyone can edit: a value that is not a
// number or lies outside its range is clamped, and one that matches no option takes the first,
// before anything is converted to an integer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/main_window.h"

// The gamma slider: trunc((1.5 - gamma) x 100) within 0..100 (NaN: 50, the gamma 1.0), and back.
int32_t GammaSliderValue(float gamma);
float GammaOfSliderValue(int32_t value);
// A volume slider: trunc((volume + 0.001) x 100) within 0..100 (NaN: 0), and back.
int32_t VolumeSliderValue(float volume);
float VolumeOfSliderValue(int32_t value);

// The particle-cap options in percent, in their order.
constexpr int32_t kParticleCapOptions[] = {100, 75, 50, 10};
// The index of the option whose value / 100 is the cap; 0 when none is.
int32_t ParticleCapIndex(float psCap);
// Textures resolution 2: 1, 4: 2, anything else 0.
int32_t TexturesResolutionIndex(int32_t resolution);
// The shadow level as the engine reads it: anything outside 0..4 is 4.
int32_t ShadowsLevelIndex(int32_t level);
// Sound quality 11025: 1, anything else 0 (22050).
int32_t SoundQualityIndex(int32_t quality);

// The display modes a player may choose: none narrower than 1024 or lower than 720 pixels (in
// clan-war launch mode 768), each size once.
std::vector<plat::DisplayMode> OfferedDisplayModes(const std::vector<plat::DisplayMode>& modes, bool clanWar);
// "%dx%d" of a mode.
std::wstring DisplayModeText(int32_t width, int32_t height);
// The size of a "%dx%d" text with positive numbers; false for anything else.
bool ParseDisplayModeText(const std::wstring& text, int32_t* width, int32_t* height);
// The index of the offered mode that is the current one: size and refresh rate, else the size
// alone; -1 when none.
int32_t CurrentDisplayModeIndex(const std::vector<plat::DisplayMode>& offered, const plat::DisplayMode& current);
