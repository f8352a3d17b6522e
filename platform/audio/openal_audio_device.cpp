/*
 * Plays the engine's buffers through OpenAL sources. The device makes either a static buffer,
 * uploaded whole when it plays, or a stream, whose ring is copied out in segments by a feeder
 * thread and by calls that ask for its state. Positional voices are also listed with the device,
 * which passes listener and rolloff changes on to them. The device's lock is taken before a
 * voice's. Voices must be destroyed before their device, because their destructors call back into
 * it, and the context has to be current before the device object is built.
 */
#include "platform/audio/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {
namespace {

// A stream's ring is handed to OpenAL in this many segments, and this many are queued at a
// time: a segment is copied out of the ring about half a second before it plays, long after the
// engine refilled that half.
constexpr uint32_t kStreamSegments = 8;
constexpr size_t kStreamQueueDepth = 3;
// In a two-second ring each segment lasts a quarter of a second and a newly queued one waits
// behind up to two others, so a 20 ms round leaves the feeder many tries before the source runs
// dry.
constexpr auto kFeedInterval = std::chrono::milliseconds(20);

ALenum AlFormat(const PcmFormat& f) {
    if (f.channels == 1 && f.bitsPerSample == 8) return AL_FORMAT_MONO8;
    if (f.channels == 1 && f.bitsPerSample == 16) return AL_FORMAT_MONO16;
    if (f.channels == 2 && f.bitsPerSample == 8) return AL_FORMAT_STEREO8;
    if (f.channels == 2 && f.bitsPerSample == 16) return AL_FORMAT_STEREO16;
    return AL_NONE;
}

float Distance(const AudioVector& a, const AudioVector& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

class OpenAlDevice;

// What every OpenAL buffer shares: the source and the volume, pan and 3D state.
class OpenAlVoice : public AudioBuffer {
public:
    OpenAlVoice(OpenAlDevice& device, const AudioBufferDesc& desc);
    ~OpenAlVoice() override;
    // Also false when a derived constructor failed to get its OpenAL buffers, since it then
    // deletes the source and zeroes source_.
    bool valid() const { return source_ != 0; }

    void setVolume(int32_t hundredthsOfDb) override;
    int32_t volume() override;
    void setPan(int32_t pan) override;
    void setPosition(const AudioVector& position) override;
    void setDistances(float minDistance, float maxDistance) override;
    uint32_t size() const override { return desc_.bytes; }
    const PcmFormat& format() const override { return desc_.format; }
    bool restore() override { return true; }

    bool is3D() const { return (desc_.flags & kAudioCtrl3D) != 0; }
    // The listener moved or the rolloff changed.
    void listenerChanged(const AudioVector& listener, float rolloff);

protected:
    // Applies gain, muting beyond the maximum distance when asked; under lock_.
    void applyGain();
    ALenum state() const;

    OpenAlDevice& device_;
    AudioBufferDesc desc_;
    // Guards the volume, pan and 3D state below and the play state of the derived classes. A
    // thread that holds it must not take the device's lock_, which comes first.
    std::mutex lock_;
    ALuint source_ = 0;
    int32_t volume_ = 0;
    int32_t pan_ = 0;
    AudioVector position_;
    float minDistance_ = 1.0f;
    float maxDistance_ = 1000000000.0f;
    // Kept from the last check so that listenerChanged sets the gain only when the limit is
    // crossed.
    bool beyondMax_ = false;
};

// A buffer played as a whole: its bytes go to one OpenAL buffer when it next starts playing.
class OpenAlStaticBuffer : public OpenAlVoice {
public:
    OpenAlStaticBuffer(OpenAlDevice& device, const AudioBufferDesc& desc);
    ~OpenAlStaticBuffer() override;

    bool write(uint32_t offset, const void* data, uint32_t size) override;
    bool play(bool loop) override;
    void stop() override;
    uint32_t status() override;
    uint32_t playPosition() override;
    void setPlayPosition(uint32_t offset) override;

private:
    ALuint buffer_ = 0;
    std::vector<uint8_t> data_;
    // Starts true so that the first play uploads the data even if nothing was written, which then
    // plays as silence.
    bool dirty_ = true;
    bool looping_ = false;
    uint32_t pending_ = 0;
    bool pendingSet_ = false;
};

// A ring fed to its source in segments by the device's feeder thread.
class OpenAlStream : public OpenAlVoice {
public:
    OpenAlStream(OpenAlDevice& device, const AudioBufferDesc& desc);
    ~OpenAlStream() override;

    bool write(uint32_t offset, const void* data, uint32_t size) override;
    bool play(bool loop) override;
    void stop() override;
    uint32_t status() override;
    uint32_t playPosition() override;
    void setPlayPosition(uint32_t offset) override;

    // Takes back played segments and queues the next ones; the feeder thread calls it.
    void feed();

private:
    struct Queued {
        uint32_t segment;
        ALuint buffer;
    };
    uint32_t segmentOf(uint32_t offset) const;
    uint32_t segmentSize(uint32_t segment) const { return starts_[segment + 1] - starts_[segment]; }
    // Under lock_.
    void start(uint32_t offset);
    void halt();
    bool queueNext();
    void feedLocked();
    uint32_t cursorLocked();

    std::vector<uint8_t> ring_;
    std::vector<uint32_t> starts_;  // segment boundaries, block-aligned, ending with the size
    // Buffers not on the source. Each of the stream's kStreamQueueDepth buffers is either here or
    // in queued_.
    std::vector<ALuint> free_;
    // Mirrors the source's own queue, oldest first, because OpenAL can't tell which ring segment a
    // buffer came from.
    std::deque<Queued> queued_;
    uint32_t nextSegment_ = 0;
    bool passedEnd_ = false;  // the ring's last segment is queued (a stream played once stops there)
    bool playing_ = false;
    bool looping_ = false;
    // Byte offset where the next play starts; while the stream plays, cursorLocked works out the
    // live position instead.
    uint32_t position_ = 0;
};

class OpenAlDevice : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context, uint32_t rate)
        : device_(device), context_(context), rate_(rate) {
        // Gain falls as minimum / (minimum + rolloff * (distance - minimum)): with minimum 2 and
        // rolloff 1, a distance of 8 gives 2 / 8 = 0.25. Past the maximum the gain stays level
        // rather than reaching zero, which is why applyGain has its own mute.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        if (alcIsExtensionPresent(device_, "ALC_SOFT_HRTF")) {
            resetDevice_ =
                reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(device_, "alcResetDeviceSOFT"));
        }
    }

    ~OpenAlDevice() override {
        {
            // Set under the lock so that the feeder can't test quit_ just before the change and
            // then miss the wake-up.
            std::lock_guard<std::mutex> hold(lock_);
            quit_ = true;
        }
        wake_.notify_all();
        // The feeder makes OpenAL calls, so it has to end before the context goes.
        if (feeder_.joinable()) feeder_.join();
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::unique_ptr<AudioBuffer> createBuffer(const AudioBufferDesc& desc) override {
        if (desc.bytes == 0 || AlFormat(desc.format) == AL_NONE || desc.format.samplesPerSec == 0)
            return nullptr;
        // Only whole frames: the segment and position arithmetic rounds to blocks and counts on
        // the size being a multiple of one.
        if (desc.bytes % desc.format.blockAlign() != 0) return nullptr;
        std::unique_ptr<OpenAlVoice> voice;
        if (desc.flags & kAudioCtrlPositionNotify) {
            auto stream = std::make_unique<OpenAlStream>(*this, desc);
            // An invalid stream is destroyed on this return and its destructor calls forget(),
            // which takes lock_; locking any earlier would deadlock.
            if (!stream->valid()) return nullptr;
            std::lock_guard<std::mutex> hold(lock_);
            streams_.push_back(stream.get());
            // The thread starts with the first stream, so a device with only static buffers has
            // none. It waits for lock_, held here, before it looks at the list.
            if (!feeder_.joinable()) feeder_ = std::thread([this] { feedLoop(); });
            voice = std::move(stream);
        } else {
            voice = std::make_unique<OpenAlStaticBuffer>(*this, desc);
            if (!voice->valid()) return nullptr;
        }
        if (voice->is3D()) {
            std::lock_guard<std::mutex> hold(lock_);
            positional_.push_back(voice.get());
            // The constructor leaves the rolloff at OpenAL's default, so a new voice is told the
            // present one and learns whether it lies beyond its maximum distance.
            voice->listenerChanged(listener(), rolloff_);
        }
        return voice;
    }

    void forget(OpenAlVoice* voice) {
        // Waits for a feeder round or listener update in progress, so once this returns neither
        // can reach the voice. The caller must not hold the voice's own lock. A second call for
        // the same voice finds nothing to erase and does no harm.
        std::lock_guard<std::mutex> hold(lock_);
        streams_.erase(std::remove(streams_.begin(), streams_.end(), voice), streams_.end());
        positional_.erase(std::remove(positional_.begin(), positional_.end(), voice), positional_.end());
    }

    bool setPrimaryFormat(const PcmFormat& format) override {
        if (format.samplesPerSec == 0 || format.blockAlign() == 0) return false;
        if (format.samplesPerSec != rate_) {
            rate_ = format.samplesPerSec;
            reset();
        }
        return true;
    }

    void setAlgorithm(Audio3DAlgorithm algorithm) override {
        const bool hrtf = algorithm != Audio3DAlgorithm::kNoVirtualization;
        if (hrtf == hrtf_) return;
        hrtf_ = hrtf;
        reset();
    }

    void setListenerPosition(const AudioVector& position) override {
        alListener3f(AL_POSITION, position.x, position.y, -position.z);
        {
            std::lock_guard<std::mutex> hold(listenerLock_);
            // Kept with the engine's own sign of z, like each voice's position_, so that Distance
            // compares like with like.
            listener_ = position;
        }
        tellPositional();
    }

    void setListenerOrientation(const AudioVector& front, const AudioVector& top) override {
        const ALfloat v[6] = {front.x, front.y, -front.z, top.x, top.y, -top.z};
        alListenerfv(AL_ORIENTATION, v);
    }

    void setRolloffFactor(float factor) override {
        {
            std::lock_guard<std::mutex> hold(lock_);
            rolloff_ = factor;
        }
        tellPositional();
    }

    void commitDeferredSettings() override {}

    AudioVector listener() {
        std::lock_guard<std::mutex> hold(listenerLock_);
        return listener_;
    }

private:
    void reset() {
        if (!resetDevice_) return;
        // The rate and the HRTF choice are sent together, so changing one keeps the other.
        const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(rate_), ALC_HRTF_SOFT,
                                     hrtf_ ? ALC_TRUE : ALC_FALSE, 0};
        resetDevice_(device_, attributes);
    }

    void tellPositional() {
        const AudioVector at = listener();
        std::lock_guard<std::mutex> hold(lock_);
        for (OpenAlVoice* v : positional_) v->listenerChanged(at, rolloff_);
    }

    void feedLoop() {
        std::unique_lock<std::mutex> hold(lock_);
        while (!quit_) {
            // The wait releases lock_, which lets buffers be made and forgotten between rounds;
            // the rest of the loop holds it, so the pointers in streams_ stay valid while feed()
            // runs.
            wake_.wait_for(hold, kFeedInterval, [this] { return quit_; });
            if (quit_) break;
            for (OpenAlVoice* v : streams_) static_cast<OpenAlStream*>(v)->feed();
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    uint32_t rate_;
    bool hrtf_ = false;
    LPALCRESETDEVICESOFT resetDevice_ = nullptr;
    // Guards the lists, the rolloff and the feeder's life. Taken before a buffer's own lock.
    std::mutex lock_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::thread feeder_;
    // Not owned: the caller of createBuffer owns the voices, and their destructors take them off
    // both lists.
    std::vector<OpenAlVoice*> streams_;
    std::vector<OpenAlVoice*> positional_;
    float rolloff_ = 1.0f;
    // A leaf lock: buffers read the listener while holding their own.
    std::mutex listenerLock_;
    AudioVector listener_;
};

OpenAlVoice::OpenAlVoice(OpenAlDevice& device, const AudioBufferDesc& desc) : device_(device), desc_(desc) {
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        source_ = 0;
        return;
    }
    if (is3D()) {
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(source_, AL_REFERENCE_DISTANCE, minDistance_);
        alSourcef(source_, AL_MAX_DISTANCE, maxDistance_);
    } else {
        // Flat: at the listener, never attenuated by distance.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    }
    alSourcef(source_, AL_GAIN, 1.0f);
}

OpenAlVoice::~OpenAlVoice() {
    // The derived destructors call this first themselves, since their own members are already gone
    // by the time this one runs.
    device_.forget(this);
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
}

ALenum OpenAlVoice::state() const {
    ALint s = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &s);
    return s;
}

void OpenAlVoice::applyGain() {
    const bool muted = beyondMax_ && (desc_.flags & kAudioMute3DAtMaxDistance);
    alSourcef(source_, AL_GAIN, muted ? 0.0f : AttenuationToGain(volume_));
}

void OpenAlVoice::setVolume(int32_t hundredthsOfDb) {
    std::lock_guard<std::mutex> hold(lock_);
    volume_ = std::clamp(hundredthsOfDb, kAudioVolumeMin, kAudioVolumeMax);
    applyGain();
}

int32_t OpenAlVoice::volume() {
    std::lock_guard<std::mutex> hold(lock_);
    return volume_;
}

void OpenAlVoice::setPan(int32_t pan) {
    std::lock_guard<std::mutex> hold(lock_);
    pan_ = std::clamp(pan, -10000, 10000);
    if (is3D()) return;
    // A point on the unit circle in front of the listener.
    const float x = static_cast<float>(pan_) / 10000.0f;
    // The point stays at distance 1, so panning changes only the direction: a pan of 6000 gives x
    // = 0.6 and z = -0.8, and 10000 gives x = 1 and z = 0, fully to the right. The max() keeps a
    // rounding error from putting a negative number under the root.
    alSource3f(source_, AL_POSITION, x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
}

void OpenAlVoice::setPosition(const AudioVector& position) {
    const AudioVector listener = device_.listener();
    std::lock_guard<std::mutex> hold(lock_);
    position_ = position;
    if (!is3D()) return;
    alSource3f(source_, AL_POSITION, position.x, position.y, -position.z);
    beyondMax_ = Distance(position_, listener) > maxDistance_;
    applyGain();
}

void OpenAlVoice::setDistances(float minDistance, float maxDistance) {
    const AudioVector listener = device_.listener();
    std::lock_guard<std::mutex> hold(lock_);
    minDistance_ = minDistance;
    maxDistance_ = maxDistance;
    if (!is3D()) return;
    alSourcef(source_, AL_REFERENCE_DISTANCE, minDistance_);
    alSourcef(source_, AL_MAX_DISTANCE, maxDistance_);
    beyondMax_ = Distance(position_, listener) > maxDistance_;
    applyGain();
}

void OpenAlVoice::listenerChanged(const AudioVector& listener, float rolloff) {
    std::lock_guard<std::mutex> hold(lock_);
    alSourcef(source_, AL_ROLLOFF_FACTOR, rolloff);
    // The rolloff is set on each call, but the gain only on crossing the limit: with a maximum of
    // 50, going from 40 to 60 away mutes a voice that asked for it, and going on to 70 changes
    // nothing.
    const bool beyond = Distance(position_, listener) > maxDistance_;
    if (beyond != beyondMax_) {
        beyondMax_ = beyond;
        applyGain();
    }
}

// 8-bit PCM is unsigned, so its silence is 0x80; 16-bit silence is 0. If no OpenAL buffer can be
// had, the source is given back and zeroed, which makes valid() false and keeps the destructors
// from touching it.
OpenAlStaticBuffer::OpenAlStaticBuffer(OpenAlDevice& device, const AudioBufferDesc& desc)
    : OpenAlVoice(device, desc), data_(desc.bytes, desc.format.bitsPerSample == 8 ? 0x80 : 0) {
    if (!source_) return;
    alGetError();
    alGenBuffers(1, &buffer_);
    if (alGetError() != AL_NO_ERROR) {
        buffer_ = 0;
        alDeleteSources(1, &source_);
        source_ = 0;
    }
}

OpenAlStaticBuffer::~OpenAlStaticBuffer() {
    device_.forget(this);
    if (source_) {
        alSourceStop(source_);
        // OpenAL refuses to delete a buffer that a source still holds, so the source lets go
        // first; the base destructor then deletes the source.
        alSourcei(source_, AL_BUFFER, 0);
    }
    if (buffer_) alDeleteBuffers(1, &buffer_);
}

bool OpenAlStaticBuffer::write(uint32_t offset, const void* data, uint32_t size) {
    std::lock_guard<std::mutex> hold(lock_);
    // Comparing with the room left avoids the overflow that offset + size could have: in 100
    // bytes, offset 90 with size 10 passes and with size 11 fails.
    if (offset > data_.size() || size > data_.size() - offset) return false;
    if (size) std::memcpy(data_.data() + offset, data, size);
    // The source goes on playing the old contents until the next play() uploads the new ones.
    dirty_ = true;
    return true;
}

bool OpenAlStaticBuffer::play(bool loop) {
    std::lock_guard<std::mutex> hold(lock_);
    looping_ = loop;
    alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    const ALenum s = state();
    if (s == AL_PLAYING && !dirty_ && !pendingSet_) return true;
    // A position set beforehand wins; otherwise a playing or paused source carries on from where
    // it is, and one that ran out or never played starts at 0.
    uint32_t offset = pendingSet_ ? pending_ : 0;
    if (!pendingSet_ && (s == AL_PLAYING || s == AL_PAUSED)) {
        ALint at = 0;
        alGetSourcei(source_, AL_BYTE_OFFSET, &at);
        offset = static_cast<uint32_t>(std::max(0, at));
    }
    alGetError();
    if (dirty_) {
        // OpenAL takes new contents only into a buffer no source holds.
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alBufferData(buffer_, AlFormat(desc_.format), data_.data(), static_cast<ALsizei>(data_.size()),
                     static_cast<ALsizei>(desc_.format.samplesPerSec));
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
        // dirty_ stays true on failure, so the next play tries the upload again.
        if (alGetError() != AL_NO_ERROR) return false;
        dirty_ = false;
    }
    pendingSet_ = false;
    // Set after the upload, because stopping the source and attaching the buffer anew loses the
    // old place; on a source that isn't playing, the offset takes effect with alSourcePlay.
    alSourcei(source_, AL_BYTE_OFFSET, static_cast<ALint>(offset));
    alSourcePlay(source_);
    return alGetError() == AL_NO_ERROR;
}

void OpenAlStaticBuffer::stop() {
    std::lock_guard<std::mutex> hold(lock_);
    // A pause keeps the play position, as a stopped DirectSound buffer does.
    if (state() == AL_PLAYING) alSourcePause(source_);
}

uint32_t OpenAlStaticBuffer::status() {
    std::lock_guard<std::mutex> hold(lock_);
    if (state() != AL_PLAYING) return 0;
    return kAudioStatusPlaying | (looping_ ? static_cast<uint32_t>(kAudioStatusLooping) : 0u);
}

uint32_t OpenAlStaticBuffer::playPosition() {
    std::lock_guard<std::mutex> hold(lock_);
    if (pendingSet_) return pending_;
    const ALenum s = state();
    // A source in any other state has reached its end or never played, so the position reads 0.
    if (s != AL_PLAYING && s != AL_PAUSED) return 0;
    ALint offset = 0;
    alGetSourcei(source_, AL_BYTE_OFFSET, &offset);
    return offset < 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(offset), desc_.bytes);
}

void OpenAlStaticBuffer::setPlayPosition(uint32_t offset) {
    std::lock_guard<std::mutex> hold(lock_);
    const uint32_t block = desc_.format.blockAlign();
    // Rounds down to a whole frame: with 4-byte blocks, 10 becomes 8. The end of the buffer wraps
    // to 0.
    offset = std::min(offset, desc_.bytes) / block * block;
    if (offset >= desc_.bytes) offset = 0;
    const ALenum s = state();
    if (!dirty_ && (s == AL_PLAYING || s == AL_PAUSED)) {
        alSourcei(source_, AL_BYTE_OFFSET, static_cast<ALint>(offset));
        pendingSet_ = false;
    } else {
        // Applied when it next plays.
        pending_ = offset;
        pendingSet_ = true;
    }
}

OpenAlStream::OpenAlStream(OpenAlDevice& device, const AudioBufferDesc& desc)
    : OpenAlVoice(device, desc), ring_(desc.bytes, desc.format.bitsPerSample == 8 ? 0x80 : 0) {
    if (!source_) return;
    const uint32_t block = desc.format.blockAlign();
    const uint32_t frames = desc.bytes / block;
    // Splits whole frames as evenly as they go: 10 frames of 4 bytes give starts 0, 4, 8, 12, 20,
    // 24, 28, 32 and the end, 40. A ring of fewer than 8 frames gets one segment per frame, so
    // none is empty. The 64-bit product keeps frames * i from overflowing.
    const uint32_t segments = std::max<uint32_t>(1, std::min(kStreamSegments, frames));
    for (uint32_t i = 0; i < segments; ++i) {
        starts_.push_back(static_cast<uint32_t>(static_cast<uint64_t>(frames) * i / segments) * block);
    }
    starts_.push_back(desc.bytes);
    free_.resize(kStreamQueueDepth);
    alGetError();
    alGenBuffers(static_cast<ALsizei>(free_.size()), free_.data());
    if (alGetError() != AL_NO_ERROR) {
        free_.clear();
        alDeleteSources(1, &source_);
        source_ = 0;
    }
}

OpenAlStream::~OpenAlStream() {
    // The feeder must be done with this stream before it goes.
    device_.forget(this);
    if (!source_) return;
    std::lock_guard<std::mutex> hold(lock_);
    halt();
    if (!free_.empty()) alDeleteBuffers(static_cast<ALsizei>(free_.size()), free_.data());
}

// upper_bound finds the first start past the offset, and the segment is the one before it. With
// starts 0, 4, 8, 12, 20 and so on, offset 13 finds 20 and gives segment 3. An offset equal to the
// ring size would land one past the last segment, so it is clamped.
uint32_t OpenAlStream::segmentOf(uint32_t offset) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const uint32_t s = static_cast<uint32_t>(it - starts_.begin()) - 1;
    return std::min<uint32_t>(s, static_cast<uint32_t>(starts_.size()) - 2);
}

bool OpenAlStream::write(uint32_t offset, const void* data, uint32_t size) {
    std::lock_guard<std::mutex> hold(lock_);
    if (offset > ring_.size() || size > ring_.size() - offset) return false;
    // Queued segments are already copied into OpenAL buffers, so a write changes only what is
    // queued later.
    if (size) std::memcpy(ring_.data() + offset, data, size);
    return true;
}

// Copies the next segment into a free buffer and queues it. False when no buffer is free, OpenAL
// refuses, or a stream played once has queued its last segment. The bookkeeping moves only after
// OpenAL took the buffer, so a refusal leaves the buffer free and nextSegment_ where it was.
bool OpenAlStream::queueNext() {
    if (free_.empty()) return false;
    const uint32_t segments = static_cast<uint32_t>(starts_.size()) - 1;
    if (!looping_ && passedEnd_) return false;
    const uint32_t seg = nextSegment_;
    const ALuint buffer = free_.back();
    alGetError();
    alBufferData(buffer, AlFormat(desc_.format), ring_.data() + starts_[seg],
                 static_cast<ALsizei>(segmentSize(seg)), static_cast<ALsizei>(desc_.format.samplesPerSec));
    alSourceQueueBuffers(source_, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) return false;
    free_.pop_back();
    queued_.push_back({seg, buffer});
    nextSegment_ = (seg + 1) % segments;
    if (nextSegment_ == 0) passedEnd_ = true;
    return true;
}

// Restarts the queue at the segment that holds the offset, then skips into it: if segment 3 starts
// at 12 and ends at 20, offset 16 queues from segment 3 and sets the source 4 bytes in. halt() has
// to come first, to bring the buffers back to free_.
void OpenAlStream::start(uint32_t offset) {
    halt();
    const uint32_t seg = segmentOf(offset);
    nextSegment_ = seg;
    passedEnd_ = false;
    while (queued_.size() < kStreamQueueDepth && queueNext()) {
    }
    alSourcei(source_, AL_BYTE_OFFSET, static_cast<ALint>(offset - starts_[seg]));
    alSourcePlay(source_);
    playing_ = true;
}

void OpenAlStream::halt() {
    alSourceStop(source_);
    ALint count = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &count);
    // A stopped source has processed everything queued, so all of it comes back.
    while (count-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
    }
    for (const Queued& q : queued_) free_.push_back(q.buffer);
    queued_.clear();
    playing_ = false;
}

// Run by the feeder and also by the status and position calls: takes back what has played, refills
// the queue, then deals with an empty or stalled source. Played buffers must come off before a
// stalled source is started again, since alSourcePlay begins at the oldest buffer still queued and
// would repeat them.
void OpenAlStream::feedLocked() {
    if (!playing_) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // OpenAL unqueues in the order of queueing, so the front of queued_ is the buffer that came
    // off.
    while (processed-- > 0 && !queued_.empty()) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        free_.push_back(queued_.front().buffer);
        queued_.pop_front();
    }
    while (queued_.size() < kStreamQueueDepth && queueNext()) {
    }
    if (queued_.empty()) {
        // Played once through to its end.
        alSourceStop(source_);
        playing_ = false;
        position_ = 0;
        return;
    }
    // Starved (the feeder was held up): carry on with what is queued.
    if (state() != AL_PLAYING) alSourcePlay(source_);
}

void OpenAlStream::feed() {
    std::lock_guard<std::mutex> hold(lock_);
    feedLocked();
}

uint32_t OpenAlStream::cursorLocked() {
    // Feeding first drops the played segments and notices the end of the stream, in which case
    // position_ is 0.
    feedLocked();
    if (!playing_ || queued_.empty()) return position_;
    ALint offset = 0;
    alGetSourcei(source_, AL_BYTE_OFFSET, &offset);
    // The offset counts from the first buffer still queued; the queued segments follow each
    // other around the ring.
    const uint64_t at =
        static_cast<uint64_t>(starts_[queued_.front().segment]) + static_cast<uint32_t>(std::max(0, offset));
    const uint32_t block = desc_.format.blockAlign();
    // The sum can pass the end of the ring: in a 40-byte ring with 4-byte blocks, a front segment
    // at 32 and an offset of 14 give 46, which wraps to 6 and rounds down to 4.
    return static_cast<uint32_t>(at % ring_.size()) / block * block;
}

bool OpenAlStream::play(bool loop) {
    std::lock_guard<std::mutex> hold(lock_);
    looping_ = loop;
    if (playing_) return true;
    start(position_);
    return true;
}

void OpenAlStream::stop() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!playing_) return;
    // Read before halt(), which empties the queue the position is worked out from.
    position_ = cursorLocked();
    halt();
}

uint32_t OpenAlStream::status() {
    std::lock_guard<std::mutex> hold(lock_);
    // Without this, a stream that has just ended would be reported as playing until the feeder's
    // next round.
    feedLocked();
    if (!playing_) return 0;
    return kAudioStatusPlaying | (looping_ ? static_cast<uint32_t>(kAudioStatusLooping) : 0u);
}

uint32_t OpenAlStream::playPosition() {
    std::lock_guard<std::mutex> hold(lock_);
    return cursorLocked();
}

void OpenAlStream::setPlayPosition(uint32_t offset) {
    std::lock_guard<std::mutex> hold(lock_);
    const uint32_t block = desc_.format.blockAlign();
    offset = std::min<uint32_t>(offset, static_cast<uint32_t>(ring_.size())) / block * block;
    if (offset >= ring_.size()) offset = 0;
    position_ = offset;
    // OpenAL holds copies of the segments after the old position, so a jump while playing throws
    // them out and queues afresh.
    if (playing_) start(offset);
}

// The ALSA library's error handler type (alsa/error.h), which it calls for every complaint.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL Soft and the ALSA library under it print their complaints (no card, no sound server) to
// the terminal, where a player takes them for the game's errors; the engine says what matters in
// its own log. OpenAL Soft reads its level when it first opens a device, so it is set before; a
// user who sets ALSOFT_LOGLEVEL to look into a sound problem keeps it, and ALSA's messages too.
void QuietSoundLibraries() {
    static std::once_flag once;
    // The environment and ALSA's handler belong to the whole process, so only the first device
    // opened sets them.
    std::call_once(once, [] {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;
        ::setenv("ALSOFT_LOGLEVEL", "0", 0);
        // OpenAL Soft loads ALSA itself; loading it here first gives both the same library, whose
        // handler stays set. The library stays loaded for the process. No ALSA, nothing to quiet.
        void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa) return;
        if (auto set = reinterpret_cast<AlsaSetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(IgnoreAlsaError);
    });
}

}  // namespace

std::unique_ptr<AudioDevice> OpenOpenAlDevice(uint32_t sampleRate, std::string* error) {
    QuietSoundLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no output device opens";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(sampleRate ? sampleRate : 22050), 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (error) *error = "no context on the output device";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // From here the device object owns both handles and closes them in its destructor; the failure
    // paths above release them themselves.
    return std::make_unique<OpenAlDevice>(device, context, sampleRate);
}

}  // namespace plat
