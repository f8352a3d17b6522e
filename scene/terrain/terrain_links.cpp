/*
 * Keeps one override for each thing the terrain asks of the engine and answers from that override
 * first. When none is set, the getters and the script call turn to the running engine, device or
 * Lua host, while the progress call and the two map hooks do nothing. Overrides are globals, so
 * one stays in force until it is set back to null or, for the two numbers, below 0.
 */
#include "scene/terrain/terrain_links.h"

#include "core/engine/engine.h"
#include "core/engine/frame_timer.h"
#include "core/gfx/device.h"
#include "script/host/lua_vm.h"

enWaterSettings gWaterSettings;
int32_t gDrawCounters[kDrawCounterCount] = {};

namespace {
enResourceManager* gTerrainResources = nullptr;
int32_t gTerrainTextureStages = -1;
enProgressHook gTerrainProgress = nullptr;
enTerrainClock gTerrainClock = nullptr;
enTerrainScriptRunner gTerrainRunner = nullptr;
enMapViewHook gMapFinalize = nullptr;
enMapViewHook gMapLight = nullptr;
// Below 0 means unset; 0 could not mark that, because it is a real level that selects the plain
// water.
int32_t gWaterShadingOverride = -1;
}  // namespace

void SetWaterShadingLevel(int32_t level) {
    gWaterShadingOverride = level;
}

int32_t WaterShadingLevel() {
    if (gWaterShadingOverride >= 0) return gWaterShadingOverride;
    return gEngine ? gEngine->settings.waterShading : 1;
}

void SetTerrainResourceManager(enResourceManager* manager) {
    gTerrainResources = manager;
}

enResourceManager* TerrainResourceManager() {
    if (gTerrainResources) return gTerrainResources;
    return gEngine ? gEngine->resourceManager.get() : nullptr;
}

void SetTerrainTextureStages(int32_t stages) {
    gTerrainTextureStages = stages;
}

int32_t TerrainTextureStages() {
    // An override of 0 counts as set, so a caller can have no stages reported even while a device
    // exists.
    if (gTerrainTextureStages >= 0) return gTerrainTextureStages;
    return gDevice ? static_cast<int32_t>(gDevice->caps().maxSimultaneousTextures) : 0;
}

void SetTerrainProgressHook(enProgressHook hook) {
    gTerrainProgress = hook;
}

void TerrainProgress(int32_t value) {
    if (gTerrainProgress) gTerrainProgress(value);
}

void SetTerrainClock(enTerrainClock clock) {
    gTerrainClock = clock;
}

float TerrainClockSeconds() {
    return gTerrainClock ? gTerrainClock() : timerCommand(kTimerAppTime);
}

void SetTerrainScriptRunner(enTerrainScriptRunner runner) {
    gTerrainRunner = runner;
}

void RunTerrainScript(const char* name) {
    if (gTerrainRunner) {
        gTerrainRunner(name);
    } else if (gEngineLuaVM) {
        gEngineLuaVM->executeScript(name);
    }
}

void SetMapFinalizeHook(enMapViewHook hook) {
    gMapFinalize = hook;
}

void SetMapLightHook(enMapViewHook hook) {
    gMapLight = hook;
}

void FinalizeMapInView(enMap& map) {
    if (gMapFinalize) gMapFinalize(map);
}

void ApplyMapLightInView(enMap& map) {
    if (gMapLight) gMapLight(map);
}

void ResetWaterSettings() {
    // These differ from the struct's own zeros, so gWaterSettings holds them only once this has
    // run.
    gWaterSettings = enWaterSettings{{0.5f, 0.5f, 0.65f, 0.58f}, {0.6f, 0.6f, 0.6f, 1.0f}, 0, 1, -1};
}
