#pragma once
// Plugs the scene into the engine and the script layer: the engine's start-up fills the command
// scripts, script instances read nodes through the scene's link, and every Lua host opens the
// scene's package. Called once from main() before the engine starts.
void InstallScene();
