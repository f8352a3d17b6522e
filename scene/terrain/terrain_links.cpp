#include "scene/terrain/terrain_links.h"

#include "core/engine/engine.h"
#include "core/engine/frame_timer.h"
#include "core/gfx/device.h"
#include "script/lua_vm.h"

enWaterSettings gWaterSettings;
int32_t gWaterShadingLevel = 1;
int32_t gDrawCounters[kDrawCounterCount] = {};

namespace {
enResourceManager* gTerrainResources = nullptr;
int32_t gTextureStages = -1;
enProgressHook gProgress = nullptr;
enTerrainClock gClock = nullptr;
enTerrainScriptRunner gRunner = nullptr;
enMapViewHook gFinalize = nullptr;
enMapViewHook gLight = nullptr;
}  // namespace

void SetTerrainResourceManager(enResourceManager* manager) {
    gTerrainResources = manager;
}

enResourceManager* TerrainResourceManager() {
    if (gTerrainResources) return gTerrainResources;
    return gEngine ? gEngine->resourceManager.get() : nullptr;
}

void SetTerrainTextureStages(int32_t stages) {
    gTextureStages = stages;
}

int32_t TerrainTextureStages() {
    if (gTextureStages >= 0) return gTextureStages;
    return gDevice ? static_cast<int32_t>(gDevice->caps().maxSimultaneousTextures) : 0;
}

void SetTerrainProgressHook(enProgressHook hook) {
    gProgress = hook;
}

void TerrainProgress(int32_t value) {
    if (gProgress) gProgress(value);
}

void SetTerrainClock(enTerrainClock clock) {
    gClock = clock;
}

float TerrainClockSeconds() {
    return gClock ? gClock() : timerCommand(kTimerAppTime);
}

void SetTerrainScriptRunner(enTerrainScriptRunner runner) {
    gRunner = runner;
}

void RunTerrainScript(const char* name) {
    if (gRunner) {
        gRunner(name);
    } else if (gEngineLuaVM) {
        gEngineLuaVM->executeScript(name);
    }
}

void SetMapFinalizeHook(enMapViewHook hook) {
    gFinalize = hook;
}

void SetMapLightHook(enMapViewHook hook) {
    gLight = hook;
}

void FinalizeMapInView(enMap& map) {
    if (gFinalize) gFinalize(map);
}

void ApplyMapLightInView(enMap& map) {
    if (gLight) gLight(map);
}

void ResetWaterSettings() {
    gWaterSettings = enWaterSettings{{0.5f, 0.5f, 0.65f, 0.58f}, {0.6f, 0.6f, 0.6f, 1.0f}, 0, 1, -1};
}
