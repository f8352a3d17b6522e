// The end of a process that plays a replay, and the size of a unit type.
#include "ingame/pipeline/close_camera.h"

#include <cstdlib>

namespace {

void ExitProcessNow(int code) {
    std::exit(code);
}

XPlaybackExit gPlaybackExit = &ExitProcessNow;

}  // namespace

void SetPlaybackExit(XPlaybackExit exitFn) {
    gPlaybackExit = exitFn ? exitFn : &ExitProcessNow;
}

void EndPlaybackProcess(int code) {
    gPlaybackExit(code);
}

int32_t UnitTypeSize(int32_t fullHitPoints) {
    if (fullHitPoints >= 24) return 3;
    if (fullHitPoints >= 16) return 2;
    return 1;
}
