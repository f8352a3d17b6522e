#pragma once
// The three sound volumes (music, effects, interface) of the engine's settings record, each with
// the attenuation the sound buffers play it at, in hundredths of a decibel.
#include <cstdint>

constexpr int32_t kSilentAttenuation = -10000;

// a = log10(9v + 1); silence (-10000) for a of 0 or less; a above 1 counts as 1; otherwise
// trunc(trunc((1 - a) x -10000) / 3). So 1.0 gives 0, 0.5 gives -865 and 0 gives -10000.
int32_t VolumeToAttenuation(float volume);

struct enSoundVolumes {
    float music = 0.4f;
    float effects = 0.6f;
    float interface = 1.0f;
    int32_t musicAttenuation = VolumeToAttenuation(0.4f);
    int32_t effectsAttenuation = VolumeToAttenuation(0.6f);
    int32_t interfaceAttenuation = VolumeToAttenuation(1.0f);

    // Each stores the volume and its attenuation; setMusic logs "SetfMusicVolume(%d)" with the
    // volume in percent.
    void setMusic(float volume);
    void setEffects(float volume);
    void setInterface(float volume);
};

// Sound "MusicVolume" (0.4), "FXVolume" (0.6) and "GUIVolume" (1.0) from the settings store.
enSoundVolumes ReadSoundVolumes();
