#pragma once
// The clocks the controls read for their click, blink and repeat rules: the application time at
// the moment of the call, the engine time of the current frame and the frame's time step. Tests
// install a clock of their own, so no control ever waits on real time.
class XUIClock {
public:
    virtual ~XUIClock() = default;
    // Seconds of application time now (the timer's application time).
    virtual float AppTime();
    // Seconds of engine time of the current frame.
    virtual float FrameTime();
    // The current frame's step in seconds: the last frame's duration, never more than the
    // smoothed frame time.
    virtual float FrameStep();
};

// The clock in use; SetUIClock(null) restores the engine's.
XUIClock& UIClock();
void SetUIClock(XUIClock* clock);
