#pragma once
// Shared by the model and motion tests: a resource manager over a folder of small textures made
// once per test process (side, damage, environment and mask textures), rigid skinned meshes
// built in memory from a list of parts, and a life label that records its texts.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/mesh/texture_skin.h"
#include "core/tests/gfx/device_test_support.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/sys/files.h"
#include "scene/commands/text_target.h"
#include "scene/models/bone_transform.h"
#include "scene/models/mesh_instance.h"
#include "scene/models/model_links.h"
#include "scene/tests/scene_test_support.h"

namespace modeltest {

namespace gfx = plat::gfx;

// Side textures of the test skin by slot, and the texture names every model asks for.
inline const char* const kSideNames[3] = {"test_neutral.dds", "test_nation0.dds", "test_nation1.dds"};

struct ModelEngine {
    std::unique_ptr<enFileSystemManager> files;
    std::unique_ptr<enResourceManager> resources;
    std::unique_ptr<enDevice> device;
};

inline ModelEngine& TheModelEngine() {
    static ModelEngine* engine = [] {
        auto* e = new ModelEngine();
        const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                           ("qrv_model_textures_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::vector<std::string> names = {kSideNames[0], kSideNames[1], kSideNames[2], "test_nation0_r.dds",
                                          "environment_map.dds", "black.dds", "shadowcaster.dds"};
        for (int level = 0; level < kSkinDamageLevels; ++level) names.push_back(SkinDamageTextureName(level));
        uint32_t colour = 0xFF102030u;
        for (const std::string& name : names) {
            const std::vector<uint8_t> bytes = devtest::SolidDds(4, 4, colour);
            colour += 0x00050505u;
            plat::WriteFileAtomically((root / name).string(), bytes.data(), bytes.size());
        }
        e->files = std::make_unique<enFileSystemManager>(root.string() + "/*.dat", root.string());
        e->resources = std::make_unique<enResourceManager>(*e->files);
        gfx::NullSystemConfig config;
        config.adapters.push_back(gfx::DefaultNullAdapter());
        e->device = std::make_unique<enDevice>(std::make_unique<gfx::NullSystem>(config), nullptr,
                                               e->resources.get());
        RegisterDeviceResources(*e->resources, *e->device);
        e->device->init(true, 640, 480);
        return e;
    }();
    return *engine;
}

// Textures are made on the current device: the model engine's while a model test runs (a test
// of the same program that made and dropped a device of its own leaves none current).
class ModelDeviceScope {
public:
    ModelDeviceScope() : saved_(gDevice) { gDevice = TheModelEngine().device.get(); }
    ~ModelDeviceScope() { gDevice = saved_; }
    ModelDeviceScope(const ModelDeviceScope&) = delete;
    ModelDeviceScope& operator=(const ModelDeviceScope&) = delete;

private:
    enDevice* saved_;
};

inline enTexture* LoadTestTexture(const std::string& name) {
    enResource* loaded = nullptr;
    if (TheModelEngine().resources->getResource(name, &loaded, 0, true) < 0) return nullptr;
    return dynamic_cast<enTexture*>(loaded);
}

// The texture a test model's stage should hold (the cache keeps one object per name).
inline enTexture* CachedTexture(const std::string& name) {
    enTexture* t = LoadTestTexture(name);
    if (t) t->Release();
    return t;
}

// One part of a test mesh: its parent (-1 for the root), its tag and its place in the parent.
struct Part {
    int32_t parent = -1;
    uint32_t tag = 0;
    gfx::Vec3 offset;
};

// A mesh of the parts with one reference for the caller; the skin names the side textures of
// slots 1 and 2 when withSkin, and only the neutral one (no mask of its own) otherwise.
inline enRigidSkinnedMesh* MakeMesh(const std::vector<Part>& parts, bool nationSkin = true) {
    enResourceManager& resources = *TheModelEngine().resources;
    auto* mesh = new enRigidSkinnedMesh(resources);
    const int32_t count = static_cast<int32_t>(parts.size());
    mesh->nodes.assign(parts.size(), enSkinNode{});
    for (int32_t i = 0; i < count; ++i) {
        enSkinNode& node = mesh->nodes[static_cast<size_t>(i)];
        node.firstChild = count;
        node.nextSibling = count;
        node.parent = parts[static_cast<size_t>(i)].parent;
        node.type = parts[static_cast<size_t>(i)].tag;
        // The offset takes model space to the part's space.
        const gfx::Vec3 o = parts[static_cast<size_t>(i)].offset;
        node.offset = gfx::MatrixTranslation(-o.x, -o.y, -o.z);
        const int32_t p = node.parent;
        if (p < 0 || p >= count) continue;
        enSkinNode& parent = mesh->nodes[static_cast<size_t>(p)];
        if (parent.firstChild >= count) {
            parent.firstChild = i;
            continue;
        }
        int32_t last = parent.firstChild;
        while (mesh->nodes[static_cast<size_t>(last)].nextSibling < count)
            last = mesh->nodes[static_cast<size_t>(last)].nextSibling;
        mesh->nodes[static_cast<size_t>(last)].nextSibling = i;
    }
    mesh->secondCount = count;
    mesh->ownPose.assign(parts.size(), gfx::MatrixIdentity());
    mesh->skin = new enTextureSkin2(resources);
    std::string text = "[skin]\r\n[[Neutral]]\r\nNotDamaged = " + std::string(kSideNames[0]) + "\r\n";
    if (nationSkin) {
        text += "[[Nation0]]\r\nNotDamaged = " + std::string(kSideNames[1]) + "\r\n";
        text += "[[Nation1]]\r\nNotDamaged = " + std::string(kSideNames[2]) + "\r\n";
    }
    mesh->skin->read(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return mesh;
}

// A model of the mesh at the origin (the model keeps its own reference to the mesh).
inline enMeshInstance* MakeModel(const std::vector<Part>& parts, int32_t kind = 300, bool nationSkin = true) {
    enRigidSkinnedMesh* mesh = MakeMesh(parts, nationSkin);
    auto* model = new enMeshInstance(mesh, {0, 0, 0}, -1, kind);
    mesh->Release();
    return model;
}

// A life label: a child effect of kind 78 that keeps the texts it was given.
class RecordingLabel : public scenetest::TestEffect, public enTextTarget {
public:
    RecordingLabel() : TestEffect(enMeshInstance::kLifeLabelKind) {}
    void setText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

inline RecordingLabel* AddLabel(enTransform& owner) {
    auto* label = new RecordingLabel();
    label->setOwnerLink(&owner);
    owner.addChild(label);
    label->Release();
    return label;
}

// A scene test whose models load their textures from the test textures.
class ModelTest : public scenetest::SceneTest {
protected:
    ModelTest() {
        SetModelLoaders(nullptr, LoadTestTexture);
        SetModelHitPointsByNumbers(0);
    }
    ~ModelTest() override {
        SetModelLoaders(nullptr, nullptr);
        SetModelHitPointsByNumbers(-1);
    }

    ModelDeviceScope deviceScope;
};

}  // namespace modeltest
