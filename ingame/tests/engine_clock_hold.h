#pragma once
// The engine's clock and time scale as a screen test sets them, given back as they were found when
// the hold ends: the screen's timed steps (flights, tips, the playback) read both, and the next test
// of the process must not start from a clock the last one left running.
#include "core/base/engine_time.h"

namespace ingametest {

class EngineClockHold {
public:
    EngineClockHold(float engineTime, float timeScale)
        : savedEngineTime_(gEngineTime), savedTimeScale_(gTimeScale) {
        gEngineTime = engineTime;
        gTimeScale = timeScale;
    }
    ~EngineClockHold() {
        gEngineTime = savedEngineTime_;
        gTimeScale = savedTimeScale_;
    }
    EngineClockHold(const EngineClockHold&) = delete;
    EngineClockHold& operator=(const EngineClockHold&) = delete;

private:
    float savedEngineTime_;
    float savedTimeScale_;
};

}  // namespace ingametest
