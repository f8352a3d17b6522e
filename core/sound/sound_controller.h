#pragma once
// The music controller: the background music as a playlist of streamed tracks, each faded in at
// its start and faded out over four seconds before its end (or when the playlist is replaced),
// and one-shot sounds played one after another. It is updated once per frame on the main thread
// and owns the music thread, which every 600 ms refills the playing track's stream under the
// controller's lock. Only the current music effect is shared with that thread; the playlist, the
// queue, the one-shot effect and the flags belong to the main thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/base/critical_section.h"
#include "core/sound/sound_effect_link.h"

struct enPlaylistEntry {
    std::string name;  // at most 255 characters
    int32_t repeatCount = 1;
    float first = 0.0f;   // stored, not used
    float second = 0.0f;  // stored, not used
};

// How the music thread waits between its passes.
class enMusicWaiter {
public:
    virtual ~enMusicWaiter() = default;
    // Returns after ms milliseconds, or at once when interrupted; false once interrupted.
    virtual bool wait(uint32_t ms) = 0;
    // Ends the current and every later wait.
    virtual void interrupt() = 0;
};

// The real waiter: a condition variable with a timeout, so that an interrupt ends the wait at
// once instead of after the rest of the 600 ms.
std::unique_ptr<enMusicWaiter> MakeTimedMusicWaiter();

class enSoundController {
public:
    static constexpr int32_t kVoiceTemplate = 797;
    static constexpr int32_t kMusicTemplate = 798;
    static constexpr uint32_t kThreadIntervalMs = 600;
    static constexpr float kFadeOutSeconds = 4.0f;
    static constexpr float kFadeInSeconds = 1.0f;
    static constexpr float kUnknownDuration = 1000000.0f;
    static constexpr size_t kMaxTrackName = 255;

    struct Hooks {
        // The music thread's waits; empty: MakeTimedMusicWaiter().
        std::unique_ptr<enMusicWaiter> waiter;
        // Asks the resource manager to refresh every sound buffer; empty: nothing.
        std::function<void()> refreshSoundBuffers;
        // Seconds of a clock for the refresh's one second; empty: the injectable millisecond
        // clock.
        std::function<float()> now;
    };

    // Starts the music thread at once.
    explicit enSoundController(std::unique_ptr<enSoundEffectFactory> effects, Hooks hooks = {});
    // Ends the music thread (within one pass of its loop), then lets every effect go.
    ~enSoundController();
    enSoundController(const enSoundController&) = delete;
    enSoundController& operator=(const enSoundController&) = delete;

    // The per-frame step; the frame time plays no part.
    void update(float frameTime);
    // The window became active: sound buffers are refreshed every frame for a second.
    void beginRefresh();

    // The names (up to the first empty one) each become an entry played once; with shuffle and
    // two entries or more, 100 times an entry is taken from the first n - 1 and moved to the end.
    void setPlaylist(const std::vector<std::string>& names, bool shuffle);
    // Reads entries "name count number number" one after another; the first complete entry
    // clears the playlist, each is logged, and reading stops at the first incomplete one. A name
    // longer than 255 characters is cut there, and the entry then no longer reads.
    void loadPlaylist(const char* text);
    // Empties the playlist; a playing track fades out over four seconds (or, with the fade flag
    // off, stops at once) and nothing new starts.
    void clearPlaylist();
    // Appends an entry; the first one in an empty playlist becomes the next to play.
    void appendEntry(const std::string& name, int32_t repeatCount, float first = 0.0f, float second = 0.0f);
    // Makes the track the current music effect, fading in over a second.
    void playTrack(const std::string& name, int32_t repeatCount);

    void queueSound(int32_t kind);
    bool isQueued(int32_t kind);
    void stopSound();
    // Plays a file as the current one-shot sound; the controller keeps the only reference.
    enSoundEffectLink* playVoice(const std::string& fileName);

    // Off: clearing the playlist stops the current track at once instead of fading it out.
    bool fadeOnClear = true;

    // Inspection.
    const std::vector<enPlaylistEntry>& playlist() const { return playlist_; }
    size_t cursor() const { return cursor_; }
    float trackEnd() const { return trackEnd_; }
    bool fadeOutStarted() const { return fadeOutStarted_; }
    bool refreshing() const { return refresh_; }
    enSoundEffectLink* musicEffect() const { return music_.get(); }
    enSoundEffectLink* oneShotEffect() const { return oneShot_.get(); }
    size_t queuedCount() const { return queue_.size(); }
    // Passes the music thread has finished.
    uint64_t threadPasses() const { return passes_.load(); }

private:
    void threadLoop();
    void playCursorEntry();

    std::unique_ptr<enSoundEffectFactory> effects_;
    Hooks hooks_;
    // Guards music_ against the music thread.
    XCriticalSection lock_;
    std::unique_ptr<enSoundEffectLink> music_;
    float trackEnd_ = 0.0f;
    bool fadeOutStarted_ = false;
    std::vector<enPlaylistEntry> playlist_;
    size_t cursor_ = 0;
    std::deque<int32_t> queue_;
    std::unique_ptr<enSoundEffectLink> oneShot_;
    bool refresh_ = false;
    float refreshStart_ = 0.0f;
    std::atomic<bool> quit_{false};
    std::atomic<uint64_t> passes_{0};
    std::thread thread_;
};

// The engine's music controller while one exists.
extern enSoundController* gSoundController;
