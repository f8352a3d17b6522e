#pragma once
// Plugs the engine's Lua host into the engine: the engine makes the host among its first
// components and starts it once the resource manager exists; start-up deletes the game host at
// program exit.
struct XStartUpHooks;

void InstallEngineScriptHost(XStartUpHooks& hooks);
