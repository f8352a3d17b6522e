#pragma once
// The engine's sound controller as the in-game screen uses it: one-shot sound kinds, the music
// playlist and sounds played from file. Tests install a recording set; the default goes to the
// engine's controller when one exists and does nothing otherwise.
#include <cstdint>
#include <string>
#include <vector>

class XIngameSounds {
public:
    virtual ~XIngameSounds() = default;
    virtual bool HasController() = 0;
    virtual void QueueSound(int32_t kind) = 0;
    // Whether a one-shot sound of that kind plays or waits in the queue.
    virtual bool IsQueued(int32_t kind) = 0;
    virtual void SetPlaylist(const std::vector<std::string>& names, bool shuffle) = 0;
    // Plays a sound file once, without waiting for it.
    virtual void PlayFile(const std::string& path) = 0;
    // The playlist faded out and replaced by one track repeated that many times.
    virtual void PlayRepeatedTrack(const std::string& name, int32_t repeatCount) = 0;
};

void SetIngameSounds(XIngameSounds* sounds);
// Never null.
XIngameSounds& GetIngameSounds();
