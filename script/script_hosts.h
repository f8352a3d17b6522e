#pragma once
// The program's two Lua hosts, for the engine's start-up and shutdown. The engine host serves the
// engine (start-up, command and effect scripts); the game host serves scenario scripts. Scripts
// are read through the resource manager given here.
#include <cstdint>

class enLuaVM;
class enResourceManager;

// Creates whichever host is missing (gEngineLuaVM, gGameLuaVM) and starts both, each running its
// start-up scripts (a missing or failing one is logged and start-up goes on). 1 when both started.
int32_t CreateScriptHosts(enResourceManager* resources);
// The game host, created and started on first use.
enLuaVM* EnsureGameLuaVM();
// Once per frame: runs requested garbage collections.
void UpdateScriptHosts();
// Closes and deletes both hosts.
void DestroyScriptHosts();
