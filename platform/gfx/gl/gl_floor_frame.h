#pragma once
// The floor of what a frame costs on this machine's OpenGL: the simplest frame there is, drawn
// with none of the game's layers. A window of its own with a GL context of its own; each frame
// clears, draws one textured quad over the whole window with a GLSL program, swaps and waits
// until the driver has finished it. The benchmarks measure the game's frames against it in the
// same run, so that a figure holds whatever else the machine is doing.
#include <cstdint>
#include <memory>
#include <string>

namespace plat::gfx {

class FloorFrame {
public:
    virtual ~FloorFrame() = default;
    // Draws one frame and waits for it; the context of whoever called is current again after.
    virtual void draw() = 0;
    // The window's drawable size (a display may give less than was asked).
    virtual int32_t drawableWidth() const = 0;
    virtual int32_t drawableHeight() const = 0;
};

// Null with the reason when no window or context can be made. shown: a window on the display
// (a start measured as a player sees it), else a hidden one.
std::unique_ptr<FloorFrame> OpenFloorFrame(int32_t width, int32_t height, bool shown, std::string* error);

}  // namespace plat::gfx
