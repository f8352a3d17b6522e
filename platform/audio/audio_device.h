#pragma once
// The sound output the engine plays through: a device with a 3D listener and secondary buffers,
// one per voice, with the semantics the engine was written against (DirectSound): a buffer
// holds PCM bytes written at offsets, plays once or looped from a play position, reports its
// play cursor, and has a volume in hundredths of a decibel, a pan, and a 3D position with
// minimum and maximum distances. Backends: OpenAL Soft (openal_audio_device.h) and a device that
// plays nothing but keeps the state, its cursors moved by a clock (null_audio_device.h).
#include <cstdint>
#include <memory>

namespace plat {

// A PCM format: 8 or 16 bits per sample, interleaved channels.
struct PcmFormat {
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint16_t bitsPerSample = 0;

    uint32_t blockAlign() const { return static_cast<uint32_t>(channels) * bitsPerSample / 8; }
    uint32_t bytesPerSec() const { return samplesPerSec * blockAlign(); }
    bool operator==(const PcmFormat& other) const = default;
};

// Capabilities asked for when a buffer is created.
enum AudioBufferFlags : uint32_t {
    kAudioCtrl3D = 1,                // positioned in the world (needs a mono format to be heard so)
    kAudioCtrlPan = 2,               // flat, panned left to right
    kAudioCtrlVolume = 4,            // volume can be set
    kAudioCtrlPositionNotify = 8,    // a stream: a ring refilled while it plays
    kAudioMute3DAtMaxDistance = 16,  // silent beyond the maximum distance
    kAudioLocSoftware = 32,          // mixed in software (every backend here does)
};

// The 3D algorithm of positional buffers; OpenAL Soft applies it to the whole device as its
// HRTF setting.
enum class Audio3DAlgorithm { kNoVirtualization, kHrtfFull, kHrtfLight };

struct AudioBufferDesc {
    uint32_t flags = 0;
    uint32_t bytes = 0;
    PcmFormat format;
    Audio3DAlgorithm algorithm = Audio3DAlgorithm::kNoVirtualization;
};

// Status bits of a buffer.
enum AudioStatus : uint32_t {
    kAudioStatusPlaying = 1,
    kAudioStatusBufferLost = 2,
    kAudioStatusLooping = 4,
};

// Volumes are attenuations in hundredths of a decibel, -10000 (silence) to 0 (full).
constexpr int32_t kAudioVolumeMin = -10000;
constexpr int32_t kAudioVolumeMax = 0;
// The linear gain of an attenuation: 10^(a/2000), and 0 at -10000 or below.
float AttenuationToGain(int32_t hundredthsOfDb);

struct AudioVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One voice. Every call is safe from any thread; the engine writes a stream from its music
// thread while the main thread changes the volume.
class AudioBuffer {
public:
    virtual ~AudioBuffer() = default;
    // Replaces size bytes at offset; false when the region is not inside the buffer.
    virtual bool write(uint32_t offset, const void* data, uint32_t size) = 0;
    // Starts playing from the play position; a looped buffer wraps at its end, a stream keeps
    // cycling through its ring.
    virtual bool play(bool loop) = 0;
    // Stops; the play position stays where it was.
    virtual void stop() = 0;
    virtual uint32_t status() = 0;
    // Makes a lost buffer usable again (its contents must be written again).
    virtual bool restore() = 0;
    // The play cursor in bytes from the buffer's start.
    virtual uint32_t playPosition() = 0;
    virtual void setPlayPosition(uint32_t offset) = 0;
    virtual void setVolume(int32_t hundredthsOfDb) = 0;
    virtual int32_t volume() = 0;
    // -10000 (left only) to 10000 (right only).
    virtual void setPan(int32_t pan) = 0;
    // World position of a 3D buffer, in the engine's left-handed coordinates.
    virtual void setPosition(const AudioVector& position) = 0;
    virtual void setDistances(float minDistance, float maxDistance) = 0;
    virtual uint32_t size() const = 0;
    virtual const PcmFormat& format() const = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Null when the device cannot make such a buffer.
    virtual std::unique_ptr<AudioBuffer> createBuffer(const AudioBufferDesc& desc) = 0;
    // The format of the primary mix.
    virtual bool setPrimaryFormat(const PcmFormat& format) = 0;
    virtual void setAlgorithm(Audio3DAlgorithm algorithm) = 0;
    // The listener, in the engine's left-handed coordinates.
    virtual void setListenerPosition(const AudioVector& position) = 0;
    virtual void setListenerOrientation(const AudioVector& front, const AudioVector& top) = 0;
    virtual void setRolloffFactor(float factor) = 0;
    // Listener and 3D buffer changes may wait for this call.
    virtual void commitDeferredSettings() = 0;
};

}  // namespace plat
