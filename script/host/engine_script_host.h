#pragma once
// Plugs the engine's Lua host into the engine: the engine makes the host among its first
// components and starts it once the resource manager exists (the unit script then fills the
// unit types); games build their scenarios through the scripted scenario factory; start-up
// deletes the game host at program exit.
struct XStartUpHooks;

void InstallEngineScriptHost(XStartUpHooks& hooks);
