/*
 * Simulates sound output without playing any: buffers store what they are told, and their play
 * cursors are worked out from the clock on demand. No thread or timer moves a cursor; calls that
 * read or change the playing state first run advance(), which adds the time since the last such
 * call. The device keeps raw pointers to the buffers it made, while the caller owns them, and a
 * buffer takes itself off that list when destroyed. Device and buffers have separate mutexes
 * guarding their changing state.
 */
#include "platform/audio/null_audio_device.h"

#include <algorithm>
#include <cstring>

namespace plat {

NullAudioBuffer::NullAudioBuffer(NullAudioDevice& device, const AudioBufferDesc& desc)
    : device_(device), desc_(desc), data_(desc.bytes, 0) {
    // Time is counted from creation, so the first advance() doesn't see the clock's whole past as
    // elapsed.
    lastMs_ = device_.clock().NowMs();
}

NullAudioBuffer::~NullAudioBuffer() {
    // The device is used here, so it must outlive its buffers.
    device_.forget(this);
}

// Moves the cursor by whole sample frames only, so position_ stays on a block boundary. The lock
// isn't recursive, so callers take it and this method must not.
void NullAudioBuffer::advance() {
    const uint32_t now = device_.clock().NowMs();
    // Unsigned subtraction stays right when the millisecond counter wraps past its 32-bit maximum
    // once.
    const uint32_t elapsed = now - lastMs_;
    // Updated even while stopped; otherwise the next play would jump ahead by the length of the
    // pause.
    lastMs_ = now;
    const uint32_t block = desc_.format.blockAlign();
    if (!playing_ || block == 0 || data_.empty()) return;
    // At 22050 Hz, 10 ms gives 220500: 220 frames now and 500 carried. The next 10 ms gives
    // 221000, so 221 frames and no carry. The 64-bit product can't overflow.
    const uint64_t scaled = static_cast<uint64_t>(elapsed) * desc_.format.samplesPerSec + carry_;
    carry_ = scaled % 1000;
    const uint64_t next = position_ + scaled / 1000 * block;
    if (next < data_.size()) {
        position_ = static_cast<uint32_t>(next);
    } else if (looping_) {
        // The remainder covers several laps at once: in a 1000-byte buffer, 2300 becomes 300.
        position_ = static_cast<uint32_t>(next % data_.size());
    } else {
        // A buffer played once stops at its end.
        playing_ = false;
        position_ = 0;
        carry_ = 0;
    }
}

bool NullAudioBuffer::write(uint32_t offset, const void* data, uint32_t size) {
    std::lock_guard<std::mutex> hold(lock_);
    // Comparing size with the room left avoids offset + size, which could wrap in 32 bits and
    // pass. Writing 0 bytes at the very end is accepted.
    if (offset > data_.size() || size > data_.size() - offset) return false;
    if (size) std::memcpy(data_.data() + offset, data, size);
    return true;
}

bool NullAudioBuffer::play(bool loop) {
    std::lock_guard<std::mutex> hold(lock_);
    if (lost_) return false;
    // Time already played is settled under the old looping_ before the new value replaces it. A
    // buffer that is still playing goes on from its cursor and keeps its carry.
    advance();
    if (!playing_) carry_ = 0;
    playing_ = true;
    looping_ = loop;
    ++playCount_;
    return true;
}

void NullAudioBuffer::stop() {
    std::lock_guard<std::mutex> hold(lock_);
    // Must come before playing_ is cleared, or the time since the last call would be missing from
    // the cursor.
    advance();
    playing_ = false;
}

uint32_t NullAudioBuffer::status() {
    std::lock_guard<std::mutex> hold(lock_);
    advance();
    uint32_t s = 0;
    // The looping bit is reported only together with the playing bit, though looping_ keeps its
    // value after a stop.
    if (playing_) s |= kAudioStatusPlaying | (looping_ ? static_cast<uint32_t>(kAudioStatusLooping) : 0u);
    if (lost_) s |= kAudioStatusBufferLost;
    return s;
}

bool NullAudioBuffer::restore() {
    std::lock_guard<std::mutex> hold(lock_);
    // Only the lost mark goes; playback doesn't resume until play is called.
    lost_ = false;
    return true;
}

uint32_t NullAudioBuffer::playPosition() {
    std::lock_guard<std::mutex> hold(lock_);
    advance();
    return position_;
}

void NullAudioBuffer::setPlayPosition(uint32_t offset) {
    std::lock_guard<std::mutex> hold(lock_);
    advance();
    const uint32_t block = std::max<uint32_t>(1, desc_.format.blockAlign());
    // Limits the offset to the buffer, then rounds down to a frame: with 4-byte blocks, 10 becomes
    // 8. An offset at the end goes back to 0 on the next line.
    position_ = std::min<uint32_t>(offset, static_cast<uint32_t>(data_.size())) / block * block;
    if (position_ >= data_.size()) position_ = 0;
    carry_ = 0;
}

void NullAudioBuffer::setVolume(int32_t hundredthsOfDb) {
    std::lock_guard<std::mutex> hold(lock_);
    volume_ = std::clamp(hundredthsOfDb, kAudioVolumeMin, kAudioVolumeMax);
}

int32_t NullAudioBuffer::volume() {
    std::lock_guard<std::mutex> hold(lock_);
    return volume_;
}

void NullAudioBuffer::setPan(int32_t pan) {
    std::lock_guard<std::mutex> hold(lock_);
    pan_ = std::clamp(pan, -10000, 10000);
}

void NullAudioBuffer::setPosition(const AudioVector& position) {
    std::lock_guard<std::mutex> hold(lock_);
    worldPosition_ = position;
}

void NullAudioBuffer::setDistances(float minDistance, float maxDistance) {
    std::lock_guard<std::mutex> hold(lock_);
    minDistance_ = minDistance;
    maxDistance_ = maxDistance;
}

std::vector<uint8_t> NullAudioBuffer::contents() {
    std::lock_guard<std::mutex> hold(lock_);
    return data_;
}

int32_t NullAudioBuffer::pan() {
    std::lock_guard<std::mutex> hold(lock_);
    return pan_;
}

AudioVector NullAudioBuffer::position() {
    std::lock_guard<std::mutex> hold(lock_);
    return worldPosition_;
}

float NullAudioBuffer::minDistance() {
    std::lock_guard<std::mutex> hold(lock_);
    return minDistance_;
}

float NullAudioBuffer::maxDistance() {
    std::lock_guard<std::mutex> hold(lock_);
    return maxDistance_;
}

int NullAudioBuffer::playCount() {
    std::lock_guard<std::mutex> hold(lock_);
    return playCount_;
}

// play fails from here until restore. The cursor stays where the last advance() left it, and data_
// isn't erased.
void NullAudioBuffer::loseContents() {
    std::lock_guard<std::mutex> hold(lock_);
    lost_ = true;
    playing_ = false;
}

NullAudioDevice::NullAudioDevice(Clock& clock) : clock_(clock) {}

NullAudioDevice::~NullAudioDevice() = default;

std::unique_ptr<AudioBuffer> NullAudioDevice::createBuffer(const AudioBufferDesc& desc) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (failCreation_ || desc.bytes == 0 || desc.format.blockAlign() == 0) return nullptr;
    }
    // Declared before the second lock, so if push_back threw, the mutex would be released before
    // the buffer's destructor calls forget, which takes it too.
    auto buffer = std::make_unique<NullAudioBuffer>(*this, desc);
    std::lock_guard<std::mutex> hold(lock_);
    buffers_.push_back(buffer.get());
    ++created_;
    return buffer;
}

void NullAudioDevice::forget(NullAudioBuffer* buffer) {
    std::lock_guard<std::mutex> hold(lock_);
    // Keeps the others in creation order; created_ isn't lowered, as it counts buffers ever made.
    buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
}

bool NullAudioDevice::setPrimaryFormat(const PcmFormat& format) {
    std::lock_guard<std::mutex> hold(lock_);
    // A refused format leaves the previous one in place.
    if (format.blockAlign() == 0 || format.samplesPerSec == 0) return false;
    primary_ = format;
    return true;
}

void NullAudioDevice::setAlgorithm(Audio3DAlgorithm algorithm) {
    std::lock_guard<std::mutex> hold(lock_);
    algorithm_ = algorithm;
}

void NullAudioDevice::setListenerPosition(const AudioVector& position) {
    std::lock_guard<std::mutex> hold(lock_);
    listenerPosition_ = position;
}

void NullAudioDevice::setListenerOrientation(const AudioVector& front, const AudioVector& top) {
    std::lock_guard<std::mutex> hold(lock_);
    listenerFront_ = front;
    listenerTop_ = top;
}

void NullAudioDevice::setRolloffFactor(float factor) {
    std::lock_guard<std::mutex> hold(lock_);
    rolloff_ = factor;
}

void NullAudioDevice::commitDeferredSettings() {
    std::lock_guard<std::mutex> hold(lock_);
    // Only counted: the setters above have already stored their values.
    ++commits_;
}

std::vector<NullAudioBuffer*> NullAudioDevice::buffers() {
    std::lock_guard<std::mutex> hold(lock_);
    // The list is a copy, but its pointers are valid only while the buffers' owners keep them.
    return buffers_;
}

int NullAudioDevice::createdCount() {
    std::lock_guard<std::mutex> hold(lock_);
    return created_;
}

PcmFormat NullAudioDevice::primaryFormat() {
    std::lock_guard<std::mutex> hold(lock_);
    return primary_;
}

Audio3DAlgorithm NullAudioDevice::algorithm() {
    std::lock_guard<std::mutex> hold(lock_);
    return algorithm_;
}

AudioVector NullAudioDevice::listenerPosition() {
    std::lock_guard<std::mutex> hold(lock_);
    return listenerPosition_;
}

AudioVector NullAudioDevice::listenerFront() {
    std::lock_guard<std::mutex> hold(lock_);
    return listenerFront_;
}

AudioVector NullAudioDevice::listenerTop() {
    std::lock_guard<std::mutex> hold(lock_);
    return listenerTop_;
}

float NullAudioDevice::rolloffFactor() {
    std::lock_guard<std::mutex> hold(lock_);
    return rolloff_;
}

int NullAudioDevice::commitCount() {
    std::lock_guard<std::mutex> hold(lock_);
    return commits_;
}

void NullAudioDevice::failCreation(bool fail) {
    std::lock_guard<std::mutex> hold(lock_);
    // Stays in force until called again with false.
    failCreation_ = fail;
}

}  // namespace plat
