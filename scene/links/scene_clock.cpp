/*
 * Asks the installed time function, or the frame timer's application time when none is installed.
 */
#include "scene/links/scene_clock.h"

#include "core/engine/frame_timer.h"

namespace {
enSceneTimeSource gSource = nullptr;
}

void SetSceneRunningTimeSource(enSceneTimeSource source) {
    gSource = source;
}

float SceneRunningTime() {
    return gSource ? gSource() : timerCommand(kTimerAppTime);
}
