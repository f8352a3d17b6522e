#pragma once
// Plugs the effects bank into the engine: the engine's start-up builds the one factory on a thread
// of its own from its first step and takes it at its step "Effects"; the scene then reaches it
// through its factory link, and the main loop drains the factory's pending effects every active
// frame; the music controller makes its sounds as the bank's sound effects. Called once from
// main() before the engine starts.
void InstallEffects();

class enEffectsFactory;
// The engine's factory, or null before start-up made it and after shutdown.
enEffectsFactory* GetEffectsFactory();
