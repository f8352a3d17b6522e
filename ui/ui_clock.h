#pragma once
// The clocks the controls read for their click, blink and repeat rules: the application time at
// the moment of the call, the engine time of the current frame and the frame's time step. The
// engine's clock is the one in use; tests install a clock of their own, so no control ever waits
// on real time.
class XUIClock {
public:
    virtual ~XUIClock() = default;
    // Seconds of application time now.
    virtual float AppTime() = 0;
    // Seconds of engine time of the current frame.
    virtual float FrameTime() = 0;
    // The current frame's step in seconds: the last frame's duration, never more than the
    // smoothed frame time.
    virtual float FrameStep() = 0;
};

// The engine's clock: the timer's application time, the engine time and the frame timer's step.
class XEngineUIClock final : public XUIClock {
public:
    float AppTime() override;
    float FrameTime() override;
    float FrameStep() override;
};

// The clock in use; SetUIClock(null) restores the engine's.
XUIClock& UIClock();
void SetUIClock(XUIClock* clock);
