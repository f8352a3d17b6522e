/*
 * Plays a list of textures as a timed animation inside a window. The constructor expands the name
 * format into frame names and fills the frames and their durations in step, so one index serves
 * both. Tick moves that index while playing, and Draw maps the source part of the current frame
 * onto the drawn area. A shared restart flag, set by Stop and Rewind, makes the next playing tick
 * load a full frame time instead of advancing.
 */
#include "ui/controls/pictures/animate_sprite.h"

#include <cstdio>

#include "core/base/engine_time.h"
#include "core/engine/engine.h"
#include "core/render/complex_sprite.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"

namespace {

// The frame's time step: the timer's last frame, never more than its cap.
float FrameStep() {
    if (gEngine && gEngine->timer) return gEngine->timer->getFrameDelta();
    return gFrameTime;
}

// The name format with its one number, or the format as it is when it asks for no number; a
// format that asks for more than that is not a frame name.
bool FrameName(const char* format, int32_t number, std::string* out) {
    const std::string text(format);
    size_t conversions = 0;
    size_t at = std::string::npos;
    // A doubled percent sign is stepped over as a pair, so its second half is never taken for the
    // start of a conversion.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (text[i + 1] == '%') {
            ++i;
            continue;
        }
        ++conversions;
        at = i;
    }
    if (conversions == 0) {
        *out = text;
        return true;
    }
    // One integer conversion ("%d", "%02d", "%x" and the like) is all a frame name holds.
    size_t end = at + 1;
    while (end < text.size() && std::string("0123456789-+ #").find(text[end]) != std::string::npos) ++end;
    // Exactly one int is passed to snprintf, so the format may ask for just that. "a_%02d.dds"
    // with 3 gives "a_03.dds"; "%s", "%ld", "%*d" or two conversions are refused.
    if (conversions != 1 || end >= text.size() || std::string("dixX").find(text[end]) == std::string::npos)
        return false;
    char buffer[512];
    const int written = std::snprintf(buffer, sizeof buffer, text.c_str(), number);
    // A name cut off at the buffer's end counts as a failure rather than naming another texture.
    if (written < 0 || static_cast<size_t>(written) >= sizeof buffer) return false;
    *out = buffer;
    return true;
}

}  // namespace

XAnimateSprite::XAnimateSprite(int32_t width, int32_t height, const char* nameFormat, int32_t frameTimeMs,
                               int32_t frameCount, bool reverse) {
    SetSize(width, height);
    if (nameFormat && frameCount > 0) {
        const int32_t count = frameCount < kMaxFrames ? frameCount : kMaxFrames;
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            // With a count of 3 the numbers run 1, 2, 3, or 3, 2, 1 in reverse. A refused format
            // ends the loop, leaving no frames.
            if (!FrameName(nameFormat, reverse ? frameCount - i : i + 1, &name)) break;
            frames_.push_back(LoadSprite(name));
            frameTimesMs_.push_back(frameTimeMs);
        }
    }
    // One zero is enough to replace both dimensions: 0 by 64 takes the texture's height too.
    if (!frames_.empty() && (width == 0 || height == 0)) {
        const XSpriteSize size = SpriteTextureSize(frames_.front());
        SetSize(size.width, size.height);
    }
    sourceGridWidth = drawnWidth = GetWidth();
    sourceGridHeight = drawnHeight = GetHeight();
}

XAnimateSprite::~XAnimateSprite() {
    for (enComplexSprite* frame : frames_)
        if (frame) frame->Release();
    frames_.clear();
}

void XAnimateSprite::Stop() {
    current_ = 0;
    playing_ = 0;
    restart_ = 1;
}

void XAnimateSprite::Rewind() {
    current_ = 0;
    restart_ = 1;
}

void XAnimateSprite::Tick() {
    if (!playing_) return;
    if (restart_) {
        restart_ = 0;
    } else {
        // The overshoot is dropped and a tick advances one frame at most. A 100 ms frame with 0.03
        // s steps changes on the fourth step, at -0.02, and the next frame again gets its full 0.1
        // s.
        timeLeft_ -= FrameStep();
        if (timeLeft_ > 0.0f) return;
        if (!frames_.empty()) current_ = (current_ + 1) % static_cast<int32_t>(frames_.size());
    }
    if (current_ >= 0 && current_ < static_cast<int32_t>(frameTimesMs_.size()))
        timeLeft_ = static_cast<float>(frameTimesMs_[static_cast<size_t>(current_)]) / 1000.0f;
    XWin::Tick();
}

void XAnimateSprite::Draw() {
    if (current_ < 0 || current_ >= static_cast<int32_t>(frames_.size())) return;
    enComplexSprite* frame = frames_[static_cast<size_t>(current_)];
    if (!frame || sourceGridWidth <= 0 || sourceGridHeight <= 0) return;
    const XSpriteSize size = SpriteTextureSize(frame);
    // Source fields are in grid units, scaled here to texture pixels: a 256-pixel texture on a
    // 128-unit grid doubles them, so sourceX 10 reads from pixel 20.
    const float sx = static_cast<float>(size.width) / static_cast<float>(sourceGridWidth);
    const float sy = static_cast<float>(size.height) / static_cast<float>(sourceGridHeight);
    const XDrawRect source{static_cast<float>(sourceX) * sx, static_cast<float>(sourceY) * sy,
                           static_cast<float>(sourceX + drawnWidth) * sx,
                           static_cast<float>(sourceY + drawnHeight) * sy};
    const float x = static_cast<float>(rect.left + drawnX), y = static_cast<float>(rect.top + drawnY);
    const XDrawRect target{x, y, x + static_cast<float>(drawnWidth), y + static_cast<float>(drawnHeight)};
    DrawTarget().drawSpritePart(frame, source, target);
    SetSize(drawnWidth, drawnHeight);
}
