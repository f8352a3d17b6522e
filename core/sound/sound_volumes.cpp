/*
 * Turns linear volumes into the attenuations that buffers play at, and keeps each volume and its
 * attenuation in step, whether set singly or read from the settings.
 */
#include "core/sound/sound_volumes.h"

#include <cmath>

#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"

int32_t VolumeToAttenuation(float volume) {
    float a = std::log10(9.0f * volume + 1.0f);
    // A volume below zero (or not a number) gives no positive level: silence.
    if (!(a > 0.0f)) return kSilentAttenuation;
    if (a > 1.0f) a = 1.0f;
    // For 0.4, a is about 0.663, which gives -3372 and then -1124. A volume just above zero ends
    // near -3333, so silence at -10000 is a separate step, not the end of the curve.
    const int32_t scaled = static_cast<int32_t>((1.0f - a) * -10000.0f);
    return scaled / 3;
}

void enSoundVolumes::setMusic(float volume) {
    music = volume;
    musicAttenuation = VolumeToAttenuation(volume);
    LogDebug("SetfMusicVolume(%d)", static_cast<int>(volume * 100.0f));
}

void enSoundVolumes::setEffects(float volume) {
    effects = volume;
    effectsAttenuation = VolumeToAttenuation(volume);
}

void enSoundVolumes::setInterface(float volume) {
    interface = volume;
    interfaceAttenuation = VolumeToAttenuation(volume);
}

enSoundVolumes ReadSoundVolumes() {
    enSoundVolumes v;
    v.effects = GetSettingFloat("Sound", "FXVolume", 0.6f);
    v.interface = GetSettingFloat("Sound", "GUIVolume", 1.0f);
    v.music = GetSettingFloat("Sound", "MusicVolume", 0.4f);
    // Computed directly instead of through the setters, so reading the settings does not write
    // setMusic's log line.
    v.effectsAttenuation = VolumeToAttenuation(v.effects);
    v.interfaceAttenuation = VolumeToAttenuation(v.interface);
    v.musicAttenuation = VolumeToAttenuation(v.music);
    return v;
}
