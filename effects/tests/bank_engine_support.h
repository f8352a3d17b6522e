#pragma once
// The effects tests that build real scene objects: a null drawing device and a resource manager
// over the built game folder (the sample content the build writes, found beside the test's own
// folder), with textures, meshes, fonts and sounds registered; a fixture that points the scene at
// them and registers the factory under test with the scene.
#include <filesystem>
#include <memory>
#include <string>

#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/mesh/mesh_resources.h"
#include "core/render/bitmap_font.h"
#include "core/sound/sound_resources.h"
#include "effects/tests/effects_test_support.h"
#include "platform/gfx/null_gfx_device.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/models/model_links.h"
#include "scene/terrain/terrain_links.h"

namespace effectstest {

// The game folder the build fills: tests run in their library's build folder, next to it.
inline std::string BuiltGameFolder() {
    return (std::filesystem::current_path() / ".." / "game").lexically_normal().string();
}

struct BankEngine {
    std::unique_ptr<enFileSystemManager> files;
    std::unique_ptr<enResourceManager> resources;
    std::unique_ptr<enDevice> device;
};

inline BankEngine& TheBankEngine() {
    static BankEngine* engine = [] {
        auto* e = new BankEngine();
        e->files = CreateGameFileSystem(BuiltGameFolder() + "/data");
        e->resources = std::make_unique<enResourceManager>(*e->files);
        plat::gfx::NullSystemConfig config;
        config.adapters.push_back(plat::gfx::DefaultNullAdapter());
        e->device = std::make_unique<enDevice>(std::make_unique<plat::gfx::NullSystem>(config), nullptr,
                                               e->resources.get());
        RegisterDeviceResources(*e->resources, *e->device);
        RegisterMeshResources(*e->resources);
        RegisterFontResources(*e->resources);
        RegisterSoundResources(*e->resources);
        e->device->init(true, 640, 480);
        return e;
    }();
    return *engine;
}

// The unit models' meshes and textures from the game folder.
inline enRigidSkinnedMesh* LoadBankModelMesh(const std::string& name) {
    enRigidSkinnedMesh* mesh = nullptr;
    TheBankEngine().resources->getResourceAs(name, &mesh, 0, true);
    return mesh;
}
inline enTexture* LoadBankModelTexture(const std::string& name) {
    enTexture* texture = nullptr;
    TheBankEngine().resources->getResourceAs(name, &texture, 0, true);
    return texture;
}

// A fresh scene over the game folder's resources, with a factory of its own registered with the
// scene (lights make their glow through the scene's link).
class BankEngineTest : public EffectsTest {
protected:
    BankEngineTest() {
        SetTerrainResourceManager(TheBankEngine().resources.get());
        SetParticleResourceManager(TheBankEngine().resources.get());
        SetModelLoaders(LoadBankModelMesh, LoadBankModelTexture);
        SetSceneEffectsFactory(&factory());
    }
    ~BankEngineTest() override {
        SetModelLoaders(nullptr, nullptr);
        SetSceneEffectsFactory(nullptr);
        SetParticleResourceManager(nullptr);
        SetTerrainResourceManager(nullptr);
    }

    static enEffectsFactory& factory() {
        static enEffectsFactory* made = new enEffectsFactory();
        return *made;
    }
};

}  // namespace effectstest
