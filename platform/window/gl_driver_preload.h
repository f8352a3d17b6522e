#pragma once
// The GL driver's start (loading and relocating its libraries and its code generator: a large
// part of the time to the first frame under a software rasteriser) runs on a thread of its own
// while the program reads its settings, archives and scripts; the main window's OpenGL start
// then finds the driver loaded. Only where the main window will open on an X11 display.
namespace plat {

// Starts the driver's loading; nothing when the window will not open on X11.
void StartGlDriverPreload();

// Waits until the loading has ended. The window system's start calls it first (the driver's
// start is not safe beside another one); the program calls it before it ends.
void FinishGlDriverPreload();

}  // namespace plat
