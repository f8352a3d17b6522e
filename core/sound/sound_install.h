#pragma once
// The sound library's part of the program's way up: the unit-sound check of start-up, and the
// sound device and music controller as components the engine creates in its order.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/sound/sound_effect_link.h"
#include "platform/audio/audio_device.h"

struct XStartUpHooks;

// Fills hooks.checkUnitSounds and the engine factories' sound device and music controller.
// The sound device opens OpenAL Soft at Sound "Quality" (22050), takes Sound "UseHardware",
// "3DQuality" and the three volumes, and makes the resource manager's sound files its sound
// buffers. Without an output device sounds stay silent and the game runs on.
void InstallSound(XStartUpHooks& hooks);

// How the engine's sound device opens its output at a sample rate; the default opens OpenAL Soft.
// Tests and tools replace it.
using enSoundOutputMaker = std::function<std::unique_ptr<plat::AudioDevice>(uint32_t sampleRate)>;
void SetSoundOutputMaker(enSoundOutputMaker maker);

// The sound effects the music controller plays through; the effects bank enters its own.
// Until then sounds are played straight from their buffers.
void SetSoundEffectFactoryMaker(std::function<std::unique_ptr<enSoundEffectFactory>()> maker);

// The menu's music: the playlist becomes "intro.ogg" repeated a million times. Nothing without a
// music controller.
void PlayMenuMusic();
