#pragma once
// The program's two Lua hosts, for the engine's start-up and shutdown. The engine host serves the
// engine (start-up, command and effect scripts) and lives with the engine; the game host serves
// scenario scripts, is made on first use and deleted at program exit. Scripts are read through
// the resource manager registered with SetScriptResourceManager.
#include <cstdint>

class enLuaVM;
class enResourceManager;

// The engine host (gEngineLuaVM), made without a state: the engine makes it among its first
// objects and starts it once the renderer, the 3D view, the effects bank and the cameras exist.
enLuaVM* CreateEngineLuaVM();
// Starts the engine host: libraries, packages, "scripts\startup.lua". 1 on success.
int32_t StartEngineLuaVM();
// The game host (gGameLuaVM), made and started on first use; null when no state could be opened.
enLuaVM* EnsureGameLuaVM();
// Once per frame: runs requested garbage collections.
void UpdateScriptHosts();
// Program exit: the game host goes (after the 3D view left the window tree).
void DeleteGameLuaVM();
// Engine shutdown: both hosts go.
void DestroyScriptHosts();

// Everything at once, for tools and tests: registers the resource manager (when given), makes
// and starts both hosts, each running its start-up scripts (a missing or failing one is logged
// and start-up goes on). 1 when both started.
int32_t CreateScriptHosts(enResourceManager* resources);
