#pragma once
// XAnimateSprite: a frame animation from numbered textures (a "%d" name format counted from 1),
// each frame shown for its time. It starts stopped; its owner plays and stops it. After a start
// or a rewind the first tick keeps the current frame for that frame's whole time.
#include <string>
#include <vector>

#include "ui/win.h"

class XAnimateSprite : public XWin {
public:
    static constexpr int32_t kMaxFrames = 255;

    // width or height 0 takes the first frame's texture size. reverse loads the frames from the
    // last number down to 1.
    XAnimateSprite(int32_t width, int32_t height, const char* nameFormat, int32_t frameTimeMs,
                   int32_t frameCount, bool reverse);
    ~XAnimateSprite() override;

    void Play() { playing_ = 1; }
    void Stop();
    void Rewind();
    bool IsPlaying() const { return playing_ != 0; }

    void Tick() override;
    // The current frame's part of its texture over the drawn area; no children.
    void Draw() override;

    int32_t FrameCount() const { return static_cast<int32_t>(frames_.size()); }
    int32_t CurrentFrame() const { return current_; }
    enComplexSprite* Frame(int32_t i) const { return frames_[static_cast<size_t>(i)]; }

    // What of the texture grid is drawn and where; all set to the window size at construction.
    int32_t sourceGridWidth = 0;
    int32_t sourceGridHeight = 0;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t drawnWidth = 0;
    int32_t drawnHeight = 0;
    int32_t drawnX = 0;
    int32_t drawnY = 0;

private:
    std::vector<enComplexSprite*> frames_;
    std::vector<int32_t> frameTimesMs_;
    int32_t current_ = 0;
    float timeLeft_ = 0.0f;
    uint8_t playing_ = 0;
    uint8_t restart_ = 1;
};
