#pragma once
// The sound device on OpenAL Soft. Static buffers are OpenAL buffers played by one source each;
// a stream (kAudioCtrlPositionNotify) is a ring in memory that a feeder thread of the device
// hands to its source segment by segment, a little ahead of the play cursor, so that the engine
// can refill the half it has just played, as it did with a circular DirectSound buffer.
// Coordinates: the engine is left-handed and OpenAL right-handed, so z changes sign on the way.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

namespace plat {

// Opens the default output at the given mixing rate; null (and the reason in *error) when no
// device opens. ALSOFT_DRIVERS=null in the environment gives a device that mixes to nowhere.
// OpenAL Soft's and ALSA's own messages are kept off the terminal (ALSOFT_LOGLEVEL=0, unless the
// environment sets a level).
std::unique_ptr<AudioDevice> OpenOpenAlDevice(uint32_t sampleRate, std::string* error = nullptr);

}  // namespace plat
