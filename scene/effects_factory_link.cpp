/*
 * Holds the registered effects factory in a file-local pointer, without owning it.
 */
#include "scene/effects_factory_link.h"

namespace {
enSceneEffectsFactory* gFactory = nullptr;
}

void SetSceneEffectsFactory(enSceneEffectsFactory* factory) {
    gFactory = factory;
}

enSceneEffectsFactory* GetSceneEffectsFactory() {
    return gFactory;
}
