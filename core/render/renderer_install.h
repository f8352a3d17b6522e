#pragma once
// Plugs the renderer into the engine: the renderer slot draws each frame through enRenderer on
// the engine's device (the window tree after the scene), the software cursor's sprite is made and
// drawn, the statistics overlay gets its font and lines, ".fnt" fonts load as resources, and a
// first start picks a quality preset from the machine's measurements.
class enStatsOverlay;

// Enters the renderer, the cursor sprite, the overlay and the quality detection in
// gEngineFactories. Call after InstallGraphicsDevice.
void InstallRenderer();

// The overlay while the engine has one.
enStatsOverlay* EngineStatsOverlay();
