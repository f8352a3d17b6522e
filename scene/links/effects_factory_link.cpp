/*
 * Keeps the registered factory, unowned, and supplies the base addPending(), which takes one
 * reference and ignores null.
 */
#include "scene/links/effects_factory_link.h"

#include "scene/transform.h"

namespace {
enSceneEffectsFactory* gFactory = nullptr;
}

void SetSceneEffectsFactory(enSceneEffectsFactory* factory) {
    gFactory = factory;
}

enSceneEffectsFactory* GetSceneEffectsFactory() {
    return gFactory;
}

void enSceneEffectsFactory::addPending(enTransform* effect) {
    if (effect) effect->AddRef();
}
