/*
 * Runs a music playlist and a queue of one-shot sounds. update() is the frame step: it replaces
 * finished one-shots, asks for the fade-out near a track's end and starts the entry at the cursor.
 * A second thread, started by the constructor, wakes at a fixed interval and has the current music
 * refill its stream. The two meet only at the music effect, so replacing or destroying it happens
 * under lock_, while the playlist, queue and cursor are used without that lock and belong to the
 * thread that calls update().
 */
#include "core/sound/sound_controller.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/base/random.h"
#include "core/base/user_data/log.h"
#include "platform/sys/clock.h"

enSoundController* gSoundController = nullptr;

namespace {

// A sleep that can be cut short. An interruption is permanent: each later wait() returns false at
// once, even if interrupt() came before the wait began.
class TimedMusicWaiter : public enMusicWaiter {
public:
    bool wait(uint32_t ms) override {
        std::unique_lock<std::mutex> hold(lock_);
        wake_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return interrupted_; });
        return !interrupted_;
    }
    void interrupt() override {
        {
            std::lock_guard<std::mutex> hold(lock_);
            // Set under the mutex, so a waiter cannot find the flag clear and then miss the
            // notification.
            interrupted_ = true;
        }
        wake_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable wake_;
    bool interrupted_ = false;
};

// The reading of one "%s %d %f %f" entry, with the name cut at 255 characters as a scan with a
// width limit does: what is left of a longer name is where the count is looked for.
bool ReadEntry(const char*& p, enPlaylistEntry& entry) {
    // Parsing works on a copy of the position; p moves only when all four fields were read. On
    // failure the entry may already be partly overwritten.
    const char* s = p;
    while (*s && std::isspace(static_cast<unsigned char>(*s))) ++s;
    const char* nameStart = s;
    while (*s && !std::isspace(static_cast<unsigned char>(*s)) &&
           static_cast<size_t>(s - nameStart) < enSoundController::kMaxTrackName)
        ++s;
    if (s == nameStart) return false;
    entry.name.assign(nameStart, s);

    while (*s && std::isspace(static_cast<unsigned char>(*s))) ++s;
    char* end = nullptr;
    errno = 0;
    const long count = std::strtol(s, &end, 10);
    if (end == s) return false;
    // Where long has 64 bits, a count can exceed the 32-bit field and is held at its limit.
    entry.repeatCount = count > INT32_MAX   ? INT32_MAX
                        : count < INT32_MIN ? INT32_MIN
                                            : static_cast<int32_t>(count);
    s = end;

    float* numbers[2] = {&entry.first, &entry.second};
    for (float* n : numbers) {
        while (*s && std::isspace(static_cast<unsigned char>(*s))) ++s;
        *n = std::strtof(s, &end);
        if (end == s) return false;
        s = end;
    }
    p = s;
    return true;
}

}  // namespace

std::unique_ptr<enMusicWaiter> MakeTimedMusicWaiter() {
    return std::make_unique<TimedMusicWaiter>();
}

// The missing hooks are filled in before the thread starts, since its loop uses the waiter
// immediately. The global pointer goes to the first controller and is not taken over by a second.
enSoundController::enSoundController(std::unique_ptr<enSoundEffectFactory> effects, Hooks hooks)
    : effects_(std::move(effects)), hooks_(std::move(hooks)) {
    if (!hooks_.waiter) hooks_.waiter = MakeTimedMusicWaiter();
    if (!hooks_.refreshSoundBuffers) hooks_.refreshSoundBuffers = [] {};
    if (!hooks_.now) hooks_.now = [] { return static_cast<float>(plat::TickCountMs()) / 1000.0f; };
    if (!gSoundController) gSoundController = this;
    thread_ = std::thread([this] { threadLoop(); });
}

// The thread must be told to quit, woken and joined before anything it uses is destroyed. The join
// happens without lock_, which the thread may need to finish its pass.
enSoundController::~enSoundController() {
    quit_ = true;
    hooks_.waiter->interrupt();
    if (thread_.joinable()) thread_.join();
    {
        std::lock_guard<XCriticalSection> hold(lock_);
        music_.reset();
    }
    oneShot_.reset();
    playlist_.clear();
    queue_.clear();
    if (gSoundController == this) gSoundController = nullptr;
}

void enSoundController::threadLoop() {
    while (!quit_) {
        if (!hooks_.waiter->wait(kThreadIntervalMs)) break;
        {
            std::lock_guard<XCriticalSection> hold(lock_);
            // The lock is held for the whole refill, so the effect cannot be destroyed in the
            // middle of it.
            if (music_) music_->refillStream();
        }
        ++passes_;
    }
}

void enSoundController::update(float frameTime) {
    // After beginRefresh() the buffers are refreshed on each update until more than a second has
    // passed.
    if (refresh_) {
        hooks_.refreshSoundBuffers();
        if (hooks_.now() - refreshStart_ > 1.0f) refresh_ = false;
    }

    if (oneShot_ && !oneShot_->isPlaying()) oneShot_.reset();
    if (!oneShot_ && !queue_.empty()) {
        oneShot_ = effects_ ? effects_->createEffect(queue_.front()) : nullptr;
        // Removed even when no effect could be made, so one failing sound does not block those
        // behind it.
        queue_.pop_front();
    }

    if (music_) {
        const float queued = music_->secondsQueued();
        // The flag lets the fade-out be requested once; without it each later frame would ask
        // again until the track ended.
        if (trackEnd_ - kFadeOutSeconds < queued && !fadeOutStarted_) {
            music_->fadeVolume(0.0f, kFadeOutSeconds);
            fadeOutStarted_ = true;
        }
        if (trackEnd_ < queued) {
            fadeOutStarted_ = false;
            if (!playlist_.empty()) playCursorEntry();
        }
    } else {
        fadeOutStarted_ = false;
        if (!playlist_.empty()) playCursorEntry();
    }
}

// The cursor moves on before the track is started. If its effect cannot be made, music_ stays null
// and the next update() tries the following entry. With three entries, cursor 2 plays the last and
// returns to 0.
void enSoundController::playCursorEntry() {
    if (cursor_ >= playlist_.size()) cursor_ = 0;
    const enPlaylistEntry entry = playlist_[cursor_];
    cursor_ = (cursor_ + 1) % playlist_.size();
    playTrack(entry.name, entry.repeatCount);
}

void enSoundController::beginRefresh() {
    refresh_ = true;
    refreshStart_ = hooks_.now();
}

void enSoundController::setPlaylist(const std::vector<std::string>& names, bool shuffle) {
    std::vector<enPlaylistEntry> entries;
    for (const std::string& name : names) {
        // An empty name ends the list; names after it are ignored.
        if (name.empty()) break;
        enPlaylistEntry e;
        e.name = name.substr(0, kMaxTrackName);
        e.repeatCount = 1;
        entries.push_back(e);
    }
    // Each pass moves a random entry other than the last to the end: A B C with k = 0 becomes B C
    // A. With a single entry the modulo would be by zero, hence the minimum of two.
    if (shuffle && entries.size() >= 2) {
        for (int i = 0; i < 100; ++i) {
            const size_t k = static_cast<size_t>(XRand()) % (entries.size() - 1);
            enPlaylistEntry moved = entries[k];
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(k));
            entries.push_back(moved);
        }
    }
    clearPlaylist();
    for (const enPlaylistEntry& e : entries) appendEntry(e.name, e.repeatCount, e.first, e.second);
    cursor_ = 0;
}

// The old playlist is cleared only once a first entry has been read, so text without a readable
// entry leaves it untouched. Reading stops at the first malformed entry and keeps those before it.
void enSoundController::loadPlaylist(const char* text) {
    if (!text) return;
    const char* p = text;
    bool first = true;
    enPlaylistEntry entry;
    while (ReadEntry(p, entry)) {
        if (first) {
            clearPlaylist();
            first = false;
        }
        appendEntry(entry.name, entry.repeatCount, entry.first, entry.second);
        LogDebug("%s %d %f %f", entry.name.c_str(), entry.repeatCount, entry.first, entry.second);
    }
}

void enSoundController::clearPlaylist() {
    playlist_.clear();
    cursor_ = 0;
    if (!music_) return;
    if (!fadeOnClear) {
        std::lock_guard<XCriticalSection> hold(lock_);
        music_.reset();
        fadeOutStarted_ = false;
        return;
    }
    // The track's end is moved to where the fade finishes, so update() then goes on to whatever
    // the playlist holds by that time.
    trackEnd_ = music_->secondsQueued() + kFadeOutSeconds;
    music_->fadeVolume(0.0f, kFadeOutSeconds);
    fadeOutStarted_ = true;
}

void enSoundController::appendEntry(const std::string& name, int32_t repeatCount, float first, float second) {
    if (playlist_.empty()) cursor_ = 0;
    playlist_.push_back({name.substr(0, kMaxTrackName), repeatCount, first, second});
}

void enSoundController::playTrack(const std::string& name, int32_t repeatCount) {
    {
        // The old effect goes and the new one is made under the lock: the music thread may be
        // refilling the old one, and the new one may share its buffer.
        std::lock_guard<XCriticalSection> hold(lock_);
        music_.reset();
        if (effects_) music_ = effects_->createFromTemplate(kMusicTemplate, name);
    }
    if (!music_) return;
    music_->fadeVolume(1.0f, kFadeInSeconds);
    const float seconds = music_->hasVoices() ? music_->duration() : kUnknownDuration;
    // A 90-second track with a count of 2 ends at 180 seconds, measured against secondsQueued().
    trackEnd_ = seconds * static_cast<float>(repeatCount);
}

void enSoundController::queueSound(int32_t kind) {
    queue_.push_back(kind);
}

// The one-shot now held counts as queued too.
bool enSoundController::isQueued(int32_t kind) {
    if (oneShot_ && oneShot_->kind() == kind) return true;
    for (int32_t k : queue_) {
        if (k == kind) return true;
    }
    return false;
}

// The queue is kept, so the next update() starts its first sound.
void enSoundController::stopSound() {
    oneShot_.reset();
}

// Cuts off the current one-shot without touching the queue, which resumes when the voice ends. The
// controller owns the returned effect; the pointer is valid until the one-shot finishes, is
// stopped or is replaced, and is null on failure.
enSoundEffectLink* enSoundController::playVoice(const std::string& fileName) {
    oneShot_.reset();
    if (effects_) oneShot_ = effects_->createFromTemplate(kVoiceTemplate, fileName);
    // Lets isQueued(kVoiceTemplate) find the line while it is held.
    if (oneShot_) oneShot_->setKind(kVoiceTemplate);
    return oneShot_.get();
}
