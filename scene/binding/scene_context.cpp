/*
 * Lets scripts read and change the state around them: the running script's position, the map's
 * light, the moon, terrain heights, the camera, time scale and activity checks. Each call looks up
 * the object it needs afresh (script instance, map, view, camera or engine) and keeps no pointer
 * between calls. Where that object is missing, setters do nothing and getters give a neutral
 * answer, so scripts can run without a full scene.
 */
#include "scene/binding/scene_context.h"

#include <vector>

#include "core/base/engine_time.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/engine/frame_timer.h"
#include "scene/binding/engine_functions.h"
#include "scene/binding/script_engine_link.h"
#include "scene/camera/camera.h"
#include "scene/links/scene_view.h"
#include "scene/terrain/map.h"
#include "scene/terrain/terrain_links.h"
#include "scene/transform.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/presentation/mob_state.h"

namespace {

constexpr float kDiffuseLightScale = 2.5f;
constexpr float kWaterMargin = 0.2f;
// Holds the mover switch while there is no engine to keep it. It starts true, so the first toggle
// without an engine answers false.
bool gMoverSwitchWithoutEngine = true;

// Searches the world on every call, so a moon that was replaced or removed is noticed; with
// several, the first one collected is used.
enTransform* Moon() {
    std::vector<enTransform*> found;
    ScriptEngineLink().collectEffectsOfKind(found, kMoonKind);
    if (found.empty()) LogError("no moon (kind %d) in the world", kMoonKind);
    return found.empty() ? nullptr : found.front();
}

}  // namespace

D3DXVECTOR3 ScriptUniGetPosition() {
    const enLuaScriptInstance* script = gCurrentScriptInstance;
    if (!script) return {};
    return {script->position[0], script->position[1], script->position[2]};
}

void ScriptUniSetPosition(const D3DXVECTOR3& position) {
    enLuaScriptInstance* script = gCurrentScriptInstance;
    if (!script) return;
    // Writes into the running script's own record, so a later ScriptUniGetPosition in that script
    // sees the new value.
    script->position[0] = position.x;
    script->position[1] = position.y;
    script->position[2] = position.z;
}

void ScriptSetSunLight(float r, float g, float b) {
    if (enMap* map = ScriptGetMap()) map->setSunLight(r, g, b);
}

void ScriptSetDiffuseLight(float r, float g, float b) {
    if (enMap* map = ScriptGetMap()) map->setDiffuseLight(r, g, b);
}

void ScriptSetSunPosition(float x, float y, float z) {
    enMap* map = ScriptGetMap();
    if (!map) return;
    // The position is stored in the map first, because the next call is given only the map to take
    // the light from.
    map->lightPosition = {x, y, z};
    ApplyMapLightInView(*map);
}

void ScriptSetMoonScale(float x, float y, float z) {
    if (enTransform* moon = Moon()) moon->setScale(x, y, z);
}

void ScriptSetMoonPosition(float x, float y, float z) {
    if (enTransform* moon = Moon()) moon->setLocalPosition(x, y, z);
}

float ScriptGetHeight(float x, float z) {
    enSceneView* view = GetSceneView();
    // Without a view the height is 0, which looks the same as a surface at height 0.
    return view ? view->surfaceHeight(x, z) : 0.0f;
}

int32_t ScriptGetHeightType(const D3DXVECTOR3& point) {
    const enMap* map = ScriptGetMap();
    if (!map) return 1;
    // The margin counts ground just above the water as water: at a water level of 5, ground at 5.1
    // gives 2 and ground at 5.5 gives 1. Without a map the answer is 1.
    return map->getGroundHeight(point.x, point.z) <= map->waterLevel + kWaterMargin ? 2 : 1;
}

D3DXVECTOR3 ScriptGetMouse3DWorldPosition() {
    enSceneView* view = GetSceneView();
    return view ? view->pickedTerrainPoint() : D3DXVECTOR3{};
}

bool ScriptIsPointVisible(const D3DXVECTOR3& point) {
    return ScriptEngineLink().isPointVisible(point);
}

enCamera* ScriptGetCamera() {
    return ScriptEngineLink().camera();
}

void ScriptChangeCameraConstraints(float minHeight, float maxHeight, float minPitch, float maxPitch) {
    // The limits go to two places, the engine's settings and the current camera, and either is
    // updated even when the other is missing.
    if (gEngine) {
        gEngine->settings.cameraMinHeight = minHeight;
        gEngine->settings.cameraMaxHeight = maxHeight;
        gEngine->settings.cameraMinPitch = minPitch;
        gEngine->settings.cameraMaxPitch = maxPitch;
    }
    // setLimits takes the pitch pair before the height pair, the reverse of this function's own
    // order.
    if (enCamera* camera = ScriptGetCamera()) camera->setLimits(minPitch, maxPitch, minHeight, maxHeight);
}

void ScriptSetTimeScale(float scale, float time) {
    SetTimeScale(scale, time);
}

float ScriptGetTimeScale() {
    return gTimeScale;
}

bool ScriptIsAnyAnimationActive() {
    if (gMobSkip) return false;
    const enCamera* camera = ScriptGetCamera();
    // Any one of three things counts: a stopped frame timer, a camera shake with time left, or an
    // animation reported by the engine link.
    return timerIsStopped() || (camera && camera->shakeTimeLeft > 0.0f) || ScriptEngineLink().isAnimating();
}

bool ScriptIsCameraActive() {
    if (gMobSkip) return false;
    enCamera* camera = ScriptGetCamera();
    return camera && camera->getCurrentCommand() != 0;
}

bool ScriptIsSoundActive(int32_t kind) {
    return !gMobSkip && ScriptEngineLink().isSoundQueued(kind);
}

void ScriptShowFPS(int32_t on) {
    ScriptEngineLink().showStatistics(on != 0);
}

bool ScriptToggleMover() {
    // The reference picks the flag to flip, so the change lands in the engine or in the fallback,
    // and the new value is returned.
    bool& flag = gEngine ? gEngine->moverFlag : gMoverSwitchWithoutEngine;
    flag = !flag;
    return flag;
}
