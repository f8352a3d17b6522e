#pragma once
// The native side of the scene-context, light, terrain, camera and time functions of scripts:
// the running command script's context, the map's sun and light and the moon, heights and the
// pointer, the camera's limits and the engine's time scale and activity.
#include <cstdint>

#include "scene/binding/script_record_types.h"

class enCamera;
class enTransform;

// The running command script's position; the origin and nothing outside one.
D3DXVECTOR3 ScriptUniGetPosition();
void ScriptUniSetPosition(const D3DXVECTOR3& position);

void ScriptSetSunLight(float r, float g, float b);
void ScriptSetDiffuseLight(float r, float g, float b);
void ScriptSetSunPosition(float x, float y, float z);
// The moon is the first node of kind 853 in the world; without one these do nothing (logged).
constexpr int32_t kMoonKind = 853;
void ScriptSetMoonScale(float x, float y, float z);
void ScriptSetMoonPosition(float x, float y, float z);

float ScriptGetHeight(float x, float z);
// 2 (water) where the ground at the point's x and z is at most 0.2 above the water level, else 1.
int32_t ScriptGetHeightType(const D3DXVECTOR3& point);
D3DXVECTOR3 ScriptGetMouse3DWorldPosition();
bool ScriptIsPointVisible(const D3DXVECTOR3& point);

enCamera* ScriptGetCamera();
void ScriptChangeCameraConstraints(float minHeight, float maxHeight, float minPitch, float maxPitch);

void ScriptSetTimeScale(float scale, float time);
float ScriptGetTimeScale();
// Each answers false while a scripted scene is being skipped.
bool ScriptIsAnyAnimationActive();
bool ScriptIsCameraActive();
bool ScriptIsSoundActive(int32_t kind);
void ScriptShowFPS(int32_t on);
bool ScriptToggleMover();
