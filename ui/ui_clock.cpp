#include "ui/ui_clock.h"

#include "core/base/engine_time.h"
#include "core/engine/engine.h"
#include "core/engine/frame_timer.h"

namespace {

XUIClock gEngineUIClock;
XUIClock* gUIClockInUse = &gEngineUIClock;

}  // namespace

float XUIClock::AppTime() {
    return timerCommand(kTimerAppTime);
}

float XUIClock::FrameTime() {
    return gEngineTime;
}

float XUIClock::FrameStep() {
    if (gEngine && gEngine->timer) return gEngine->timer->getFrameDelta();
    return gFrameTime;
}

XUIClock& UIClock() {
    return *gUIClockInUse;
}

void SetUIClock(XUIClock* clock) {
    gUIClockInUse = clock ? clock : &gEngineUIClock;
}
