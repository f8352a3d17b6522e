/*
 * Each switch reads gEngine at every call and caches nothing.
 */
#include "scene/links/engine_switches.h"

#include "core/engine/engine.h"

bool SceneBoundsSwitch() {
    return !gEngine || gEngine->boxes;
}

bool SceneMoverSwitch() {
    return !gEngine || gEngine->moverFlag;
}
