// The floor of a start: the simplest program that opens a window with OpenGL and draws a frame in
// it (plat::gfx::FloorFrame: a clear and one textured quad with a GLSL program, waited for). It
// prints "floor start: first frame" once the frame is drawn and ends; bench/idle_and_start.sh
// times it from launch to that line as it times the game's starts, in the same run, so that the
// game's start is read as a multiple of it. Not a Google Benchmark: its own start is what counts.
// Usage: bench_floor_start [WIDTH HEIGHT] (1024 x 768 unless given).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gfx/gl/gl_floor_frame.h"

int main(int argc, char** argv) {
    int width = 1024, height = 768;
    if (argc >= 3) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
    }
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        std::fprintf(stderr, "floor start: a size of 1 to 8192 pixels a side, not %s x %s\n", argv[1], argv[2]);
        return 2;
    }
    // The test suite's smoke run has no display: the offscreen driver draws without one.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    std::unique_ptr<plat::gfx::FloorFrame> floor = plat::gfx::OpenFloorFrame(width, height, true, &error);
    if (!floor) {
        std::fprintf(stderr, "floor start: no window with OpenGL: %s\n", error.c_str());
        return 1;
    }
    floor->draw();
    std::printf("floor start: first frame\n");
    std::fflush(stdout);
    // Kept until the process ends: closing the context would unload the GL driver while the leak
    // checker still counts its allocations.
    static plat::gfx::FloorFrame* const kept = floor.release();
    (void)kept;
    return 0;
}
