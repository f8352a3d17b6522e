// The editor host's world share over a real world partition: lookups by kind, the patch tree's
// objects without the loose ones, the pick along a ray and the removal of a kind.
#include "scene/editor/world_editor_host.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "scene/tests/terrain/terrain_test_support.h"

namespace {

using scenetest::TestEffect;
namespace gfx = plat::gfx;

// The rest of the host is the view's; here it answers nothing.
class WorldOnlyHost : public enWorldEditorHost {
public:
    using enWorldEditorHost::enWorldEditorHost;
    const enKeyboard* keyboard() override { return nullptr; }
    const enMouse* mouse() override { return nullptr; }
    gfx::Vec3 cameraPosition() override { return {}; }
    const XHexGrid* hexGrid() override { return nullptr; }
    const enMap* terrainMap() override { return nullptr; }
    enTransform* createWorldEffect(int32_t, float, float) override { return nullptr; }
    bool anchorPlacedObject(enTransform*) override { return false; }
    enTransform* buildRiver(const std::vector<gfx::Vec3>&, const std::vector<gfx::Vec3>&,
                            const char*) override {
        return nullptr;
    }
    enTransform* buildSurface(const std::vector<gfx::Vec3>&, const char*) override { return nullptr; }
    void geometryPointLists(enTransform*, std::vector<gfx::Vec3>*, std::vector<gfx::Vec3>*) override {}
    bool writeGeometryMesh(enTransform*, const std::string&) override { return false; }
    std::unique_ptr<enEditorText> createSystemText() override { return nullptr; }
    float frameStepCap() override { return 0.2f; }
};

class WorldEditorHostTest : public terraintest::TerrainTest {
protected:
    WorldEditorHostTest() { MakeMap(map, 16, 16, 4, 0.0f, terraintest::FieldBlob(1, 1, {1.0f})); }
    // Places a node with a box ten units wide around (x, 0, z). The returned pointer is borrowed
    // from the world and is valid until the node is removed.
    TestEffect* Add(enWorld& world, int32_t kind, float x, float z) {
        auto* node = new TestEffect(kind);
        node->setLocalPosition(x, 0, z);
        node->localBox->setBox({-5, -5, -5}, {5, 5, 5});
        // The aggregate box is fitted from the local box in world space, so the position and the
        // local box must be set first, and both before the world takes the node.
        node->aggregateBox->fitWorldCorners(*node->localBox);
        world.addTransform(node);
        node->Release();
        return node;
    }
    // Outlives the world, which is a local of the test and keeps using the map it was given.
    enMap map;
};

TEST_F(WorldEditorHostTest, LooksUpPicksAndRemovesInTheWorld) {
    enWorld world;
    ASSERT_TRUE(world.setMap(&map));
    WorldOnlyHost host(world);
    TestEffect* tree = Add(world, 316, 100, -100);
    TestEffect* marker = Add(world, 818, 200, -100);
    Add(world, 818, 300, -150);
    // It has the tree's kind, so its absence from the patch tree list comes from how it was added,
    // not from what it is.
    auto* loose = new TestEffect(316);
    world.addLooseTransform(loose);
    loose->Release();

    std::vector<enTransform*> found;
    host.collectEffectsOfKind(found, 818);
    EXPECT_EQ(found.size(), 2u);
    // Lookups append to the list, so it has to be emptied between them.
    found.clear();
    host.collectPatchTreeEffects(found);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(std::count(found.begin(), found.end(), loose), 0);

    // The ray runs along z = -100 through the tree's box (x 95 to 105) and the marker's (x 195 to
    // 205), and the hit nearest its start wins. Reversing it therefore picks the marker. The node
    // at z = -150 lies off the line.
    EXPECT_EQ(host.pickByRay({0, 0, -100}, {1000, 0, -100}), tree);
    EXPECT_EQ(host.pickByRay({1000, 0, -100}, {0, 0, -100}), marker);
    EXPECT_EQ(host.pickByRay({0, 500, 0}, {0, 600, 0}), nullptr);

    host.removeEffectsOfKind(818);
    found.clear();
    host.collectEffectsOfKind(found, 818);
    EXPECT_TRUE(found.empty());
    found.clear();
    host.collectPatchTreeEffects(found);
    // Both nodes of kind 818 are gone, while the tree of another kind is untouched.
    EXPECT_EQ(found, (std::vector<enTransform*>{tree}));
}

}  // namespace
