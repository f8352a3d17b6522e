#pragma once
// The battlefield as the engine's scripts see it in tests: the sample planet's terrain and world
// (enBattlefieldView over the built game folder's map), presented to the scene as its 3D view and
// to the script functions as the engine around them.
#include <vector>

#include "scene/battlefield/battlefield_view.h"
#include "scene/binding/script_engine_link.h"
#include "scene/links/scene_view.h"
#include "scene/motion/world_reinsert.h"
#include "scene/transform.h"

namespace bindingtest {

class BattlefieldSceneView : public enSceneView, public enNoScriptEngineLink {
public:
    explicit BattlefieldSceneView(enBattlefieldView& view) : view_(view) {}

    // ---- enSceneView
    bool hasWorld() override { return true; }
    void addTransform(enTransform* node) override { view_.world.addTransform(node); }
    void removeTransform(enTransform* node) override { view_.world.removeTransform(node); }
    void removeFromCell(enTransform* node) override { view_.world.removeTransform(node); }
    void reinsertTransform(enTransform* node) override { ReinsertIntoWorld(view_.world, *node); }
    float surfaceHeight(float x, float z) override { return view_.map.getHeight(x, z); }
    void addLight(enTransform*) override {}
    enMap* terrainMap() override { return &view_.map; }
    enEditor* editor() override { return nullptr; }
    plat::gfx::Vec3 pickedTerrainPoint() override { return {}; }

    // ---- enScriptEngineLink
    enTransform* getTransformByUID(int32_t uid) override { return view_.world.getTransformByUID(uid); }
    void collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind) override {
        view_.world.collectEffectsOfKind(out, kind);
    }
    enCamera* camera() override { return &view_.camera(); }

private:
    enBattlefieldView& view_;
};

}  // namespace bindingtest
