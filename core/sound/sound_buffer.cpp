/*
 * Turns a loaded sound file into output buffers that play it, at a fixed volume per kind and with
 * a gain worked into the samples. load() copies the bytes and opens a decoding source chosen by
 * their first four characters. play() then picks a voice and has createVoice() build its output
 * buffer, which fill() writes from the source by way of applyGain(). Music continues from there
 * through refillStream(), which tops up the ring half by half. All voices share one source, one
 * buffer format and one gain, so these change only under the recursive lock, which lets locked
 * methods call each other.
 */
#include "core/sound/sound_buffer.h"

#include <algorithm>
#include <cstring>

#include "core/base/engine_time.h"
#include "core/base/user_data/log.h"
#include "core/sound/ogg_file.h"
#include "core/files/resource_manager.h"
#include "core/base/result_codes.h"
#include "core/sound/sound_device.h"
#include "core/sound/wave_file.h"
#include "platform/sys/clock.h"

namespace {

// The hook lives inside the function, so it is constructed on first use and does not depend on the
// order in which static objects of other files are set up.
std::function<void(uint32_t)>& SleepHook() {
    static std::function<void(uint32_t)> hook;
    return hook;
}

void SoundSleep(uint32_t ms) {
    if (SleepHook()) {
        SleepHook()(ms);
    } else {
        plat::SleepMs(ms);
    }
}

constexpr uint32_t kRefillPollMs = 100;
constexpr uint32_t kRestoreWaitMs = 10;
// With 10 ms after each failed attempt, a lost buffer is given about one second to come back.
constexpr int kRestoreAttempts = 100;
// A cursor that has not changed halves after this many polls (ten seconds) belongs to an output
// that no longer moves; the refill gives up rather than hold the music lock for good.
constexpr int kMaxRefillPolls = 100;
// A looping stream whose source keeps delivering nothing is not rewound for ever.
constexpr int kMaxRewindsPerFill = 4;

plat::PcmFormat ToPcm(const enWaveFormat& f) {
    plat::PcmFormat p;
    p.channels = f.channels;
    p.samplesPerSec = f.samplesPerSec;
    p.bitsPerSample = f.bitsPerSample;
    return p;
}

}  // namespace

void SetSoundSleep(std::function<void(uint32_t ms)> sleep) {
    SleepHook() = std::move(sleep);
}

enSoundBuffer::enSoundBuffer(enSoundDevice* device) : device_(device) {}

// stopAll() takes and releases the lock by itself; the output buffers are then destroyed before
// the source.
enSoundBuffer::~enSoundBuffer() {
    stopAll();
    std::lock_guard<std::recursive_mutex> hold(lock_);
    releaseVoices();
    voices_.clear();
    source_.reset();
}

// Destroys the output buffers but leaves the slots in place. Callers that want the sound to count
// as having no voices clear the vector as well.
void enSoundBuffer::releaseVoices() {
    for (Voice& v : voices_) {
        v.buffer.reset();
        v.loopCount = 0;
    }
}

// The old voices and source go first, whatever the outcome. On success the voice slots exist but
// are empty, since createVoice() makes their buffers during play(). After a failure there are no
// slots, and play() answers CO_E_NOTINITIALIZED.
int32_t enSoundBuffer::load(const uint8_t* bytes, size_t size, int32_t kind) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    kind_ = kind;
    releaseVoices();
    voices_.clear();
    source_.reset();
    bufferLength_ = 0;
    sampleRate_ = 0;
    if (!device_ || !device_->output()) return 0;  // no sound device: silent, and no fault
    // The signature test below reads four bytes, and a source takes its size as 32 bits.
    if (!bytes || size < 4 || size > 0xFFFFFFFFu) {
        LogError("Sound [%s]: no sound data", ResourceName(*this));
        return E_FAIL;
    }
    voices_.resize(kind == kPositional ? kPositionalVoices : 1);
    // The Ogg source reads from this block for as long as it lives, so the block must outlast it.
    // That is why the previous source was dropped above, before its memory is replaced here.
    data = std::make_unique<uint8_t[]>(size);
    std::memcpy(data.get(), bytes, size);
    dataSize_ = size;
    if (std::memcmp(bytes, "RIFF", 4) == 0) {
        source_ = std::make_unique<enWaveFile>();
    } else if (std::memcmp(bytes, "OggS", 4) == 0) {
        source_ = std::make_unique<enOggFile>();
    } else {
        LogError("Sound [%s]: neither a WAV nor an Ogg file", ResourceName(*this));
        voices_.clear();
        return E_FAIL;
    }
    // A source without a format is refused here because createVoice() depends on one for the
    // buffer's layout.
    if (source_->open(data.get(), static_cast<uint32_t>(size)) != 0 || !source_->format) {
        LogError("Sound [%s]: its data cannot be decoded", ResourceName(*this));
        source_.reset();
        voices_.clear();
        return E_FAIL;
    }
    return 0;
}

// Asking for the present kind changes nothing and leaves the voices playing. Another kind goes
// through load(), which destroys them, because the number of voices and the buffer flags depend on
// the kind. With no bytes yet, the kind is merely remembered.
int32_t enSoundBuffer::setKind(int32_t kind) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (kind == kind_) return 0;
    if (!data || dataSize_ == 0) {
        kind_ = kind;
        return 0;
    }
    // load() replaces the data block, so it reads from a copy.
    std::vector<uint8_t> copy(data.get(), data.get() + dataSize_);
    return load(copy.data(), copy.size(), kind);
}

int enSoundBuffer::voiceCount() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return static_cast<int>(voices_.size());
}

float enSoundBuffer::duration() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return source_ ? source_->duration() : 0.0f;
}

float enSoundBuffer::gain() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return gain_;
}

bool enSoundBuffer::fading() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return fadeStep_ != 0.0f;
}

float enSoundBuffer::fadeStep() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return fadeStep_;
}

float enSoundBuffer::fadeTarget() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return fadeTarget_;
}

const void* enSoundBuffer::fadeOwner() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return fadeOwner_;
}

uint32_t enSoundBuffer::bufferLength() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return bufferLength_;
}

uint32_t enSoundBuffer::sampleRate() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return sampleRate_;
}

int32_t enSoundBuffer::loopCount(int32_t voice) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return validVoice(voice) ? voices_[voice].loopCount : 0;
}

float enSoundBuffer::startTime(int32_t voice) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return validVoice(voice) ? voices_[voice].startTime : 0.0f;
}

// The voice keeps ownership. The pointer dies when the voice is stopped, played anew or loaded
// over, and the lock taken here no longer protects it once the call has returned.
plat::AudioBuffer* enSoundBuffer::voiceBuffer(int32_t voice) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return validVoice(voice) ? voices_[voice].buffer.get() : nullptr;
}

// Picks the device's volume setting by kind; a kind that is neither positional nor interface
// counts as music. It takes no lock itself, and applyVolume() calls it with the lock held.
int32_t enSoundBuffer::attenuation() const {
    if (!device_) return 0;
    switch (kind_) {
        case kPositional:
            return device_->volumes.effectsAttenuation;
        case kInterface:
            return device_->volumes.interfaceAttenuation;
        default:
            return device_->volumes.musicAttenuation;
    }
}

// Builds and fills the output buffer of one voice. The caller holds the lock and passes a valid
// index. When the device refuses a buffer the whole voice vector is emptied, so a caller must not
// touch voices_[voice] afterwards without checking.
int32_t enSoundBuffer::createVoice(int32_t voice) {
    Voice& v = voices_[voice];
    v.buffer.reset();
    if (!source_ || !source_->format || !device_ || !device_->output()) return E_FAIL;
    // The voices share one source, which may stand anywhere after an earlier play.
    source_->rewind();
    const enWaveFormat& f = *source_->format;
    uint32_t length = source_->dataLength;
    if (length == 0) {
        LogError("0 sound length in file %s - ", ResourceName(*this));
        // An empty sound still gets a tiny buffer, which fill() leaves silent.
        length = 4;
    }
    plat::AudioBufferDesc desc;
    desc.format = ToPcm(f);
    switch (kind_) {
        case kPositional:
            desc.flags = plat::kAudioCtrl3D | plat::kAudioMute3DAtMaxDistance;
            desc.algorithm = device_->algorithm();
            break;
        case kInterface:
            desc.flags = plat::kAudioCtrlPan;
            break;
        default:
            desc.flags = plat::kAudioCtrlPositionNotify;
            // The ring's size depends on the format and not on the track: 16-bit stereo at 44100
            // Hz is 176400 bytes a second, so 352800 bytes.
            length = desc.format.bytesPerSec() * 2;
            // A new music voice starts silent with no fade running, before fill() writes its first
            // samples. It is heard once startFade() or setGain() raises the gain.
            gain_ = fadeStart_ = fadeTarget_ = 0.0f;
            fadeStep_ = 0.0f;
            break;
    }
    if (kind_ == kPositional && device_->sampleRate() != 0 && device_->sampleRate() < f.samplesPerSec) {
        // Played at the device's lower rate: the source keeps every factor-th frame. The buffer
        // runs at exactly the file's rate divided by that factor, so pitch and length hold even
        // when the rates are no exact multiple of each other.
        const uint32_t factor = DecimationFactor(f.samplesPerSec, device_->sampleRate());
        // With a factor of 2, one second of 16-bit stereo at 44100 Hz, 176400 bytes, becomes 88200
        // bytes at 22050 Hz, which is still one second.
        length /= factor;
        desc.format.samplesPerSec = f.samplesPerSec / factor;
    }
    desc.flags |= plat::kAudioCtrlVolume;
    if (device_->hardware != 1) desc.flags |= plat::kAudioLocSoftware;
    const uint32_t block = std::max<uint32_t>(1, desc.format.blockAlign());
    // Rounded down to whole frames but never below one: with 4-byte frames, 1003 bytes become 1000
    // and 2 bytes become 4. The block is at least 1, so the division cannot be by zero.
    desc.bytes = std::max(block, length / block * block);

    v.buffer = device_->output()->createBuffer(desc);
    if (!v.buffer) {
        LogError("Sound [%s]: the device makes no voice for it", ResourceName(*this));
        // One refusal drops all the voices, so later plays report CO_E_NOTINITIALIZED until the
        // sound is loaded again.
        releaseVoices();
        voices_.clear();
        return E_FAIL;
    }
    // These must be set before fill(), which takes its size, sample rate and silence value from
    // them.
    bufferFormat_ = desc.format;
    bufferLength_ = desc.bytes;
    sampleRate_ = desc.format.samplesPerSec;
    // The cursor starts in the first half, so the first refill waits until it enters the second.
    if (kind_ == kMusic) streamHalf_ = 0;
    // A size of 0 stands for the whole buffer.
    const int32_t filled = fill(voice, 0, 0);
    if (kind_ == kPositional) v.buffer->setDistances(kMinDistance, kMaxDistance);
    // For music this does more than set the volume: it also starts the voice looping, or stops it
    // when the attenuation is at the minimum.
    applyVolume();
    return filled;
}

// Returns at once when the buffer is not lost. After a successful restore the status is read
// again, so true means that the lost flag was seen cleared. It brings back the buffer, not its
// samples.
bool enSoundBuffer::restoreIfLost(plat::AudioBuffer& buffer) {
    for (int i = 0; (buffer.status() & plat::kAudioStatusBufferLost) != 0; ++i) {
        if (i >= kRestoreAttempts) return false;
        if (buffer.restore()) continue;
        SoundSleep(kRestoreWaitMs);
    }
    return true;
}

// Scales samples in place and moves a running fade on by one step per four bytes. Gain and step
// are members, so a fade longer than one write carries on in the next.
void enSoundBuffer::applyGain(uint8_t* bytes, uint32_t size, uint16_t bitsPerSample) {
    if (gain_ == 1.0f && fadeStep_ == 0.0f) return;
    for (uint32_t at = 0; at + 4 <= size; at += 4) {
        if (bitsPerSample == 16) {
            for (int s = 0; s < 2; ++s) {
                int16_t sample;
                // Copied through a local variable because a byte pointer need not be aligned for
                // 16-bit access.
                std::memcpy(&sample, bytes + at + 2 * s, 2);
                // A gain above 1 can leave the 16-bit range: 20000 at gain 2 would be 40000 and is
                // held at 32767.
                const float scaled = std::clamp(static_cast<float>(sample) * gain_, -32768.0f, 32767.0f);
                sample = static_cast<int16_t>(scaled);
                std::memcpy(bytes + at + 2 * s, &sample, 2);
            }
        } else {
            // 8-bit samples are unsigned around 128.
            for (int s = 0; s < 4; ++s) {
                // The distance from the midpoint is scaled, not the byte: 192 at gain 0.5 is 64
                // above it, becomes 32, and is stored as 160.
                const float scaled =
                    std::clamp((static_cast<float>(bytes[at + s]) - 128.0f) * gain_, -128.0f, 127.0f);
                bytes[at + s] = static_cast<uint8_t>(static_cast<int>(scaled) + 128);
            }
        }
        if (fadeStep_ != 0.0f) {
            gain_ += fadeStep_;
            // The direction decides which side counts as arrived. Landing exactly on the target
            // removes rounding error, and the zero step is what makes fading() false.
            if ((fadeStep_ > 0.0f && gain_ >= fadeTarget_) || (fadeStep_ < 0.0f && gain_ <= fadeTarget_)) {
                gain_ = fadeTarget_;
                fadeStep_ = 0.0f;
            }
        }
    }
}

// Writes size bytes at offset, taken from wherever the source now stands; a size of 0 means the
// whole buffer. The caller holds the lock and rewinds the source first if the sound is to start
// over.
int32_t enSoundBuffer::fill(int32_t voice, uint32_t offset, uint32_t size) {
    if (!validVoice(voice) || !voices_[voice].buffer || !source_) return E_FAIL;
    plat::AudioBuffer& buffer = *voices_[voice].buffer;
    if (!restoreIfLost(buffer)) {
        LogError("failed to restore DS buffer");
        return E_FAIL;
    }
    if (size == 0) size = bufferLength_;
    // Compared by subtraction, since offset + size could wrap around in 32 bits.
    if (offset > bufferLength_ || size > bufferLength_ - offset) {
        LogError("failed to lock DS buffer");
        return E_FAIL;
    }
    std::vector<uint8_t> pcm(size, 0);
    uint32_t got = 0;
    source_->read(pcm.data(), size, &got, sampleRate_);
    if (kind_ == kMusic && loopRequested_) {
        // A looping track starts over where its source ends, so that its repeat count is heard.
        for (int i = 0; got < size && i < kMaxRewindsPerFill; ++i) {
            if (source_->rewind() != 0) break;
            uint32_t more = 0;
            // If 100000 of 176400 bytes came before the end, this reads the missing 76400 from the
            // start of the track, leaving no gap.
            source_->read(pcm.data() + got, size - got, &more, sampleRate_);
            if (more == 0) break;
            got += more;
        }
    }
    // Silence in 8-bit sound is 128; the zeros from the vector would be the lowest possible
    // sample.
    if (bufferFormat_.bitsPerSample == 8 && got < size) std::memset(pcm.data() + got, 0x80, size - got);
    // The silent padding goes through as well, so a fade keeps advancing after the source has run
    // out.
    applyGain(pcm.data(), size, bufferFormat_.bitsPerSample);
    const uint32_t bytesPerSec = bufferFormat_.bytesPerSec();
    if (bytesPerSec) {
        // Padding counts too, so the total keeps growing past the source's end. The separate load
        // and store lose nothing because both writers, this method and play(), hold the lock; the
        // atomic serves the reader that does not.
        secondsQueued_.store(secondsQueued() + static_cast<float>(size) / static_cast<float>(bytesPerSec),
                             std::memory_order_relaxed);
    }
    if (!buffer.write(offset, pcm.data(), size)) {
        LogError("failed to unlock DS buffer");
        return E_FAIL;
    }
    return 0;
}

int32_t enSoundBuffer::play(int32_t* voice, int32_t priority, uint32_t flags) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // Set first, so that each failure below leaves -1 with the caller.
    if (voice) *voice = -1;
    if (voices_.empty()) return CO_E_NOTINITIALIZED;
    const bool looping = (flags & kSoundPlayLooping) != 0;
    // Must precede createVoice(), whose fill() reads it to decide whether a short music track
    // wraps.
    loopRequested_ = looping;

    // The voice: the first one never made; else, for a one-shot, the first that loops; else the
    // one started longest ago (the later one of equals).
    int32_t chosen = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(voices_.size()) && chosen < 0; ++i) {
        if (!voices_[i].buffer) chosen = i;
    }
    if (chosen < 0 && !looping) {
        for (int32_t i = 0; i < static_cast<int32_t>(voices_.size()) && chosen < 0; ++i) {
            if (voices_[i].loopCount != 0) chosen = i;
        }
    }
    if (chosen < 0) {
        chosen = 0;
        for (int32_t i = 1; i < static_cast<int32_t>(voices_.size()); ++i) {
            if (voices_[i].startTime <= voices_[chosen].startTime) chosen = i;
        }
    }
    // This balances the decrement in stopLocked(), so taking over a looping voice keeps its
    // earlier request: a count of 1 goes to 2, back to 1, and to 2 again once playback has
    // started. That voice then needs two stops.
    if (looping) ++voices_[chosen].loopCount;
    stopLocked(chosen);
    if (voices_.empty()) return E_FAIL;
    voices_[chosen].buffer.reset();
    // createVoice() may have emptied the vector, so that is checked before indexing.
    if (createVoice(chosen) != 0 || voices_.empty() || !voices_[chosen].buffer) return E_FAIL;

    Voice& v = voices_[chosen];
    v.startTime = gEngineTime;
    plat::AudioBuffer& buffer = *v.buffer;
    if (buffer.status() & plat::kAudioStatusBufferLost) {
        // A lost voice has lost its samples too: it is written again from the start.
        if (!restoreIfLost(buffer)) {
            LogError("failed to restore DS buffer");
            return E_FAIL;
        }
        source_->rewind();
        if (fill(chosen, 0, 0) != 0) return E_FAIL;
    }
    rewindAll();
    const bool played = buffer.play(looping);
    // Replaces the total left by an earlier play and the fill just made, because a fresh ring
    // holds exactly two seconds.
    secondsQueued_.store(2.0f, std::memory_order_relaxed);
    if (played && looping) ++v.loopCount;
    if (voice) *voice = chosen;
    return played ? 0 : E_FAIL;
}

// The caller holds the lock. A voice with a count of 2 drops to 1 and plays on; at 1 or 0 it is
// stopped and its buffer destroyed, which makes the slot the first choice of the next play().
int32_t enSoundBuffer::stopLocked(int32_t voice) {
    if (!validVoice(voice)) return E_INVALIDARG;
    Voice& v = voices_[voice];
    if (v.loopCount > 0) --v.loopCount;
    if (v.loopCount == 0 && v.buffer) {
        v.buffer->stop();
        v.buffer.reset();
    }
    return 0;
}

int32_t enSoundBuffer::stop(int32_t voice) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (voices_.empty()) return CO_E_NOTINITIALIZED;
    return stopLocked(voice);
}

bool enSoundBuffer::isPlaying(int32_t voice) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!validVoice(voice) || !voices_[voice].buffer) return false;
    return (voices_[voice].buffer->status() & plat::kAudioStatusPlaying) != 0;
}

// Unlike stop(), this keeps the buffers and the loop counts.
void enSoundBuffer::stopAll() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    for (Voice& v : voices_) {
        if (v.buffer) v.buffer->stop();
    }
}

void enSoundBuffer::rewindAll() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    for (Voice& v : voices_) {
        if (v.buffer) v.buffer->setPlayPosition(0);
    }
}

// The lock is taken anew for each poll and released during the sleeps, so other threads can stop
// or replace the voice meanwhile. For that reason the voice is looked up again after each wait and
// no reference is carried across one.
void enSoundBuffer::refillStream(int32_t voice) {
    if (kind() != kMusic) return;
    int half = 0;
    uint32_t halfLength = 0;
    for (int polls = 0;; ++polls) {
        if (polls >= kMaxRefillPolls) return;
        SoundSleep(kRefillPollMs);
        std::lock_guard<std::recursive_mutex> hold(lock_);
        // A voice that went or stopped has nothing to refill.
        if (!validVoice(voice) || !voices_[voice].buffer) return;
        plat::AudioBuffer& buffer = *voices_[voice].buffer;
        if ((buffer.status() & plat::kAudioStatusPlaying) == 0) return;
        // A ring of an odd number of frames leaves its middle frame to the second half.
        const uint32_t block = std::max<uint32_t>(1, bufferFormat_.blockAlign());
        // With 4-byte frames, a ring of 20 bytes splits into 8 and 12, so neither part cuts a
        // frame.
        halfLength = bufferLength_ / 2 / block * block;
        half = buffer.playPosition() < halfLength ? 0 : 1;
        if (half != streamHalf_) break;
    }
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        // Recorded so that the next call waits for the next crossing instead of refilling the same
        // half.
        streamHalf_ = half;
    }
    SoundSleep(kRefillPollMs);
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!validVoice(voice) || !voices_[voice].buffer) return;
    // The half the cursor is not in.
    if (half == 0) {
        fill(voice, halfLength, bufferLength_ - halfLength);
    } else {
        fill(voice, 0, halfLength);
    }
}

// Starts from the current gain, so a new fade takes over smoothly from one still running. From 0
// to 1 over 2 seconds at 176400 bytes a second, the step is 4 / 352800, or 1 / 88200. Samples
// already written keep their old gain, so in a music ring the change is heard with a delay.
void enSoundBuffer::startFade(const void* owner, float target, float seconds) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    fadeOwner_ = owner;
    fadeStart_ = gain_;
    fadeTarget_ = target;
    uint32_t bytesPerSec = bufferFormat_.bytesPerSec();
    // Before a voice has set the buffer's format, the file's own byte rate is used.
    if (bytesPerSec == 0 && source_ && source_->format) bytesPerSec = source_->format->avgBytesPerSec;
    // Written as a negation so that a NaN also takes the immediate jump.
    if (!(seconds > 0.0f) || bytesPerSec == 0) {
        gain_ = target;
        fadeStep_ = 0.0f;
        return;
    }
    // The gain moves once per four bytes written; a fade of so many seconds spans
    // seconds x bytes per second / 4 such steps, whatever the channels.
    fadeStep_ = 4.0f * (target - gain_) / (seconds * static_cast<float>(bytesPerSec));
}

// Cancels a running fade by making start, target and gain equal. It affects samples written from
// now on.
void enSoundBuffer::setGain(float gain) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    gain_ = fadeStart_ = fadeTarget_ = gain;
    fadeStep_ = 0.0f;
}

void enSoundBuffer::applyVolume() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    const int32_t a = attenuation();
    for (Voice& v : voices_) {
        if (!v.buffer) continue;
        v.buffer->setVolume(a);
        if (kind_ != kMusic) continue;
        // A music voice stopped here also ends refillStream() early, so the track does not advance
        // while it is silenced.
        if (a <= plat::kAudioVolumeMin) {
            v.buffer->stop();
        } else {
            v.buffer->play(true);
        }
    }
}

void enSoundBuffer::refresh() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    for (Voice& v : voices_) {
        // Repeated calls swing between two neighbouring values: -600 becomes -599, and the next
        // call makes it -600 again.
        if (v.buffer) v.buffer->setVolume(v.buffer->volume() ^ 1);
    }
}

// The position goes straight to the output buffer and is not kept here, so a voice remade by
// play() has to be given it again.
void enSoundBuffer::setVoicePosition(int32_t voice, const plat::AudioVector& position) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (kind_ != kPositional || !validVoice(voice) || !voices_[voice].buffer) return;
    voices_[voice].buffer->setPosition(position);
}
