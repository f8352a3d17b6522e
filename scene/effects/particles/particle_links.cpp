#include "scene/effects/particles/particle_links.h"

#include "scene/terrain/terrain_links.h"

enComposedShotState gParticleComposedShot;

namespace {
enResourceManager* gParticleResources = nullptr;
}

void SetParticleResourceManager(enResourceManager* manager) {
    gParticleResources = manager;
}

enResourceManager* ParticleResourceManager() {
    // The terrain's seam already answers with the engine's manager.
    return gParticleResources ? gParticleResources : TerrainResourceManager();
}
