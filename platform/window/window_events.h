#pragma once
// What the main loop asks of the window system between frames: to sleep until input comes, and
// how often the display shows a new picture.
#include <cstdint>

namespace plat {

// Waits up to ms for a system event (input, the window's own) without taking it: true when one
// is pending. window: the main window's native handle (MainWindow::nativeHandle); without one
// (the null backend) the thread just sleeps.
bool WaitForWindowEvent(void* window, uint32_t ms);

// The refresh rate of the display the window is on; 0 when it cannot tell.
int32_t DisplayRefreshRate(void* window);

}  // namespace plat
