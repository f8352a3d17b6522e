/*
 * Routes the controls' time reads through one replaceable pointer, which starts at the engine's
 * clock and is never null.
 */
#include "ui/ui_clock.h"

#include "core/base/engine_time.h"
#include "core/engine/engine.h"
#include "core/engine/frame_timer.h"

namespace {

XEngineUIClock gEngineUIClock;
XUIClock* gUIClockInUse = &gEngineUIClock;

}  // namespace

float XEngineUIClock::AppTime() {
    return timerCommand(kTimerAppTime);
}

float XEngineUIClock::FrameTime() {
    return gEngineTime;
}

float XEngineUIClock::FrameStep() {
    // Falls back to the global frame time while no engine or timer exists.
    if (gEngine && gEngine->timer) return gEngine->timer->getFrameDelta();
    return gFrameTime;
}

XUIClock& UIClock() {
    return *gUIClockInUse;
}

void SetUIClock(XUIClock* clock) {
    gUIClockInUse = clock ? clock : &gEngineUIClock;
}
