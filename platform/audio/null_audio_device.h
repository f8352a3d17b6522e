#pragma once
// A sound device that plays nothing but keeps every buffer's state: contents, volume, pan,
// position, and a play cursor that moves at the buffer's byte rate by a clock (a fake clock in
// tests), wrapping when looped and stopping at the end otherwise. Tests look at its buffers.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/sys/clock.h"

namespace plat {

class NullAudioDevice;

class NullAudioBuffer : public AudioBuffer {
public:
    NullAudioBuffer(NullAudioDevice& device, const AudioBufferDesc& desc);
    ~NullAudioBuffer() override;

    bool write(uint32_t offset, const void* data, uint32_t size) override;
    bool play(bool loop) override;
    void stop() override;
    uint32_t status() override;
    bool restore() override;
    uint32_t playPosition() override;
    void setPlayPosition(uint32_t offset) override;
    void setVolume(int32_t hundredthsOfDb) override;
    int32_t volume() override;
    void setPan(int32_t pan) override;
    void setPosition(const AudioVector& position) override;
    void setDistances(float minDistance, float maxDistance) override;
    uint32_t size() const override { return static_cast<uint32_t>(data_.size()); }
    const PcmFormat& format() const override { return desc_.format; }

    // Inspection.
    const AudioBufferDesc& desc() const { return desc_; }
    std::vector<uint8_t> contents();
    int32_t pan();
    AudioVector position();
    float minDistance();
    float maxDistance();
    int playCount();
    // Marks the buffer lost, as a device does when another program takes it.
    void loseContents();

private:
    // Brings the cursor up to the clock; called under the lock.
    void advance();

    NullAudioDevice& device_;
    AudioBufferDesc desc_;
    std::mutex lock_;
    std::vector<uint8_t> data_;
    bool playing_ = false;
    bool looping_ = false;
    bool lost_ = false;
    uint32_t position_ = 0;
    uint32_t lastMs_ = 0;
    uint64_t carry_ = 0;  // byte-rate remainder in thousandths, so no fraction of a byte is lost
    int32_t volume_ = 0;
    int32_t pan_ = 0;
    AudioVector worldPosition_;
    float minDistance_ = 1.0f;
    float maxDistance_ = 1000000000.0f;
    int playCount_ = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    // The clock moves the play cursors; it must outlive the device.
    explicit NullAudioDevice(Clock& clock = CurrentClock());
    ~NullAudioDevice() override;

    std::unique_ptr<AudioBuffer> createBuffer(const AudioBufferDesc& desc) override;
    bool setPrimaryFormat(const PcmFormat& format) override;
    void setAlgorithm(Audio3DAlgorithm algorithm) override;
    void setListenerPosition(const AudioVector& position) override;
    void setListenerOrientation(const AudioVector& front, const AudioVector& top) override;
    void setRolloffFactor(float factor) override;
    void commitDeferredSettings() override;

    Clock& clock() { return clock_; }
    // Inspection: the live buffers in creation order, and what the device was told.
    std::vector<NullAudioBuffer*> buffers();
    int createdCount();
    PcmFormat primaryFormat();
    Audio3DAlgorithm algorithm();
    AudioVector listenerPosition();
    AudioVector listenerFront();
    AudioVector listenerTop();
    float rolloffFactor();
    int commitCount();
    // Makes the next createBuffer calls fail.
    void failCreation(bool fail);

private:
    friend class NullAudioBuffer;
    void forget(NullAudioBuffer* buffer);

    Clock& clock_;
    std::mutex lock_;
    std::vector<NullAudioBuffer*> buffers_;
    int created_ = 0;
    bool failCreation_ = false;
    PcmFormat primary_;
    Audio3DAlgorithm algorithm_ = Audio3DAlgorithm::kNoVirtualization;
    AudioVector listenerPosition_;
    AudioVector listenerFront_{0.0f, 0.0f, 1.0f};
    AudioVector listenerTop_{0.0f, 1.0f, 0.0f};
    float rolloff_ = 1.0f;
    int commits_ = 0;
};

}  // namespace plat
