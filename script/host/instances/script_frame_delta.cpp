/*
 * Picks the smaller of the frame step and the scaled frame time.
 */
#include "script/host/instances/script_frame_delta.h"

#include <algorithm>

#include "core/base/engine_time.h"

namespace {
enFrameStepSource gFrameStepSource = nullptr;
}

void SetScriptFrameStepSource(enFrameStepSource source) {
    gFrameStepSource = source;
}

float ScriptFrameDelta() {
    const float step = gFrameStepSource ? gFrameStepSource() : gFrameTime;
    // With gTimeScale 0.5 and both steps 0.04, the result is 0.02.
    return std::min(step, gTimeScale * gFrameTime);
}
