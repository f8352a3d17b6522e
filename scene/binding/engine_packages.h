#pragma once
// The engine's script packages beside the scene's own (scene_api.pkg), one per concern: effect
// template records, fog records, engine functions, node methods, scene context, terrain and
// editor. The scene's package opener opens them into every host.
struct lua_State;

void OpenSceneEnginePackages(lua_State* L);
