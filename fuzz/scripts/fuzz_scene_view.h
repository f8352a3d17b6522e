#pragma once
// A 3D view for the fuzz targets that run engine scripts: a flat list of nodes for a world, a
// terrain map, and (when asked) the decoration editor; nodes are stopped and released with it.
#include <cstddef>
#include <memory>
#include <vector>

#include "scene/editor/editor.h"
#include "scene/links/scene_view.h"
#include "scene/terrain/map.h"
#include "scene/transform.h"

namespace fuzzsupport {

class FuzzView : public enSceneView {
public:
    ~FuzzView() override { clear(); }
    bool hasWorld() override { return true; }
    void addTransform(enTransform* node) override {
        for (enTransform* n : world)
            if (n == node) return;
        node->AddRef();
        world.push_back(node);
    }
    void removeTransform(enTransform* node) override {
        for (size_t i = 0; i < world.size(); ++i) {
            if (world[i] != node) continue;
            world.erase(world.begin() + static_cast<std::ptrdiff_t>(i));
            node->worldCell = nullptr;
            node->Release();
            return;
        }
    }
    void removeFromCell(enTransform* node) override { removeTransform(node); }
    void reinsertTransform(enTransform*) override {}
    float surfaceHeight(float x, float z) override { return map.getHeight(x, z); }
    void addLight(enTransform*) override {}
    enMap* terrainMap() override { return &map; }
    enEditor* editor() override { return editorInstance.get(); }
    plat::gfx::Vec3 pickedTerrainPoint() override { return {}; }
    void clear() {
        std::vector<enTransform*> nodes;
        nodes.swap(world);
        for (enTransform* node : nodes) {
            node->stopCommand();
            node->Release();
        }
    }
    std::vector<enTransform*> world;
    enMap map;
    std::unique_ptr<enEditor> editorInstance;
};

}  // namespace fuzzsupport
