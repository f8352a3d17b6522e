/*
 * Loads a model's mesh and textures by name and supplies the hit-point label setting. Each request
 * first consults a file-wide override and otherwise falls through to the engine, so an override
 * stays in force for all models until it is set back.
 */
#include "scene/models/model_links.h"

#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/files/resource_manager.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/rigid_skinned_mesh.h"

namespace {

enModelMeshLoader gModelMeshLoader = nullptr;
enModelTextureLoader gModelTextureLoader = nullptr;
int32_t gModelHitPointsByNumbers = -1;

template <typename T>
T* LoadFromEngine(const std::string& name) {
    // A missing engine or resource gives null quietly; only a resource of the wrong type is
    // logged.
    if (!gEngine || !gEngine->resourceManager) return nullptr;
    enResource* loaded = nullptr;
    // Kept in the cache: every model of a kind shares its mesh and textures.
    if (gEngine->resourceManager->getResource(name, &loaded, 0, true) < 0 || !loaded) return nullptr;
    // A name from a template may name a resource of another kind.
    T* out = dynamic_cast<T*>(loaded);
    if (!out) {
        LogError("Model: [%s] is not a resource of the kind asked for", name.c_str());
        // The reference just obtained will not reach the caller, so it is given back here.
        loaded->Release();
    }
    return out;
}

}  // namespace

void SetModelLoaders(enModelMeshLoader meshLoader, enModelTextureLoader textureLoader) {
    gModelMeshLoader = meshLoader;
    gModelTextureLoader = textureLoader;
}

enRigidSkinnedMesh* LoadModelMesh(const std::string& name) {
    if (gModelMeshLoader) return gModelMeshLoader(name);
    return LoadFromEngine<enRigidSkinnedMesh>(name);
}

enTexture* LoadModelTexture(const std::string& name) {
    if (gModelTextureLoader) return gModelTextureLoader(name);
    return LoadFromEngine<enTexture>(name);
}

void SetModelHitPointsByNumbers(int32_t value) {
    gModelHitPointsByNumbers = value;
}

int32_t ModelHitPointsByNumbers() {
    // Zero is a valid override, so -1 marks none: 0 wins over an engine setting of 1.
    if (gModelHitPointsByNumbers >= 0) return gModelHitPointsByNumbers;
    return gEngine ? gEngine->settings.hitPointsByNumbers : 0;
}
