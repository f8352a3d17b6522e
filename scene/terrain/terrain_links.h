#pragma once
// What the terrain asks of the engine and of the layers above the scene, each behind a seam that
// the engine (or a test) sets: the resource manager its textures and buffers come from, the
// device's count of simultaneous textures, the loading screen's progress, the clock that times a
// load, the engine script host that runs "loadMap.lua", the 3D view's world building and light,
// and the renderer's water settings record that the map fills. Without a setting each answers as
// the running engine does, or does nothing when there is no engine.
#include <cstdint>

class enResourceManager;
class enMap;

// Null: the engine's resource manager (none without an engine).
void SetTerrainResourceManager(enResourceManager* manager);
enResourceManager* TerrainResourceManager();

// Below 0: the drawing device's count (0 without a device).
void SetTerrainTextureStages(int32_t stages);
int32_t TerrainTextureStages();

// The loading screen's progress (the toolkit's SetProgress once the view wires it).
using enProgressHook = void (*)(int32_t value);
void SetTerrainProgressHook(enProgressHook hook);
void TerrainProgress(int32_t value);

// Seconds of the application clock (running time without the paused spans).
using enTerrainClock = float (*)();
void SetTerrainClock(enTerrainClock clock);
float TerrainClockSeconds();

// Runs a named engine script ("loadMap.lua"); null: the engine's script host.
using enTerrainScriptRunner = void (*)(const char* name);
void SetTerrainScriptRunner(enTerrainScriptRunner runner);
void RunTerrainScript(const char* name);

// The 3D view's answers to a map: build the world over it (finalizeLand), apply its light.
using enMapViewHook = void (*)(enMap& map);
void SetMapFinalizeHook(enMapViewHook hook);
void SetMapLightHook(enMapViewHook hook);
void FinalizeMapInView(enMap& map);
void ApplyMapLightInView(enMap& map);

// The renderer's water settings: two colours, two mode words and one further word.
struct enWaterSettings {
    float first[4] = {0, 0, 0, 0};
    float second[4] = {0, 0, 0, 0};
    int32_t mode1 = 0;
    int32_t mode2 = 0;
    int32_t extra = 0;
};
extern enWaterSettings gWaterSettings;
// The defaults a map writes before it is filled.
void ResetWaterSettings();

// The water shading level new water surfaces take. Below 0: the engine's setting (Graphix
// "WaterShading", which the engine forces to 0 on a device without the capability), 1 without
// an engine.
void SetWaterShadingLevel(int32_t level);
int32_t WaterShadingLevel();

// The engine's per-frame draw statistics: six counters the world clears at the start of its step.
constexpr int kDrawCounterCount = 6;
constexpr int kDrawCounterTerrainPatches = 0;
extern int32_t gDrawCounters[kDrawCounterCount];
