/*
 * Keeps the camera's outside inputs in file-wide variables; shake and strip angle fall back to
 * gEngine, read afresh at each call, unless a setter has stored an override.
 */
#include "scene/camera/camera_links.h"

#include <cstdint>

#include "core/engine/engine.h"

namespace {

enMap* gCameraMap = nullptr;
int32_t gCameraShakeDisabled = -1;
float gCameraStripAngle = 0.0f;

}  // namespace

void SetCameraMap(enMap* map) {
    gCameraMap = map;
}

enMap* CameraMap() {
    return gCameraMap;
}

void SetCameraShakeDisabled(int32_t disabled) {
    gCameraShakeDisabled = disabled;
}

bool CameraShakeDisabled() {
    // 0 keeps shake on and 1 turns it off whatever the engine says; the initial -1 defers to it.
    if (gCameraShakeDisabled >= 0) return gCameraShakeDisabled != 0;
    return gEngine && gEngine->settings.disableShake != 0;
}

void SetCameraStripAngle(float radians) {
    gCameraStripAngle = radians;
}

float CameraStripAngle() {
    if (gCameraStripAngle > 0.0f) return gCameraStripAngle;
    return gEngine ? gEngine->panoramaStep : 0.17453292f;
}
