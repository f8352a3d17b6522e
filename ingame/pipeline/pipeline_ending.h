#pragma once
// How the playback ends when nothing is left to show: a replay starts again or ends, or the screen
// is left.
#include <string>

class XPipelineEnding {
public:
    virtual ~XPipelineEnding() = default;

    // The replay file shown; empty once the whole game is replayed.
    virtual std::string ReplayPath() const = 0;
    // The replay file again, watched.
    virtual void LoadReplay(const std::string& path) = 0;
    virtual void ReplayWholeGame() = 0;
    virtual void ShowReplayEnd() = 0;
    // The screen leaves without a menu question.
    virtual void Leave() = 0;
};
