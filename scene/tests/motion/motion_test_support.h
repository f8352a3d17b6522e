#pragma once
// Shared by the motion tests: a flat terrain map (hex spacing 62, no water unless asked) handed to
// the movers, a factory that also records the sound records it is given, a node standing free in
// the world, and a fixed-step clock that runs a node's update until its mover finishes.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/motion/motion_terrain.h"
#include "scene/motion/node_motion.h"
#include "scene/terrain/height_field.h"
#include "scene/terrain/map.h"
#include "scene/tests/scene_test_support.h"

namespace motiontest {

namespace gfx = plat::gfx;

// A map of 64 x 64 hexes over a level field at the height, water at the level.
inline std::unique_ptr<enMap> FlatMap(float height = 0.0f, float water = -100.0f) {
    auto map = std::make_unique<enMap>();
    map->hexColumns = 64;
    map->hexRows = 64;
    map->hexSpacing = enMap::kScriptHexSpacing;
    map->rowSpacing = enMap::kScriptRowSpacing;
    map->waterLevel = water;
    map->resizePatchGrid(4, 4);
    std::vector<uint8_t> blob = {4, 0, 4, 0};
    for (int i = 0; i < 16; ++i) {
        uint8_t bytes[4];
        std::memcpy(bytes, &height, 4);
        blob.insert(blob.end(), bytes, bytes + 4);
    }
    map->heightField = new enHMap();
    map->heightField->load(blob.data(), blob.size());
    return map;
}

// The fake factory, recording the file names and loop values of the records it builds from.
class SoundRecordingFactory : public scenetest::FakeFactory {
public:
    enTransform* createEffect(int32_t kind, enTransform* parent, const enEffectParameters* block) override {
        hadBlock.push_back(block != nullptr);
        targets.push_back(parent ? parent->currentCommand.target : nullptr);
        return FakeFactory::createEffect(kind, parent, block);
    }
    enTransform* createEffectFromParameters(const enEffectsCreationParameters& record, enTransform* parent,
                                            const enEffectParameters* block) override {
        soundFiles.push_back(record.FileName);
        soundLoops.push_back(record.loop);
        enTransform* made = FakeFactory::createEffectFromParameters(record, parent, block);
        sounds.push_back(made);
        return made;
    }
    std::vector<std::string> soundFiles;
    std::vector<int32_t> soundLoops;
    std::vector<enTransform*> sounds;  // not counted
    std::vector<bool> hadBlock;
    // The parent's command target when each effect was made.
    std::vector<enTransform*> targets;
};

class MotionTest : public scenetest::SceneTest {
protected:
    MotionTest() {
        SetSceneEffectsFactory(&sounds);
        map = FlatMap();
        SetMotionTerrainMap(map.get());
    }
    ~MotionTest() override {
        SetMotionTerrainMap(nullptr);
        SetSceneEffectsFactory(nullptr);
    }

    // A plain node standing free at the point (the caller's reference).
    static scenetest::TestEffect* FreeNode(const gfx::Vec3& at, int32_t moveType = 0) {
        auto* node = new scenetest::TestEffect(300);
        node->setLocalPosition(at.x, at.y, at.z);
        node->moveType = moveType;
        return node;
    }

    // Updates the node in steps of dt until the child is no longer in its list (or the steps run
    // out); the number of steps taken, or -1. The child stays readable by afterStep to the end.
    static int RunUntilGone(enTransform& node, enTransform* child, float dt, int maxSteps,
                            const std::function<void(int)>& afterStep = nullptr) {
        scenetest::RefProbe keep(child);
        for (int i = 1; i <= maxSteps; ++i) {
            node.update(dt);
            if (afterStep) afterStep(i);
            if (!node.hasChild(child)) return i;
        }
        return -1;
    }

    SoundRecordingFactory sounds;
    std::unique_ptr<enMap> map;
};

}  // namespace motiontest
