#pragma once
// What the particle systems take from the engine: the resource manager their textures and buffers
// come from, and the composed-screenshot state (while the engine renders the strips of a wide
// screenshot every type is drawn, its quads widened for the strip's angle). The particle scale is
// the engine's settings copy gPSCap.
class enResourceManager;

// Null: the engine's resource manager (none without an engine).
void SetParticleResourceManager(enResourceManager* manager);
enResourceManager* ParticleResourceManager();

struct enComposedShotState {
    bool composing = false;
    // The strip's horizontal view angle, radians.
    float angle = 1.0471976f;
};
extern enComposedShotState gParticleComposedShot;
